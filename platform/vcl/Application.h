#pragma once
// The application object, Delphi's TApplication: one per process (Application()). It hands out window
// handles, queues posted messages and delivers them when messages are processed (idle messages once the
// screen shows what the others did), runs one round of a modal loop at a time, and passes everything a
// screen must do to its UI backend (the headless one until another is installed).

#include "platform/vcl/Component.h"
#include "platform/vcl/Messages.h"

#include <cstdint>
#include <deque>
#include <exception>
#include <map>
#include <memory>
#include <string>

namespace platform {

class TCustomForm;
class UiBackend;

class TApplication : public TComponent {
    QVR_CLASS(TApplication, TComponent)

  public:
    TApplication();
    ~TApplication() override;

    const std::string& Title() const { return title_; }
    void SetTitle(const std::string& title) { title_ = title; }
    /// Closing the main form ends the application; cleared when the form is freed.
    TCustomForm* MainForm() const { return mainForm_; }
    void SetMainForm(TCustomForm* form);
    HWND Handle() const { return handle_; }

    /// Asks the application to end: modal loops end with mrCancel.
    void Terminate() { terminated_ = true; }
    bool Terminated() const { return terminated_; }

    /// Delivers every posted message (also those posted meanwhile), then lets the backend handle what
    /// is pending; then, when idle messages wait, has the backend show what changed and delivers them.
    void ProcessMessages();
    /// One round of the modal loop of `form`: the posted and idle messages when there are any, else the
    /// backend waits for the user.
    void HandleMessage(TCustomForm& form);

    /// What happens to an exception that reaches the message loop: EAbort ends the operation silently,
    /// any other shows its message in an error dialog. Exceptions of other kinds pass on.
    void HandleException(const std::exception_ptr& error);

    /// The Windows MessageBox: see MessageBoxDialog.
    int32_t MessageBox(const std::string& text, const std::string& caption, uint32_t flags);

    bool ShowHint() const { return showHint_; }
    void SetShowHint(bool showHint) { showHint_ = showHint; }
    /// Milliseconds before a hint shows and before it hides again.
    int32_t HintPause() const { return hintPause_; }
    void SetHintPause(int32_t milliseconds) { hintPause_ = milliseconds; }
    int32_t HintHidePause() const { return hintHidePause_; }
    void SetHintHidePause(int32_t milliseconds) { hintHidePause_ = milliseconds; }

    UiBackend& Backend();
    /// Installs a backend and returns the one it replaces.
    std::unique_ptr<UiBackend> SetBackend(std::unique_ptr<UiBackend> backend);

    /// A new handle for a windowed control; see FindWindow.
    HWND AllocateWindowHandle(TWinControl& control);
    void ReleaseWindowHandle(HWND handle);
    /// The control a handle was given to; nullptr once released or for an unknown handle.
    TWinControl* FindWindow(HWND handle) const;
    /// Queues a message for a window; false when the handle names none.
    bool PostMessage(HWND handle, uint32_t msg, WPARAM wParam, LPARAM lParam);
    /// Queues a message for after the screen shows the work before it (a result that may come later
    /// than the screen, such as a count); false when the handle names no window.
    bool PostIdleMessage(HWND handle, uint32_t msg, WPARAM wParam, LPARAM lParam);

  protected:
    void Notification(TComponent* component, TOperation operation) override;

  private:
    struct Posted {
        HWND handle;
        TMessage message;
    };

    /// Delivers the messages of `queue`, those posted to it meanwhile too.
    void Deliver(std::deque<Posted>& queue);

    std::string title_;
    TCustomForm* mainForm_ = nullptr;
    HWND handle_;
    HWND lastHandle_;
    bool terminated_ = false;
    bool showHint_ = true;
    int32_t hintPause_ = 500;
    int32_t hintHidePause_ = 2500;
    std::unique_ptr<UiBackend> backend_;
    std::map<HWND, TWinControl*> windows_;
    std::deque<Posted> queue_;
    std::deque<Posted> idle_;
};

/// The process's application object.
TApplication& Application();

}  // namespace platform
