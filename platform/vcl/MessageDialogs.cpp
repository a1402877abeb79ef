/*
 * Describes message dialogs and hands them to the current UI backend, which shows them and returns
 * a modal result. The constructor picks the caption from the type and the default button from the
 * button set. MessageDlg and ShowMessage build this standard dialog. MessageBoxDialog reads
 * MessageBox flag bits into the same description: the low nibble gives the buttons, the next
 * nibble the icon, and the third nibble the default button's position. ModalResultOf maps buttons
 * to results, and HasResult and DismissResult use it.
 */
#include "platform/vcl/MessageDialogs.h"

#include "platform/vcl/Application.h"
#include "platform/vcl/Font.h"
#include "platform/vcl/UiBackend.h"

#include <vector>

namespace platform {
namespace {

// Fixed scan order, matching the enum's order. StandardDefault uses it for its first-button
// fallback and HasResult walks it.
constexpr TMsgDlgBtn kAllButtons[] = {mbYes,    mbNo,  mbOK,      mbCancel,   mbAbort, mbRetry,
                                      mbIgnore, mbAll, mbNoToAll, mbYesToAll, mbHelp};

std::string StandardCaption(TMsgDlgType type) {
    switch (type) {
        case mtWarning:
            return "Warning";
        case mtError:
            return "Error";
        case mtInformation:
            return "Information";
        case mtConfirmation:
            return "Confirm";
        default:
            // mtCustom lands here, so the caption is the Application's title at construction time.
            return Application().Title();
    }
}

// An empty set yields mbOK.
TMsgDlgBtn StandardDefault(TMsgDlgButtons buttons) {
    for (TMsgDlgBtn preferred : {mbOK, mbYes, mbRetry})
        if (buttons.Contains(preferred)) return preferred;
    // Used when none of OK, Yes or Retry is present. For {mbNo, mbCancel} this returns mbNo, the
    // first of them in kAllButtons.
    for (TMsgDlgBtn button : kAllButtons)
        if (buttons.Contains(button)) return button;
    return mbOK;
}

// The buttons of a MessageBox, in the order the box shows them.
std::vector<TMsgDlgBtn> BoxButtons(uint32_t flags) {
    // The low four bits choose the buttons. MB_OK (0) and values 6 to 15 fall back to OK alone.
    // MessageBoxDialog indexes into this order to find the default button.
    switch (flags & 0x0F) {
        case MB_OKCANCEL:
            return {mbOK, mbCancel};
        case MB_ABORTRETRYIGNORE:
            return {mbAbort, mbRetry, mbIgnore};
        case MB_YESNOCANCEL:
            return {mbYes, mbNo, mbCancel};
        case MB_YESNO:
            return {mbYes, mbNo};
        case MB_RETRYCANCEL:
            return {mbRetry, mbCancel};
        default:
            return {mbOK};
    }
}

TMsgDlgType BoxType(uint32_t flags) {
    // Bits 4 to 7 choose the icon. No icon, or an unknown value, gives mtCustom.
    switch (flags & 0xF0) {
        case MB_ICONERROR:
            return mtError;
        case MB_ICONQUESTION:
            return mtConfirmation;
        case MB_ICONWARNING:
            return mtWarning;
        case MB_ICONINFORMATION:
            return mtInformation;
        default:
            return mtCustom;
    }
}

}  // namespace

TModalResult ModalResultOf(TMsgDlgBtn button) {
    switch (button) {
        case mbYes:
            return mrYes;
        case mbNo:
            return mrNo;
        case mbOK:
            return mrOk;
        case mbCancel:
            return mrCancel;
        case mbAbort:
            return mrAbort;
        case mbRetry:
            return mrRetry;
        case mbIgnore:
            return mrIgnore;
        case mbAll:
            return mrAll;
        case mbNoToAll:
            return mrNoToAll;
        case mbYesToAll:
            return mrYesToAll;
        // mbHelp lands here because it closes nothing.
        default:
            return mrNone;
    }
}

MessageDialog::MessageDialog(std::string text, TMsgDlgType type, TMsgDlgButtons buttons)
    : text(std::move(text)),
      caption(StandardCaption(type)),
      type(type),
      buttons(buttons),
      defaultButton(StandardDefault(buttons)),
      font_(std::make_unique<TFont>()) {}

// font_ is a unique_ptr, so a copy gets its own TFont with the same settings through Assign and
// never shares the source's font.
MessageDialog::MessageDialog(const MessageDialog& other)
    : text(other.text),
      caption(other.caption),
      type(other.type),
      buttons(other.buttons),
      defaultButton(other.defaultButton),
      helpContext(other.helpContext),
      buttonCaptions(other.buttonCaptions),
      font_(std::make_unique<TFont>()) {
    font_->Assign(*other.font_);
}

MessageDialog& MessageDialog::operator=(const MessageDialog& other) {
    if (this == &other) return *this;
    text = other.text;
    caption = other.caption;
    type = other.type;
    buttons = other.buttons;
    defaultButton = other.defaultButton;
    helpContext = other.helpContext;
    buttonCaptions = other.buttonCaptions;
    // The existing TFont is kept and overwritten, so references earlier returned by Font() stay
    // valid.
    font_->Assign(*other.font_);
    return *this;
}

MessageDialog::~MessageDialog() = default;

bool MessageDialog::HasResult(TModalResult result) const {
    for (TMsgDlgBtn button : kAllButtons)
        if (buttons.Contains(button) && ModalResultOf(button) == result && result != mrNone) return true;
    return false;
}

std::optional<TMsgDlgBtn> MessageDialog::EscapeButton() const {
    for (TMsgDlgBtn button : {mbCancel, mbNo, mbOK})
        if (buttons.Contains(button)) return button;
    return std::nullopt;
}

TModalResult MessageDialog::DismissResult() const {
    // Callers may clear defaultButton; only then is the escape button's result used.
    if (defaultButton) return ModalResultOf(*defaultButton);
    if (const std::optional<TMsgDlgBtn> escape = EscapeButton()) return ModalResultOf(*escape);
    return mrNone;
}

TModalResult ShowMessageDialog(const MessageDialog& dialog) {
    return CurrentBackend().ShowMessageDialog(dialog);
}

TModalResult MessageDlg(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons,
                        int32_t helpContext) {
    // The constructor takes no help context, so it is set afterwards.
    MessageDialog dialog(text, type, buttons);
    dialog.helpContext = helpContext;
    return ShowMessageDialog(dialog);
}

void ShowMessage(const std::string& text) {
    // mtCustom gives no icon and takes the Application's title as caption.
    MessageDlg(text, mtCustom, {mbOK});
}

MessageDialog MessageBoxDialog(const std::string& text, const std::string& caption, uint32_t flags) {
    // The vector keeps the box's display order, which the default index refers to; the set only
    // records which buttons are present.
    const std::vector<TMsgDlgBtn> order = BoxButtons(flags);
    TMsgDlgButtons buttons;
    for (TMsgDlgBtn button : order) buttons.Include(button);
    MessageDialog dialog(text, BoxType(flags), buttons);
    // Replaces the type-derived caption from the constructor.
    dialog.caption = caption;
    // Bits 8 to 11 give a zero-based index: 0x203 (YESNOCANCEL, DEFBUTTON3) gives index 2, which
    // is mbCancel. An index past the buttons, such as MB_OK with MB_DEFBUTTON2, falls back to the
    // first button.
    const size_t defaultIndex = (flags & 0xF00) >> 8;
    dialog.defaultButton = order[defaultIndex < order.size() ? defaultIndex : 0];
    return dialog;
}

}  // namespace platform
