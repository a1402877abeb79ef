#include "host/web/SessionWorker.h"

#include "host/web/UploadFolders.h"

#include "host/helm/ClientSettings.h"
#include "host/helm/MainWindow.h"
#include "host/helm/Shell.h"
#include "host/helm/services/ClientCodePage.h"
#include "host/helm/services/ShellLanguage.h"
#include "platform/core/CodePage.h"
#include "platform/core/Exceptions.h"
#include "platform/qt/QtPrinting.h"
#include "platform/spreadsheet/SheetReader.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/BackendReset.h"
#include "platform/vcl/HeadlessBackend.h"
#include "platform/vcl/Printing.h"
#include "platform/web/Channel.h"
#include "platform/web/Json.h"
#include "platform/web/WebBackend.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>

namespace web {
namespace {

// The largest frame of the front: an upload of the largest file the import reads, with its head
// (the front holds browser messages and uploads to its limits, at most 16 MiB).
constexpr size_t kMostFrameBytes = platform::spreadsheet::kMaxWorkbookBytes + 64 * 1024;

void Answer(platform::web::Channel& channel, bool accepted, const std::string& reason, bool wrongPassword) {
    platform::web::JsonWriter out;
    out.BeginObject().Key("ok").Bool(accepted);
    if (!accepted) out.Key("reason").String(reason).Key("guess").Bool(wrongPassword);
    out.EndObject();
    channel.Send('L', out.Text());
}

/// The session's own folder for uploads, gone with the session: the one the front made for it (the
/// front removes it too, should this process be killed), or one of its own when started by hand.
class UploadFolder {
  public:
    UploadFolder() {
        const char* given = std::getenv(kUploadFolderVariable);
        path_ = given && *given && std::filesystem::is_directory(given) ? given : MakeUploadFolder();
    }
    ~UploadFolder() { RemoveUploadFolder(path_); }
    UploadFolder(const UploadFolder&) = delete;
    UploadFolder& operator=(const UploadFolder&) = delete;
    const std::string& Path() const { return path_; }

  private:
    std::string path_;
};

}  // namespace

int RunSessionWorker(int fd) {
    platform::web::SocketChannel channel(fd, kMostFrameBytes);
    const std::optional<platform::web::Frame> first = channel.Receive();
    if (!first || first->kind != 'L') return 1;
    const std::optional<platform::web::JsonValue> request = platform::web::ParseJson(first->payload);
    if (!request) return 1;
    const std::string user = (*request)["user"].Str();
    const std::string company = (*request)["company"].Str();
    const std::string password = (*request)["password"].Str();

    const helm::ClientSettings settings = helm::LoadClientSettings();
    if (settings.installPath.empty()) {
        Answer(channel, false, "no client installation: the registry names no ClientPath", false);
        return 1;
    }
    helm::ManagerOptions options;
    options.helpFolder = settings.installPath + "Help/";

    auto owned = std::make_unique<platform::web::WebBackend>(channel);
    platform::web::WebBackend& backend = *owned;
    platform::Application().SetBackend(std::move(owned));
    const platform::BackendReset reset;
    // No printer and no preview window reach a browser: printing writes PDF files, which the
    // program then opens, and the browser downloads.
    platform::InstallQtPrinting(false);

    // A file name typed in the browser reads the session's uploads, nothing else of the server's.
    const UploadFolder uploads;
    backend.SetUploadFolder(uploads.Path());
    // Downloads come from the client installation's exports and help, nothing else of the server's.
    backend.SetDownloadFolders({settings.installPath + "c_data", settings.installPath + "Profile",
                                settings.installPath + "Help"});
    platform::spreadsheet::LimitWorkbooksTo(uploads.Path().empty() ? "/nonexistent" : uploads.Path());

    helm::Shell shell(settings, options);
    if (user.empty() || company.empty() || password.empty()) {
        Answer(channel, false, "user, company and password are needed", false);
        return 1;
    }
    if (const auto refusal = shell.CheckNetworkLogin(user, company, password)) {
        Answer(channel, false, refusal->reason, refusal->wrongPassword);
        return 1;
    }
    // The shell and its jobs speak ANSI.
    const helm::ShellLogin login{platform::Utf8ToAnsi(user), platform::Utf8ToAnsi(company), ""};
    if (const auto refusal = shell.Login(login, password)) {
        Answer(channel, false, platform::AnsiToUtf8(*refusal), false);
        return 1;
    }
    Answer(channel, true, "", false);

    const helm::ShellLanguage language(helm::ConfiguredInterfaceCodePage());
    helm::MainWindow window(shell, language);
    window.Show();
    bool open = true;
    while (open && !window.Closed() && !platform::Application().Terminated()) {
        try {
            platform::Application().ProcessMessages();
        } catch (...) {
            platform::Application().HandleException(std::current_exception());
        }
        window.ReapJobs();
        if (window.Closed()) break;
        open = backend.RunOnce();
    }
    backend.Flush();
    channel.Send('J', R"({"t":"end"})");
    return 0;
}

}  // namespace web
