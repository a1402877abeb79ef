#pragma once
// The naming dialog of a query scheme: the user types the name to save the dialog's conditions under,
// and confirms replacing a scheme of that name when one exists.

#include "framework/forms/QVForm.h"

#include <functional>
#include <string>

namespace platform {
class TButton;
class TEdit;
class TLabel;
}  // namespace platform

namespace framework {

class TfrmDocuCondition : public TQVForm {
    QVR_CLASS(TfrmDocuCondition, TQVForm)

  public:
    /// 327 by 177, the name edit (20 bytes at most) and the two buttons.
    explicit TfrmDocuCondition(platform::TComponent* owner);

    platform::TLabel* Label1;
    platform::TEdit* edConName;
    platform::TButton* btnOk;
    platform::TButton* btnCancel;

    /// The user chose to overwrite the scheme of that name.
    bool Replace = false;
    /// Whether a scheme of that name exists (on the server); unset: none does.
    std::function<bool(const std::string& name)> NameExists;

  private:
    void btnOkClick(platform::TObject* sender);
    void FormKeyDown(platform::TObject* sender, uint16_t& key, platform::TShiftState shift);
};

/// A name for a scheme: runs the naming dialog captioned `caption`. False when the user cancelled;
/// otherwise `name` as typed and whether it replaces an existing scheme.
bool AskSchemeName(platform::TComponent* owner, const std::string& caption,
                   const std::function<bool(const std::string&)>& nameExists, std::string& name,
                   bool& replace);

}  // namespace framework
