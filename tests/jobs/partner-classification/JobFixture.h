#pragma once
// The classification job against a throw-away demo installation: the demo databases in a private
// folder, served in this process at "127.0.0.1", a fresh headless UI, and the shell's Manager for a
// demo user running PTCI08.

#include "platform/core/Variant.h"
#include "tests/platform/vcl/Headless.h"
#include "tests/support/DemoServer.h"
#include "tests/support/TestEnv.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace jobs::testing {

class JobTest : public HeadlessTest {
  protected:
    /// The shell's Manager for `user` of the demo company, with GB texts.
    platform::Variant NewManager(const std::string& user = "QV");
    /// The start array the shell hands a job: [user, company, database, window, extra].
    static platform::Variant StartArray(const std::string& user = "QV");
    /// Sets (nullopt: removes) a system parameter of the demo company, before the job starts.
    void SetSysParam(const std::string& name, const std::optional<std::string>& value) {
        demo_.SetSysParam(name, value);
    }
    /// "MR003|MR004|CREATOR" of a stored CMSMR row (UTF-8), "<none>" when it is missing.
    std::string Stored(const std::string& kind, const std::string& code);
    /// The record history of a CMSMR row, oldest first: "ACTION USER/PROGRAM MRxxx:OLD>NEW ..." with
    /// the table's own columns (UTF-8).
    std::vector<std::string> History(const std::string& kind, const std::string& code);
    /// The texts of the message dialogs shown so far.
    std::vector<std::string> DialogTexts();

    testsupport::TempDir dir_;
    testsupport::DemoServer demo_{dir_.file("demo")};
};

}  // namespace jobs::testing
