/*
 * Runs the helm program: it parses the command line, loads the client settings, and chooses
 * between a script run and an on-screen run, each of which answers the exit status. Both runs
 * install a platform backend before constructing the Shell and keep a BackendReset alive until
 * they return. Both then call Begin to set the password, start the server and log in. The script
 * run reads and parses the whole script before any folder, window or server is created.
 */
#include "host/helm/Helm.h"

#include "host/helm/CommandLine.h"
#include "host/helm/ErrorReport.h"
#include "host/helm/InProcessServer.h"
#include "host/helm/LoginWindow.h"
#include "host/helm/MainWindow.h"
#include "host/helm/RemoteServer.h"
#include "host/helm/Shell.h"
#include "host/helm/script/ScriptBackend.h"
#include "host/helm/script/ScriptDriver.h"
#include "host/helm/script/ScriptError.h"
#include "host/helm/script/ScriptParser.h"
#include "host/helm/services/ClientCodePage.h"
#include "host/helm/services/ShellLanguage.h"
#include "platform/core/CodePage.h"
#include "platform/core/Paths.h"
#include "platform/core/Registry.h"
#include "platform/qt/QtBackend.h"
#include "platform/qt/QtHost.h"
#include "platform/qt/QtPrinting.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/BackendReset.h"
#include "platform/vcl/HeadlessBackend.h"
#include "platform/vcl/Printing.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>

