#pragma once
// The controller the module hands the shell: it creates the job form, checks that shell and module
// share the dependency version, chains itself into the form's show, hide, destroy and close events and
// forwards each of them to the shell as a notification.
//
// States: empty (no form) -> form alive (after the first Initialize) -> freed (FreeForm, the form closed
// itself, or the controller was destroyed); a new Initialize starts over from freed.

#include "module/DLLController.h"

#include <cstdint>

namespace framework {
class TfrmRadical;
}

namespace module {

/// The dependency version this module is built for; the shell must offer exactly this one.
inline constexpr int32_t kDependencyVersion = 8000;

class TDLLMTCtrller : public TDLLBaseController {
  public:
    TDLLMTCtrller() = default;
    /// Frees a form that still exists (not silently: its close handling runs first).
    ~TDLLMTCtrller() override;

    void GetVersion(std::u16string& version) override;
    int32_t GetVisible() override;
    void SetVisible(int16_t value) override;
    platform::HWND GetHandle() override;
    int32_t Initialize(const platform::Variant& startParams) override;
    int32_t SetParameter(const platform::Variant& param) override;
    int32_t SetRunMode(int32_t mode, int32_t flags, const platform::Variant& param) override;
    void RunModal(platform::Variant& result) override;
    void FreeForm(int32_t silent) override;
    int32_t GetInformation(platform::Variant& info) override;
    bool IsFormFreed() override;
    void DoShow(platform::TObject* sender) override;
    void DoHide(platform::TObject* sender) override;
    void DoDestroy(platform::TObject* sender) override;
    void DoClose(platform::TObject* sender, platform::TCloseAction& action) override;

  private:
    /// A new form of frmRadicalClass, with no owner.
    static framework::TfrmRadical* CreateJobForm();
    /// Raises (after telling the user) unless the shell's DependencyVersion is ours.
    void CheckDependencyVersion();
    /// Puts this controller's handlers into the form's events, keeping the form's own; a second call
    /// for the same form keeps what the first saved.
    void ChainFormEvents();

    framework::TfrmRadical* Form = nullptr;
    platform::TNotifyEvent SavedOnShow;
    platform::TNotifyEvent SavedOnHide;
    platform::TNotifyEvent SavedOnDestroy;
    platform::TCloseEvent SavedOnClose;
};

}  // namespace module
