#pragma once
// Maintenance windows against a real server: a demo installation in a temporary folder (client at
// 127.0.0.1, so the server objects live in this process), a shell whose services answer from that
// server for the user the test logs in as, and a small classification job over CMSMR built on the
// base form.

#include "framework/data/SingleCD.h"
#include "framework/forms/BaseCF.h"
#include "platform/core/Variant.h"
#include "tests/platform/vcl/Headless.h"
#include "tests/support/DemoServer.h"
#include "tests/support/TestEnv.h"

#include <memory>
#include <string>
#include <vector>

namespace platform {
class TwwDBGrid;
}


namespace framework {
class TQvDBEdit;
}

namespace framework::testing {

/// The job's data module: CMSMR's fields, kind "1" for new rows.
class TdmTestClasses : public TdmSingle {
    QVR_CLASS(TdmTestClasses, TdmSingle)

  public:
    explicit TdmTestClasses(platform::TComponent* owner);

    void InitNewRecord() override;
};

/// The job's window: edits for MR001 to MR003 and a grid on dsMain; MR003 is required and forms field
/// group A, MR004 and MR005 group B; saving posts and applies.
class TfrmTestClasses : public TfrmBase {
    QVR_CLASS(TfrmTestClasses, TfrmBase)

  public:
    explicit TfrmTestClasses(platform::TComponent* owner);

    TdmTestClasses* dm() const { return static_cast<TdmTestClasses*>(DataModule); }
    const platform::ClassInfo& DataModuleClass() const override { return TdmTestClasses::StaticClass(); }
    bool DoSave() override;
    void InitVariables() override;

    TQvDBEdit* edMR001;
    TQvDBEdit* edMR002;
    TQvDBEdit* edMR003;
    platform::TwwDBGrid* gdHead;

  protected:
    void FormCreate(platform::TObject* sender) override;
};

/// What the shell was asked besides its services.
struct ShellRecord {
    std::vector<platform::Variant> helpRequests;
};

class FormTest : public HeadlessTest {
  protected:
    FormTest();
    ~FormTest() override;

    /// A job window started and shown for `user`.
    TfrmTestClasses& Start(const std::string& user = "QV");
    /// The user's permission text and component overrides for the program.
    void SetPermission(const std::string& user, const std::string& powerData, const std::string& extraPowers = "");
    /// CMSMR rows written behind the client's back.
    void AddRow(const std::string& kind, const std::string& code, const std::string& creator,
                const std::string& group);
    void Execute(const std::string& sql, const std::vector<platform::Variant>& parameters = {}) {
        demo_.ExecuteCompany(sql, parameters);
    }
    /// MR003 of a stored CMSMR row (UTF-8); "<none>" when it is missing.
    std::string Stored(const std::string& kind, const std::string& code);
    std::vector<std::string> DialogTexts();
    /// The answer the next message dialog gets.
    void AnswerNext(platform::TModalResult answer) { ui().AnswerNextDialog(answer); }

    TfrmTestClasses& form() { return *form_; }

    testsupport::TempDir dir_;
    testsupport::DemoServer demo_{dir_.file("demo")};
    std::shared_ptr<ShellRecord> shell_ = std::make_shared<ShellRecord>();
    TfrmTestClasses* form_ = nullptr;
};

}  // namespace framework::testing
