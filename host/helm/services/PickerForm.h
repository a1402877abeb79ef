#pragma once
// The frame of the shell's pickers: a dialog with the picking controls above and OK / Cancel below.
// OK (also Enter) closes the dialog only when something is picked; Cancel (also Esc) always does.
// Components carry stable names, so scripted sessions find them: btnOK, btnCancel, pnlButtons.

#include "platform/vcl/Form.h"
#include "platform/vcl/MakeControl.h"

#include <string>

namespace platform {
class TButton;
class TPanel;
}  // namespace platform

namespace helm {

class ShellLanguage;

class TfrmPicker : public platform::TForm {
    QVR_CLASS(TfrmPicker, platform::TForm)

  public:
    TfrmPicker(platform::TComponent* owner, const ShellLanguage& language, const std::string& caption);

    platform::TPanel* pnlButtons;
    platform::TButton* btnOK;
    platform::TButton* btnCancel;

  protected:
    /// Whether OK may close the dialog now.
    virtual bool HasPick() const = 0;
    /// OK as the user gives it; a double click on the list does the same.
    void Accept();
};

}  // namespace helm
