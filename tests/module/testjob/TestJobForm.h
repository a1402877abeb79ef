#pragma once
// The job form of the test module PTCI08C.so that the shell's end-to-end tests click through: one
// button per message kind, a button that returns a result and closes, an edit, and status labels.

#include "framework/forms/RadicalCF.h"

#include <string_view>
#include <vector>

namespace platform {
class TButton;
class TEdit;
class TLabel;
}  // namespace platform

namespace testjob {

/// What btnReturn leaves in ReturnCode; any other close leaves kClosedCode.
inline constexpr int32_t kReturnedCode = 1;
inline constexpr int32_t kClosedCode = 2;

class TfrmTestJob : public framework::TfrmRadical {
    QVR_CLASS(TfrmTestJob, framework::TfrmRadical)

  public:
    explicit TfrmTestJob(platform::TComponent* owner);

    /// Coded messages of kind "E", "W", "Q", "T" and "I".
    platform::TButton* btnError;
    platform::TButton* btnWarning;
    platform::TButton* btnQuestion;
    platform::TButton* btnContinue;
    platform::TButton* btnInfo;
    /// ReturnCode := kReturnedCode, ReturnValue := edNote's text, then closes.
    platform::TButton* btnReturn;
    /// Starts PTCI08 again through the shell (ExecWork) with edNote's text as its condition; lblAnswer
    /// shows "Job=<code> Value=<result value>".
    platform::TButton* btnRunJob;
    platform::TEdit* edNote;
    /// "<UserID>/<CompanyID>/<ProgramName>" once the job started.
    platform::TLabel* lblStatus;
    /// "Answer=<modal result>" of the last message.
    platform::TLabel* lblAnswer;
    /// "RunMode=<n> RunFlags=<n> Where=<InitialWhere>" once shown, for the shell's tests.
    platform::TLabel* lblRun;

  protected:
    void AfterInitialize() override;
    void AfterShow() override;
    /// Frees the form on close, as maintenance forms do, so that modeless use ends with the form gone.
    void FormClose(platform::TObject* sender, platform::TCloseAction& action) override;

  private:
    platform::TButton* AddButton(const char* name, const char* caption, int32_t top);
    void ShowCoded(std::string_view kind, std::string_view code, std::vector<platform::Variant> args = {});

    bool returned_ = false;
};

}  // namespace testjob
