#pragma once
// The UI backend of a browser session: forms show in the browser through a WebView, modal loops
// and message dialogs wait for the browser's input on the channel, and files the program opens
// reach the user as downloads. Text metrics, the screen and the clipboard are the headless ones:
// the model lays out its forms as it always does, and the browser shows them at the model's places.

#include "platform/vcl/HeadlessBackend.h"
#include "platform/web/WebView.h"

#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform::web {

class Channel;
struct Frame;
class JsonValue;

class WebBackend : public HeadlessBackend {
  public:
    explicit WebBackend(Channel& channel);
    ~WebBackend() override;

    WebView& View() { return view_; }
    /// Sends what changed, waits for one message of the browser and acts on it; false once the
    /// channel is closed (the session ends).
    bool RunOnce();
    /// Acts on one message of the browser (input, a reconnect).
    void Handle(const JsonValue& message);
    /// Sends the update now when anything changed.
    void Flush();
    /// Folders whose files the program may hand to the browser (the exports, the help); none set:
    /// any file it opens.
    void SetDownloadFolders(std::vector<std::string> folders);
    /// Where uploaded files go (the session's own folder); none are taken without one.
    void SetUploadFolder(std::string folder) { uploadFolder_ = std::move(folder); }
    /// An uploaded file (a JSON head {"id": the edit naming it, "ext": its kind}, a NUL, the bytes):
    /// stored under a name of ours and named in that edit, when it is a showing edit that names files.
    void Upload(std::string_view payload);

    void FormShown(TCustomForm& form, bool modal) override;
    void FormHidden(TCustomForm& form) override;
    void WaitForInput(TCustomForm& form) override;
    void ProcessEvents() override;
    void ShowPending() override { Flush(); }
    void Invalidate(TControl& control) override {}
    void Update(TControl& control) override;
    void Popup(TPopupMenu& menu, TPoint position) override;
    void HintWindowChanged(THintWindow& hint) override;
    TModalResult ShowMessageDialog(const MessageDialog& dialog) override;
    void SetCursor(TCursor cursor) override;
    void Beep() override;
    bool ShellOpen(const std::string& target, const std::string& verb) override;
    bool OpenFileProperties(const std::string& path) override;

  private:
    /// Flush, at most once per interval while the program works without waiting for the user.
    void FlushNowAndThen();
    void Send(const std::string& json);
    /// Acts on one frame of the front: a browser message or an upload.
    void Take(const Frame& frame);

    Channel& channel_;
    WebView view_;
    std::chrono::steady_clock::time_point lastFlush_{};
    TCursor cursor_ = crDefault;
    /// The message dialog showing, sent again when the browser reconnects.
    std::string dialog_;
    std::string uploadFolder_;
    std::vector<std::string> downloadFolders_;
    int uploads_ = 0;
};

/// Sends one browser message to the model (UserInput.h), with the view's ids; unknown or stale ids
/// and malformed messages are dropped.
void ApplyInput(WebView& view, const JsonValue& message);

}  // namespace platform::web