namespace helm {
namespace {

// Exit statuses: 0 done, 1 a failure once settings were read, 2 a usage or script problem, 3 no
// usable display for windows.
constexpr int kDone = 0;
constexpr int kFailed = 1;
constexpr int kUsage = 2;
constexpr int kNoDisplay = 3;

// The environment variable scripts give appserverd's password in.
constexpr const char* kPasswordVariable = "QVR_PASSWORD";

/// Starts the server and logs in as the command line says; false when that failed (reported).
bool Begin(Shell& shell, const CommandLine& line) {
    // The password file takes precedence over the environment variable. An unreadable file ends
    // the run instead of falling back to the variable.
    if (!line.passwordFile.empty()) {
        const auto password = ReadPasswordFile(line.passwordFile);
        if (!password) {
            ReportError("login", "The password file " + line.passwordFile + " cannot be read.");
            return false;
        }
        shell.SetDefaultPassword(*password);
    } else if (const char* password = std::getenv(kPasswordVariable)) {
        shell.SetDefaultPassword(password);
    }
    try {
        // Only EServerUnreachable becomes a report here; other exceptions from StartServer pass to
        // the caller.
        shell.StartServer();
    } catch (const EServerUnreachable& error) {
        ReportError("server", error.Message());
        return false;
    }
    // Without --user nothing more happens here; the on-screen run then asks through the login
    // window.
    if (!line.HasLogin()) return true;
    // The command line is UTF-8; the shell and its jobs speak ANSI.
    const ShellLogin login{platform::Utf8ToAnsi(line.user), platform::Utf8ToAnsi(line.company),
                           platform::Utf8ToAnsi(line.database)};
    if (const auto refusal = shell.Login(login)) {
        ReportError("login", *refusal);
        return false;
    }
    return true;
}

int RunScript(const CommandLine& line, const ClientSettings& settings, const ManagerOptions& options,
              int& argc, char** argv) {
    // The file is read in binary so the parser receives its bytes unchanged, line endings
    // included.
    std::ifstream file(line.script, std::ios::binary);
    if (!file) {
        std::cerr << "helm: cannot read the script " << line.script << std::endl;
        return kUsage;
    }
    std::stringstream text;
    text << file.rdbuf();
    std::vector<script::Command> commands;
    try {
        commands = script::ParseScript(text.str());
    } catch (const script::ScriptError& error) {
        // Parse errors go to stdout with an ERROR prefix, the same stream the driver writes to,
        // and count as usage errors.
        std::cout << "ERROR " << error.what() << std::endl;
        return kUsage;
    }
    if (!line.screenshots.empty() && !platform::ForceDirectories(line.screenshots)) {
        std::cerr << "helm: cannot create the screenshot folder " << line.screenshots << std::endl;
        return kUsage;
    }

    // The Qt application exists only for --gui. Because it is declared first, it is destroyed
    // after the shell and driver created later in this function.
    std::optional<platform::QtApplication> qt;
    auto owned = std::make_unique<script::ScriptBackend>();
    script::ScriptBackend& backend = *owned;
    // InstallQtBackend must run before SetBackend, because whatever SetBackend hands back here
    // becomes the script backend's view.
    if (line.gui) {
        // Nobody needs to watch a script: it runs the same on a screen of its own.
        if (const std::string problem = platform::DisplayProblem(); !problem.empty()) {
            std::cerr << "helm: " << problem << "; the script runs offscreen" << std::endl;
            // Setting QT_QPA_PLATFORM before the Qt application is constructed makes Qt use its
            // offscreen platform for this run.
            setenv("QT_QPA_PLATFORM", "offscreen", 1);
        }
        qt.emplace(argc, argv);
        platform::InstallQtBackend();
        // The script answers the dialogs; the Qt backend only shows the forms.
        backend.SetView(platform::Application().SetBackend(std::move(owned)));
    } else {
        platform::Application().SetBackend(std::move(owned));
    }
    // Declared before the Shell and the driver, so those are destroyed before it.
    const platform::BackendReset reset;
    // A script cannot work a preview window or a printer: what it prints goes to PDF files.
    platform::InstallQtPrinting(false);
    // The Shell is built only after the backend and printing are installed.
    Shell shell(settings, options);
    if (!Begin(shell, line)) return kFailed;
    script::ScriptDriver driver(
        shell, backend, std::cout,
        {line.screenshots, std::filesystem::path(line.script).parent_path().string()});
    return driver.Run(std::move(commands));
}

int RunOnScreen(const CommandLine& line, const ClientSettings& settings, const ManagerOptions& options,
                int& argc, char** argv) {
    // Without --gui, DISPLAY or WAYLAND_DISPLAY must be set. With --gui the check is left to
    // DisplayProblem below.
    if (!line.gui && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        std::cerr << "helm: no display; give --gui, or run a script with --script FILE" << std::endl;
        return kUsage;
    }
    if (const std::string problem = platform::DisplayProblem(); !problem.empty()) {
        std::cerr
            << "helm: cannot show windows: " << problem
            << ".\nLog in with a display (ssh -X, for one), or drive the job by a script: helm --script FILE"
            << std::endl;
        return kNoDisplay;
    }
    platform::QtApplication qt(argc, argv);
    platform::InstallQtBackend();
    const platform::BackendReset reset;
    platform::InstallQtPrinting(true);
    Shell shell(settings, options);
    if (!Begin(shell, line)) return kFailed;

    if (!line.program.empty()) {
        int32_t code = 0;
        // A null job, or a form that cannot be shown, ends with status 1. Otherwise the Qt loop
        // runs until the job reports it is finished.
        std::unique_ptr<Job> job = shell.OpenJob(platform::Utf8ToAnsi(line.program), code);
        if (!job || !job->ShowModeless()) return kFailed;
        qt.RunUntil([&] { return job->Finished(); });
        return kDone;
    }
    const ShellLanguage language(ConfiguredInterfaceCodePage());
    // A login from the command line skips the window. When LogInByWindow answers false, the run
    // ends with status 0 and no main window.
    if (!shell.LoggedIn() && !LogInByWindow(shell, language)) return kDone;
    MainWindow window(shell, language);
    window.Show();
    // Each turn of the loop reaps finished jobs before asking whether the main window is closed.
    qt.RunUntil([&] {
        window.ReapJobs();
        return window.Closed();
    });
    return kDone;
}

}  // namespace

int RunHelm(int& argc, char** argv) {
    // argv[0] is skipped. A parse error prints the reason and the usage text and gives status 2.
    const ParsedCommandLine parsed = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.error.empty()) {
        std::cerr << "helm: " << parsed.error << "\n" << Usage();
        return kUsage;
    }
    const CommandLine& line = parsed.line;
    const ClientSettings settings = LoadClientSettings();
    // An empty installPath means LoadClientSettings found no client ini.
    if (settings.installPath.empty()) {
        std::cerr << "helm: no client installation: the registry " << platform::RegistryFileName()
                  << " names no ClientPath" << std::endl;
        return kFailed;
    }
    ManagerOptions options;
    if (line.dependencyVersion) options.dependencyVersion = *line.dependencyVersion;
    // installPath ends in '/', so this is the Help folder inside the installation.
    options.helpFolder = settings.installPath + "Help/";
    // Any --script selects the script run, whether or not --gui was given.
    return line.script.empty() ? RunOnScreen(line, settings, options, argc, argv)
                               : RunScript(line, settings, options, argc, argv);
}

}  // namespace helm
