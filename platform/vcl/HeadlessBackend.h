#pragma once
// The UI backend without a screen, for tests and the scripted driver. It records what a user would have
// seen, answers message dialogs from a queue of scripted answers and lets scripted steps act inside
// modal loops.
//
// Modal loops run as real ones do: each round delivers the posted messages, paints what waits for
// painting, then runs the next scripted step with the modal form (a step types, clicks, sets
// ModalResult...). When no step is left the user closes the window (Close, so ModalResult becomes
// mrCancel); when the form refuses and still no step is left, the script is wrong and the loop raises
// EInvalidOperation instead of waiting for ever.
//
// Text metric: every byte of text is (|Font.Height| + 1) / 2 pixels wide, so a double-byte character is
// about as wide as the font is high, and a line is |Font.Height| pixels high. The desktop is 1024 by 768.

#include "platform/vcl/MessageDialogs.h"
#include "platform/vcl/UiBackend.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace platform {

class HeadlessBackend : public UiBackend {
  public:
    /// A message dialog that was shown, with the answer it got.
    struct ShownDialog {
        MessageDialog dialog;
        TModalResult answer;
    };
    /// A form becoming visible or hidden.
    struct FormEvent {
        std::string name;
        std::string className;
        std::string caption;
        bool shown;
        bool modal;
    };
    using ModalStep = std::function<void(TCustomForm&)>;

    /// The answer of the next message dialog; it must be one of that dialog's buttons, or showing the
    /// dialog raises EInvalidOperation. Without a queued answer a dialog is dismissed: it takes its
    /// default button, or without one its escape button (MessageDialog::DismissResult).
    void AnswerNextDialog(TModalResult answer) { answers_.push_back(answer); }
    /// A step to run in the next round of a modal loop that waits for the user.
    void AddModalStep(ModalStep step) { steps_.push_back(std::move(step)); }
    size_t PendingAnswers() const { return answers_.size(); }
    size_t PendingSteps() const { return steps_.size(); }
    /// The modal form closed as its user would when no step was left, while it still waits: the next
    /// wait for input without a step raises EInvalidOperation (the form refused to close).
    const TCustomForm* ClosedUnasked() const { return closedUnasked_; }

    const std::vector<ShownDialog>& Dialogs() const { return dialogs_; }
    const std::vector<FormEvent>& FormEvents() const { return formEvents_; }
    /// Every cursor set, in order.
    const std::vector<TCursor>& Cursors() const { return cursors_; }
    int Beeps() const { return beeps_; }
    /// "verb target" of every shell request; properties sheets as "properties path".
    const std::vector<std::string>& ShellRequests() const { return shellRequests_; }
    /// The pop-up menus shown, by name.
    const std::vector<std::string>& Popups() const { return popups_; }

    void FormShown(TCustomForm& form, bool modal) override;
    void FormHidden(TCustomForm& form) override;
    void WaitForInput(TCustomForm& form) override;
    void ProcessEvents() override;
    void Invalidate(TControl& control) override {}
    void Update(TControl& control) override;
    void Popup(TPopupMenu& menu, TPoint position) override;
    TModalResult ShowMessageDialog(const MessageDialog& dialog) override;
    void SetCursor(TCursor cursor) override { cursors_.push_back(cursor); }
    void Beep() override { ++beeps_; }
    bool ShellOpen(const std::string& target, const std::string& verb) override;
    bool OpenFileProperties(const std::string& path) override;
    std::u16string ClipboardText() override { return clipboard_; }
    void SetClipboardText(const std::u16string& text) override { clipboard_ = text; }
    TSize TextExtent(const TFont& font, std::string_view text) override;
    TSize ScreenSize() override { return {1024, 768}; }

  private:
    std::deque<TModalResult> answers_;
    std::deque<ModalStep> steps_;
    std::vector<ShownDialog> dialogs_;
    std::vector<FormEvent> formEvents_;
    std::vector<TCursor> cursors_;
    int beeps_ = 0;
    std::vector<std::string> shellRequests_;
    std::vector<std::string> popups_;
    std::u16string clipboard_;
    /// The modal form the user already closed without being asked to (identity only).
    const TCustomForm* closedUnasked_ = nullptr;
};

}  // namespace platform
