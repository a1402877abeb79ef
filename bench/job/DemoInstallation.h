#pragma once
// The demo installation the job's benchmarks run against, made by qvtool in a temporary folder with
// CMSMR filled to a given number of rows.

#include "tests/support/TestEnv.h"

#include <string>

namespace bench {

/// The demo's company.
inline constexpr const char* kDemoCompany = "ZEDuvo65";
/// The kinds the filled rows take in turn.
inline constexpr const char* kDemoKinds = "123456789ABCDEF";

/// CMSMR of the company in `dataFolder` emptied and filled with `rows` rows: the fifteen kinds in
/// turn, six-digit codes, Chinese names. Without `history` the company keeps none: the triggers that
/// record it are gone.
void FillClassifications(const std::string& dataFolder, int rows, bool history = true);

/// `qvtool demo-init` (QVR_QVTOOL_FILE) in a temporary folder, with the administrator's
/// customisations when `showcase`, then CMSMR filled. Both run in a child process, so that neither
/// the demo data nor the rows count towards this process's peak memory; std::runtime_error when
/// either fails.
class DemoInstallation {
  public:
    explicit DemoInstallation(int rows, bool showcase = false, bool history = true);

    const std::string& Root() const { return root_; }
    std::string RegistryFile() const { return root_ + "/registry.ini"; }
    std::string CompanyFile() const { return root_ + "/server/Data/" + kDemoCompany + ".db"; }

  private:
    testsupport::TempDir dir_;
    std::string root_;
};

}  // namespace bench
