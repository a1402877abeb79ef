#pragma once
// The classification job against a throw-away demo installation: the demo databases in a private
// folder, served in this process at "127.0.0.1", a fresh headless UI, and the shell's Manager for a
// demo user running PTCI08.

#include "platform/core/Variant.h"
#include "tests/platform/vcl/Headless.h"
#include "tests/support/TestEnv.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace server {
class Backend;
}

namespace jobs::testing {

/// Writes a complete demo installation into `folder` ("qvtool demo-init"); false on failure, with
/// the reason in `error`. Test programs link one of two ways of doing it.
bool CreateDemoInstallation(const std::string& folder, std::string& error);

class JobTest : public HeadlessTest {
  protected:
    JobTest();
    ~JobTest() override;

    /// The shell's Manager for `user` of the demo company, with GB texts.
    platform::Variant NewManager(const std::string& user = "QV");
    /// The start array the shell hands a job: [user, company, database, window, extra].
    static platform::Variant StartArray(const std::string& user = "QV");
    /// Sets (nullopt: removes) a system parameter of the demo company, before the job starts.
    void SetSysParam(const std::string& name, const std::optional<std::string>& value);
    /// "MR003|MR004|CREATOR" of a stored CMSMR row (UTF-8), "<none>" when it is missing.
    std::string Stored(const std::string& kind, const std::string& code);
    /// The texts of the message dialogs shown so far.
    std::vector<std::string> DialogTexts();

    testsupport::TempDir dir_;
    std::unique_ptr<testsupport::ScopedEnv> registry_;
    std::shared_ptr<server::Backend> backend_;
};

}  // namespace jobs::testing
