/*
 * Implements the screenless UI backend by recording instead of displaying. Form shows and hides,
 * message dialogs with their answers, shell requests and pop-up menus are appended to lists that
 * tests read back. Modal loops are driven by the queue of scripted steps, with one step taken per
 * wait for input. closedUnasked_ remembers the form closed for lack of a step, so a second
 * unscripted wait fails instead of looping.
 */
#include "platform/vcl/HeadlessBackend.h"

#include "platform/core/AnsiString.h"
#include "platform/core/Exceptions.h"
#include "platform/vcl/Font.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/Screen.h"

#include <cstdlib>

namespace platform {
namespace {

// Paints the controls of a shown form that wait for it, parents before children.
void PaintPending(TControl& control) {
    // An invisible control is skipped together with all its children.
    if (!control.Visible()) return;
    if (control.NeedsPaint()) control.Perform(WM_PAINT);
    if (auto* windowed = dynamic_cast<TWinControl*>(&control))
        for (int i = 0; i < windowed->ControlCount(); ++i) PaintPending(*windowed->Controls(i));
}

}  // namespace

void HeadlessBackend::FormShown(TCustomForm& form, bool modal) {
    formEvents_.push_back({form.Name(), form.ClassName(), form.Caption(), true, modal});
}

void HeadlessBackend::FormHidden(TCustomForm& form) {
    formEvents_.push_back({form.Name(), form.ClassName(), form.Caption(), false, form.InModalLoop()});
    // Hiding the form that was closed unasked clears the guard, because the close succeeded.
    if (closedUnasked_ == &form) closedUnasked_ = nullptr;
}

void HeadlessBackend::WaitForInput(TCustomForm& form) {
    if (!steps_.empty()) {
        ModalStep step = std::move(steps_.front());
        steps_.pop_front();
        // Running a step resets the guard, so the form may again be closed once when the steps run
        // out.
        closedUnasked_ = nullptr;
        step(form);
        return;
    }
    // The same form waiting again without a step means the earlier Close did not end its loop.
    if (closedUnasked_ == &form)
        throw EInvalidOperation("The modal form " + form.Name() +
                                " waits for input that the script does not give");
    closedUnasked_ = &form;
    form.Close();
}

void HeadlessBackend::ProcessEvents() {
    for (int i = 0; i < Screen().FormCount(); ++i) PaintPending(*Screen().Forms(i));
}

void HeadlessBackend::Update(TControl& control) {
    if (control.NeedsPaint() && control.Showing()) control.Perform(WM_PAINT);
}

void HeadlessBackend::Popup(TPopupMenu& menu, TPoint) {
    popups_.push_back(menu.Name());
}

TModalResult HeadlessBackend::ShowMessageDialog(const MessageDialog& dialog) {
    TModalResult answer = dialog.DismissResult();
    if (!answers_.empty()) {
        answer = answers_.front();
        answers_.pop_front();
        // A queued answer is consumed even when it is rejected, and the dialog is then not
        // recorded.
        if (!dialog.HasResult(answer))
            throw EInvalidOperation(Format("The scripted answer %d is no button of the dialog \"%s\"", answer,
                                           dialog.text.c_str()));
    }
    dialogs_.push_back({dialog, answer});
    return answer;
}

bool HeadlessBackend::ShellOpen(const std::string& target, const std::string& verb) {
    shellRequests_.push_back(verb + " " + target);
    return true;
}

bool HeadlessBackend::OpenFileProperties(const std::string& path) {
    shellRequests_.push_back("properties " + path);
    return true;
}

TSize HeadlessBackend::TextExtent(const TFont& font, std::string_view text) {
    const int32_t height = std::abs(font.Height());
    // Example: Height -16 gives 16, so each byte is (16 + 1) / 2 = 8 pixels and "abc" measures 24
    // by 16.
    return {static_cast<int32_t>(text.size()) * ((height + 1) / 2), height};
}

}  // namespace platform
