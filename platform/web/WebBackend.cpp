/*
 * Drives a browser session over a channel. Flush sends the view's pending update as a 'J' frame,
 * and RunOnce and WaitForInput flush and then block for one frame. Take routes that frame to
 * Upload ('U') or parses it and passes it on to Handle and ApplyInput. Message dialogs run their
 * own receive loop, which lets through only reconnects and their own answer. ShellOpen returns a
 * file as an 'F' frame of name, NUL and bytes, the same layout Upload reads, and a closed channel
 * terminates the application.
 */
#include "platform/web/WebBackend.h"

#include "platform/core/CodePage.h"
#include "platform/core/FileIo.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/ButtonCaptions.h"
#include "platform/vcl/Edit.h"
#include "platform/vcl/Charsets.h"
#include "platform/vcl/Font.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/HintWindow.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/MessageDialogs.h"
#include "platform/vcl/ScreenText.h"
#include "platform/web/Channel.h"
#include "platform/web/Json.h"
#include "platform/web/WebLook.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace platform::web {
namespace {

// While the program works without waiting for the user (a progress window between records), the
// browser sees its state this often.
constexpr std::chrono::milliseconds kBusyInterval{50};
// The largest file handed to the browser; exports and prints stay far below it.
constexpr uintmax_t kMostDownloadBytes = 256u * 1024 * 1024;

// Any dialog type other than the four named maps to "custom".
const char* TypeName(TMsgDlgType type) {
    switch (type) {
        case mtWarning:
            return "warning";
        case mtError:
            return "error";
        case mtInformation:
            return "information";
        case mtConfirmation:
            return "confirmation";
        default:
            return "custom";
    }
}

}  // namespace

WebBackend::WebBackend(Channel& channel) : channel_(channel) {}
WebBackend::~WebBackend() = default;

void WebBackend::Send(const std::string& json) {
    channel_.Send('J', json);
}

// lastFlush_ is stamped even when nothing was sent, so the busy interval counts from the last
// check; a paint error is handed on only after the update has gone.
void WebBackend::Flush() {
    const std::string update = view_.Update();
    lastFlush_ = std::chrono::steady_clock::now();
    if (!update.empty()) Send(update);
    if (const std::exception_ptr error = view_.TakePaintError()) Application().HandleException(error);
}

void WebBackend::FlushNowAndThen() {
    // A call 30 ms after the last flush sends nothing, and one 50 ms or more after it flushes.
    if (std::chrono::steady_clock::now() - lastFlush_ >= kBusyInterval) Flush();
}

// A hello resets the view so that the next flush sends every node whole; the cursor is resent only
// when it is not crDefault.
void WebBackend::Handle(const JsonValue& message) {
    if (message["t"].Str() == "hello") {
        // A browser (re)connected: it has nothing yet.
        view_.Reset();
        if (cursor_ != crDefault) Send(R"({"t":"cursor","c":)" + std::to_string(cursor_) + "}");
        return;
    }
    ApplyInput(view_, message);
}

bool WebBackend::RunOnce() {
    Flush();
    const std::optional<Frame> frame = channel_.Receive();
    if (!frame) return false;
    // An exception from handling goes to the application's handler, and RunOnce still answers
    // true, so the session goes on.
    try {
        Take(*frame);
    } catch (...) {
        Application().HandleException(std::current_exception());
    }
    return true;
}

void WebBackend::Take(const Frame& frame) {
    if (frame.kind == 'U') return Upload(frame.payload);
    if (frame.kind != 'J') return;
    // A frame of another kind, or a text that does not parse as JSON, is dropped without notice.
    if (const std::optional<JsonValue> message = ParseJson(frame.payload)) Handle(*message);
}

