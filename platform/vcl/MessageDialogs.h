#pragma once
// Message dialogs: Delphi's MessageDlg family and the Windows MessageBox. A MessageDialog describes
// the dialog (type, caption, text, buttons, default button, font); the UI backend shows it modally and
// answers with the modal result of the button pressed.

#include "platform/vcl/ControlTypes.h"
#include "platform/vcl/Set.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace platform {

class TFont;

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
enum TMsgDlgBtn {
    mbYes,
    mbNo,
    mbOK,
    mbCancel,
    mbAbort,
    mbRetry,
    mbIgnore,
    mbAll,
    mbNoToAll,
    mbYesToAll,
    mbHelp
};
using TMsgDlgButtons = TSet<TMsgDlgBtn>;

/// The result of pressing a button (mbHelp closes nothing: mrNone).
TModalResult ModalResultOf(TMsgDlgBtn button);

class MessageDialog {
  public:
    /// The standard dialog: captioned after its type ("Warning", "Error", "Information", "Confirm",
    /// the Application's title for mtCustom); OK, else Yes, else Retry, else the first button is the
    /// default button.
    MessageDialog(std::string text, TMsgDlgType type, TMsgDlgButtons buttons);
    MessageDialog(const MessageDialog& other);
    MessageDialog& operator=(const MessageDialog& other);
    ~MessageDialog();

    std::string text;
    std::string caption;
    TMsgDlgType type;
    TMsgDlgButtons buttons;
    /// The button Enter presses; none when no button is the default.
    std::optional<TMsgDlgBtn> defaultButton;
    int32_t helpContext = 0;
    /// Captions of buttons that do not show their standard one (ANSI, in the font's code page).
    std::map<TMsgDlgBtn, std::string> buttonCaptions;

    TFont& Font() const { return *font_; }
    /// Whether pressing `result` is possible: one of the buttons gives it.
    bool HasResult(TModalResult result) const;
    /// The button Esc presses: Cancel, else No, else OK; none when the dialog has none of them.
    std::optional<TMsgDlgBtn> EscapeButton() const;
    /// The answer of a dialog the user dismisses without choosing: the default button's, else the
    /// escape button's, else mrNone.
    TModalResult DismissResult() const;

  private:
    std::unique_ptr<TFont> font_;
};

/// Shows the dialog through the UI backend.
TModalResult ShowMessageDialog(const MessageDialog& dialog);
/// The standard dialog of that type and buttons.
TModalResult MessageDlg(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons,
                        int32_t helpContext = 0);
/// A dialog without an icon and with an OK button, captioned with the Application's title.
void ShowMessage(const std::string& text);

// Windows MessageBox flags (Application().MessageBox) and its results, which equal the mr values.
inline constexpr uint32_t MB_OK = 0x00;
inline constexpr uint32_t MB_OKCANCEL = 0x01;
inline constexpr uint32_t MB_ABORTRETRYIGNORE = 0x02;
inline constexpr uint32_t MB_YESNOCANCEL = 0x03;
inline constexpr uint32_t MB_YESNO = 0x04;
inline constexpr uint32_t MB_RETRYCANCEL = 0x05;
inline constexpr uint32_t MB_ICONERROR = 0x10;
inline constexpr uint32_t MB_ICONQUESTION = 0x20;
inline constexpr uint32_t MB_ICONWARNING = 0x30;
inline constexpr uint32_t MB_ICONINFORMATION = 0x40;
inline constexpr uint32_t MB_DEFBUTTON1 = 0x000;
inline constexpr uint32_t MB_DEFBUTTON2 = 0x100;
inline constexpr uint32_t MB_DEFBUTTON3 = 0x200;
inline constexpr int32_t IDOK = mrOk;
inline constexpr int32_t IDCANCEL = mrCancel;
inline constexpr int32_t IDABORT = mrAbort;
inline constexpr int32_t IDRETRY = mrRetry;
inline constexpr int32_t IDIGNORE = mrIgnore;
inline constexpr int32_t IDYES = mrYes;
inline constexpr int32_t IDNO = mrNo;

/// The dialog a MessageBox call with these flags shows: buttons, icon (as the type, mtCustom without
/// one) and default button from the flags, the caption as given.
MessageDialog MessageBoxDialog(const std::string& text, const std::string& caption, uint32_t flags);

}  // namespace platform
