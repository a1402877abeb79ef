/*
 * Keeps a map from window handles to controls, two FIFO queues of posted messages (ordinary and
 * idle) that ProcessMessages drains, and a backend created on first use. Posting checks the handle
 * and delivery looks it up again, so a message to a window released in between is dropped.
 */
#include "platform/vcl/Application.h"

#include "platform/core/Exceptions.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/HeadlessBackend.h"
#include "platform/vcl/MessageDialogs.h"
#include "platform/vcl/PropertyBuilder.h"

namespace platform {

QVR_PUBLISHED(TApplication, p) {
    p.Property("Title", &TApplication::Title, &TApplication::SetTitle);
    p.Property("ShowHint", &TApplication::ShowHint, &TApplication::SetShowHint);
    p.Property("HintPause", &TApplication::HintPause, &TApplication::SetHintPause);
    p.Property("HintHidePause", &TApplication::HintHidePause, &TApplication::SetHintHidePause);
}

// Both start at 1. The application keeps handle 1, and AllocateWindowHandle's pre-increment hands
// out 2, 3 and so on to controls.
TApplication::TApplication() : TComponent(nullptr), handle_(1), lastHandle_(1) {}

TApplication::~TApplication() = default;

void TApplication::SetMainForm(TCustomForm* form) {
    mainForm_ = form;
    if (form) form->FreeNotification(this);
}

void TApplication::Deliver(std::deque<Posted>& queue) {
    while (!queue.empty()) {
        // Copied and popped before Perform, which may post to this same queue. Messages posted
        // that way are delivered in this loop too.
        const Posted posted = queue.front();
        queue.pop_front();
        if (TWinControl* target = FindWindow(posted.handle))
            target->Perform(posted.message.Msg, posted.message.WParam, posted.message.LParam);
    }
}

void TApplication::ProcessMessages() {
    Deliver(queue_);
    Backend().ProcessEvents();
    // Idle messages wait until the backend has shown pending changes. The loop repeats while
    // delivery or events post new idle ones.
    while (!idle_.empty()) {
        Backend().ShowPending();
        Deliver(idle_);
        Deliver(queue_);
        Backend().ProcessEvents();
    }
}

void TApplication::HandleMessage(TCustomForm& form) {
    // Sampled before processing. The backend waits only when nothing was queued and the loop has
    // no reason to end.
    const bool hadMessages = !queue_.empty() || !idle_.empty();
    ProcessMessages();
    if (!hadMessages && !terminated_ && form.ModalResult() == mrNone) Backend().WaitForInput(form);
}

void TApplication::HandleException(const std::exception_ptr& error) {
    try {
        // Exceptions not derived from std::exception leave this call.
        std::rethrow_exception(error);
    } catch (const EAbort&) {
    } catch (const std::exception& failure) {
        MessageDlg(failure.what(), mtError, {mbOK});
    }
}

int32_t TApplication::MessageBox(const std::string& text, const std::string& caption, uint32_t flags) {
    return ShowMessageDialog(MessageBoxDialog(text, caption, flags));
}

UiBackend& TApplication::Backend() {
    if (!backend_) backend_ = std::make_unique<HeadlessBackend>();
    return *backend_;
}

std::unique_ptr<UiBackend> TApplication::SetBackend(std::unique_ptr<UiBackend> backend) {
    // Returns the previous backend, which is null if none had been created yet.
    std::swap(backend, backend_);
    return backend;
}

HWND TApplication::AllocateWindowHandle(TWinControl& control) {
    // Handles only grow and are never reused, so a stale handle cannot reach a newer control.
    const HWND handle = ++lastHandle_;
    windows_[handle] = &control;
    return handle;
}

void TApplication::ReleaseWindowHandle(HWND handle) {
    windows_.erase(handle);
}

TWinControl* TApplication::FindWindow(HWND handle) const {
    const auto found = windows_.find(handle);
    return found == windows_.end() ? nullptr : found->second;
}

bool TApplication::PostMessage(HWND handle, uint32_t msg, WPARAM wParam, LPARAM lParam) {
    if (!FindWindow(handle)) return false;
    queue_.push_back({handle, {msg, wParam, lParam, 0}});
    Backend().MessagePosted();
    return true;
}

bool TApplication::PostIdleMessage(HWND handle, uint32_t msg, WPARAM wParam, LPARAM lParam) {
    if (!FindWindow(handle)) return false;
    idle_.push_back({handle, {msg, wParam, lParam, 0}});
    Backend().MessagePosted();
    return true;
}

void TApplication::Notification(TComponent* component, TOperation operation) {
    TComponent::Notification(component, operation);
    if (operation == opRemove && component == mainForm_) mainForm_ = nullptr;
}

TApplication& Application() {
    static TApplication application;
    return application;
}

UiBackend& CurrentBackend() {
    return Application().Backend();
}

}  // namespace platform