void WebBackend::Upload(std::string_view payload) {
    // The first NUL splits the JSON head from the file's bytes; without a NUL, or without an
    // upload folder, nothing is stored.
    const size_t end = payload.find('\0');
    if (end == std::string_view::npos || uploadFolder_.empty()) return;
    const std::optional<JsonValue> head = ParseJson(std::string(payload.substr(0, end)));
    if (!head) return;
    auto* edit = dynamic_cast<TCustomEdit*>(view_.Find((*head)["id"].Int(-1)));
    if (!edit || !edit->NamesFile() || !edit->Showing() || !edit->Enabled() || edit->ReadOnly()) return;
    // The front checked the kind; the name is ours, so nothing of the browser's reaches a path.
    const std::string& kind = (*head)["ext"].Str();
    const char* extension = nullptr;
    for (const char* known : {".xlsx", ".xls", ".csv", ".txt"})
        if (kind == known) extension = known;
    if (!extension) return;
    // Each upload that gets this far takes the next number: with folder "/s", the third becomes
    // "/s/upload-3.csv".
    const std::string path = uploadFolder_ + "/upload-" + std::to_string(++uploads_) + extension;
    {
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file.write(payload.data() + end + 1, static_cast<std::streamsize>(payload.size() - end - 1));
        // When the write fails, the edit is left as it was.
        if (!file.good()) return;
    }
    // The path is converted to the model's ANSI text, and the edit is marked modified as it would
    // be by typing.
    edit->SetText(Utf8ToAnsi(path));
    edit->SetModified(true);
}

void WebBackend::FormShown(TCustomForm& form, bool modal) {
    view_.FormShown(form, modal);
}

void WebBackend::FormHidden(TCustomForm& form) {
    view_.FormHidden(form);
}

void WebBackend::WaitForInput(TCustomForm& form) {
    // When RunOnce reports a closed channel, terminating and setting mrCancel end the modal loop
    // that called.
    if (RunOnce()) return;
    // The session is over: every modal loop ends.
    Application().Terminate();
    form.SetModalResult(mrCancel);
}

void WebBackend::ProcessEvents() {
    FlushNowAndThen();
    // Input that came meanwhile (the progress window's Cancel) is taken as a screen takes it.
    while (std::optional<Frame> frame = channel_.Receive(std::chrono::milliseconds(0))) Take(*frame);
    if (channel_.Closed()) Application().Terminate();
}

void WebBackend::Update(TControl& control) {
    FlushNowAndThen();
}

void WebBackend::Popup(TPopupMenu& menu, TPoint position) {
    // The browser shows the items; a choice comes back as a menu item's click.
    (void)view_.IdOf(menu);
    std::string items = "[]";
    {
        JsonWriter out;
        out.BeginObject().Key("t").String("popup").Key("x").Int(position.X).Key("y").Int(position.Y);
        out.Key("menu").Raw(view_.PopupJson(menu));
        out.EndObject();
        items = out.Take();
    }
    // The pending update is sent first, so the popup message follows it on the channel.
    Flush();
    Send(items);
}

void WebBackend::HintWindowChanged(THintWindow& hint) {
    view_.HintChanged(hint);
}

