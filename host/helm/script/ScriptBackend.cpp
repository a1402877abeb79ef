#include "host/helm/script/ScriptBackend.h"

namespace helm::script {

ScriptBackend::ScriptBackend() = default;
ScriptBackend::~ScriptBackend() = default;

void ScriptBackend::SetView(std::unique_ptr<platform::UiBackend> view) {
    view_ = std::move(view);
}

void ScriptBackend::FormShown(platform::TCustomForm& form, bool modal) {
    HeadlessBackend::FormShown(form, modal);
    if (view_) view_->FormShown(form, modal);
}

void ScriptBackend::FormHidden(platform::TCustomForm& form) {
    HeadlessBackend::FormHidden(form);
    if (view_) view_->FormHidden(form);
}

void ScriptBackend::WaitForInput(platform::TCustomForm& form) {
    // The watcher sees the window as it is before the script acts on it.
    if (view_) view_->ProcessEvents();
    if (PendingSteps() == 0 && ClosedUnasked() == &form && refusalListener_) refusalListener_(form);
    HeadlessBackend::WaitForInput(form);
}

// With a view the view paints: a control painted here first would no longer ask for painting, and
// the view would go on showing its old picture (a grid whose cursor moved, say).
void ScriptBackend::ProcessEvents() {
    if (view_)
        view_->ProcessEvents();
    else
        HeadlessBackend::ProcessEvents();
}

void ScriptBackend::Invalidate(platform::TControl& control) {
    if (view_) view_->Invalidate(control);
}

void ScriptBackend::Update(platform::TControl& control) {
    if (view_)
        view_->Update(control);
    else
        HeadlessBackend::Update(control);
}

platform::TModalResult ScriptBackend::ShowMessageDialog(const platform::MessageDialog& dialog) {
    platform::TModalResult refused = platform::mrNone;
    if (!answers_.empty()) {
        const platform::TModalResult answer = answers_.front();
        answers_.pop_front();
        if (dialog.HasResult(answer))
            AnswerNextDialog(answer);
        else
            refused = answer;
    }
    const platform::TModalResult answer = HeadlessBackend::ShowMessageDialog(dialog);
    if (listener_) listener_(dialog, answer, refused);
    return answer;
}

platform::TSize ScriptBackend::TextExtent(const platform::TFont& font, std::string_view text) {
    return view_ ? view_->TextExtent(font, text) : HeadlessBackend::TextExtent(font, text);
}

platform::TSize ScriptBackend::ScreenSize() {
    return view_ ? view_->ScreenSize() : HeadlessBackend::ScreenSize();
}

bool ScriptBackend::ShellOpen(const std::string& target, const std::string& verb) {
    HeadlessBackend::ShellOpen(target, verb);
    if (shellListener_) shellListener_(verb, target);
    return true;
}

}  // namespace helm::script