TModalResult WebBackend::ShowMessageDialog(const MessageDialog& dialog) {
    const TFont* font = &dialog.Font();
    JsonWriter out;
    out.BeginObject()
        .Key("t").String("dlg")
        .Key("type").String(TypeName(dialog.type))
        .Key("caption").String(ShownUtf8(dialog.caption, font))
        .Key("text").String(ShownUtf8(dialog.text, font))
        .Key("font").String(CssFont(*font));
    out.Key("buttons").BeginArray();
    // Buttons are written in enum order from mbYes to mbHelp, each as [number, caption]; a caption
    // the dialog gives overrides the standard one for the font's charset.
    for (int button = mbYes; button <= mbHelp; ++button) {
        const auto which = static_cast<TMsgDlgBtn>(button);
        if (!dialog.buttons.Contains(which)) continue;
        const auto given = dialog.buttonCaptions.find(which);
        const std::string caption = given != dialog.buttonCaptions.end()
                                        ? ShownUtf8(given->second, font)
                                        : StandardButtonCaption(which, font->Charset());
        out.BeginArray().Int(button).String(caption).EndArray();
    }
    out.EndArray();
    out.Key("def").Int(dialog.defaultButton ? static_cast<int>(*dialog.defaultButton) : -1);
    const std::optional<TMsgDlgBtn> escape = dialog.EscapeButton();
    out.Key("esc").Int(escape ? static_cast<int>(*escape) : -1);
    out.EndObject();
    // The dialog shown before is kept and put back afterwards, so after a nested dialog ends, a
    // reconnect resends the outer one.
    const std::string shown = dialog_;
    dialog_ = out.Take();
    Flush();
    Send(dialog_);
    TModalResult result = dialog.DismissResult();
    while (true) {
        const std::optional<Frame> frame = channel_.Receive();
        if (!frame) {
            Application().Terminate();
            break;
        }
        const std::optional<JsonValue> message = frame->kind == 'J' ? ParseJson(frame->payload) : std::nullopt;
        if (!message) continue;
        const std::string& type = (*message)["t"].Str();
        // Handle resets the view, Flush sends it whole, and the dialog is sent again on top of it.
        if (type == "hello") {
            Handle(*message);
            Flush();
            Send(dialog_);
            continue;
        }
        // Nothing else reaches the program while its dialog waits.
        if (type != "dlg") continue;
        const int32_t button = (*message)["b"].Int(-1);
        // A button outside the range or not in the dialog ends the wait with the dismiss result:
        // an absent "b" reads as -1 and closes the dialog as dismissed.
        if (button >= mbYes && button <= mbHelp && dialog.buttons.Contains(static_cast<TMsgDlgBtn>(button))) {
            result = ModalResultOf(static_cast<TMsgDlgBtn>(button));
            // Help closes nothing.
            if (result == mrNone) continue;
        }
        break;
    }
    dialog_ = shown;
    Send(R"({"t":"dlgend"})");
    return result;
}

void WebBackend::SetCursor(TCursor cursor) {
    if (cursor == cursor_) return;
    cursor_ = cursor;
    Send(R"({"t":"cursor","c":)" + std::to_string(cursor) + "}");
}

void WebBackend::Beep() {
    Send(R"({"t":"beep"})");
}

void WebBackend::SetDownloadFolders(std::vector<std::string> folders) {
    downloadFolders_.clear();
    for (const std::string& folder : folders) {
        std::error_code error;
        const std::filesystem::path canonical = std::filesystem::weakly_canonical(folder, error);
        // The trailing slash makes the prefix test in ShellOpen match whole folders: "/x/exp/"
        // matches "/x/exp/a.csv" but not "/x/export/a.csv".
        if (!error) downloadFolders_.push_back(canonical.string() + "/");
    }
}

bool WebBackend::ShellOpen(const std::string& target, const std::string& verb) {
    // Its result is not used; the answer depends only on the download.
    HeadlessBackend::ShellOpen(target, verb);
    // The program opens what it wrote (an export, a printed list): the browser downloads it. A path
    // that came from data (a document's file) reaches nothing outside the download folders.
    const std::string path = AnsiToUtf8(target);
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return false;
    if (!downloadFolders_.empty()) {
        // The prefix test is made on the canonical path, with links and dot segments resolved.
        const std::string file = std::filesystem::canonical(path, error).string();
        if (error || std::none_of(downloadFolders_.begin(), downloadFolders_.end(), [&](const std::string& folder) {
                return file.compare(0, folder.size(), folder) == 0;
            }))
            return false;
    }
    const uintmax_t size = std::filesystem::file_size(path, error);
    // A size that cannot be read, or one above 256 MiB, answers false before anything is read.
    if (error || size > kMostDownloadBytes) return false;
    std::ifstream file(path, std::ios::binary);
    std::string payload = std::filesystem::path(path).filename().string();
    payload += '\0';
    payload.append(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    // Stopping at the end of the file is expected; any other stream failure answers false.
    if (!file.good() && !file.eof()) return false;
    return channel_.Send('F', payload);
}

bool WebBackend::OpenFileProperties(const std::string& path) {
    return HeadlessBackend::OpenFileProperties(path);
}

}  // namespace platform::web
