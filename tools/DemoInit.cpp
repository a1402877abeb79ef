#include "tools/DemoInit.h"

#include "framework/kernel/Revision.h"
#include "platform/core/Environment.h"
#include "platform/core/Exceptions.h"
#include "platform/core/FileIo.h"
#include "platform/core/Paths.h"
#include "server/demo/DemoData.h"
#include "server/demo/DemoShowcase.h"
#include "server/schema/StandardBackend.h"
#include "server/storage/Backend.h"
#include "tools/DemoNetwork.h"
#include "tools/LanguageTable.h"
#include "tools/QvTool.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace tools {
namespace {

namespace fs = std::filesystem;

// The databases live in the server's data folder under this name (MainDBName).
constexpr const char* kDataFolder = "Data";
constexpr const char* kJobFolder = "C_PKG";

struct Layout {
    std::string root;  // all folders end in '/'
    std::string client;
    std::string server;
    std::string data;
    std::string jobs;
};

Layout LayoutOf(const std::string& folder) {
    const std::string root =
        platform::IncludeTrailingPathDelimiter(fs::absolute(folder).lexically_normal().string());
    return {root, root + "client/", root + "server/", root + "server/" + kDataFolder + "/",
            root + "client/" + kJobFolder + "/"};
}

std::string RegistryFile(const Layout& layout) {
    return "[HKEY_LOCAL_MACHINE\\Software\\QVR\\Dirivo]\r\n"
           "ClientPath=" +
           layout.client +
           "\r\n"
           "ServerPath=" +
           layout.server + "\r\n";
}

// The interface language follows UICodePage alone (the language files of CHS, CHT or ENG): the file says
// so where it is chosen and carries no LangType, which the client keeps but chooses nothing by.
std::string ClientIni(const std::string& jobFolder) {
    return "[CodePage]\r\n"
           "; The interface: 936 Simplified Chinese, 950 Traditional Chinese, 437 English.\r\n"
           "UICodePage=936\r\nDBCodePage=936\r\n"
           "[Server Information]\r\n"
           "; 127.0.0.1: the server runs inside the shell. Any other address: appserverd, e.g.\r\n"
           "; ComputerName=localhost with ServerPort=" +
           std::to_string(kDemoServerPort) +
           " (several servers: srv1;srv2;).\r\n"
           "ComputerName=127.0.0.1\r\nServerPort=211\r\nSupportCallBack=0\r\n"
           "ServerCertificate=appserver.crt\r\n"
           "[WorkDLLPath]\r\nJobs=" +
           jobFolder + "\r\n";
}

std::string ServerIni() {
    return std::string(
               "[CodePage]\r\nUICodePage=936\r\nDBCodePage=936\r\n"
               "[DBE Setting]\r\nMainDBType=SQLITE\r\nMainDBName=") +
           kDataFolder + "\r\n" + DemoAppServerSection();
}

// The shell looks for job modules in the installation's C_PKG unless told of another folder (a
// build's, say); relative folders are taken from where the command runs.
std::string JobFolder(const DemoInitOptions& options, const Layout& layout) {
    if (options.jobFolder.empty()) return layout.jobs;
    return platform::IncludeTrailingPathDelimiter(
        fs::absolute(options.jobFolder).lexically_normal().string());
}

bool IsEmptyFolder(const std::string& folder) {
    std::error_code error;
    return fs::is_directory(folder, error) && fs::is_empty(folder, error);
}

// With --force the demo's databases start afresh; nothing else in the folder is touched.
void RemoveDemoDatabases(const Layout& layout) {
    for (const std::string& name : {std::string("_system.db"), std::string(server::kDemoDatabase) + ".db"})
        for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(layout.data + name + suffix);
}

bool WriteFile(const std::string& file, const std::string& bytes, std::ostream& err) {
    if (platform::WriteFileAtomically(file, bytes)) return true;
    err << "qvtool: cannot write " << file << ": " << std::strerror(errno) << "\n";
    return false;
}

// The modules of the first source that has any, copied into the installation's job folder; empty when
// no source has one. Each lands under another name first and is renamed into place, so that a shell
// still running an older copy keeps its mapping intact.
std::string CopyJobModules(const std::vector<std::string>& sources, const Layout& layout) {
    for (const std::string& source : sources) {
        std::error_code error;
        std::vector<fs::path> modules;
        for (const fs::directory_entry& entry : fs::directory_iterator(source, error))
            if (entry.is_regular_file() && entry.path().extension() == ".so") modules.push_back(entry.path());
        if (modules.empty()) continue;
        for (const fs::path& module : modules) {
            const fs::path target = layout.jobs + module.filename().string();
            fs::path partial = target;
            partial += ".part";
            fs::copy_file(module, partial, fs::copy_options::overwrite_existing);
            fs::rename(partial, target);
        }
        return source;
    }
    return "";
}

// The first source whose folder exists, copied to the client's MultiLanguage folder with the layers
// over it in order; the folder, or empty when none exists.
std::string CopyLanguageFiles(const std::vector<std::vector<std::string>>& sources, const Layout& layout) {
    for (const std::vector<std::string>& layers : sources) {
        if (layers.empty() || !fs::is_directory(layers.front())) continue;
        for (const std::string& layer : layers)
            if (fs::is_directory(layer))
                fs::copy(layer, layout.client + "MultiLanguage",
                         fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        return layers.front();
    }
    return "";
}

}  // namespace

std::optional<DemoInitOptions> ParseDemoInitArguments(const std::vector<std::string>& args) {
    const std::string programFolder = platform::ExtractFilePath(platform::HostExecutablePath());
    // A package carries its revision's files; the source tree those of the current revision and, for
    // the earlier one, the files in which it differs.
    const std::string sourceData = std::string(QVR_SOURCE_DIR) + "/data/";
    std::vector<std::string> sourceTree = {sourceData + framework::kLanguageFilesFolder};
    if (!framework::kCurrentRevision)
        sourceTree.push_back(sourceData + framework::kRevisionLanguageFilesFolder);
    DemoInitOptions options{"",
                            false,
                            {{programFolder + "data/MultiLanguage"}, sourceTree},
                            "",
                            {programFolder + "C_PKG", QVR_BUILD_JOB_DIR}};
    for (size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--force") {
            options.force = true;
        } else if (args[i] == "--showcase") {
            options.showcase = true;
        } else if (args[i] == "--jobs" && i + 1 < args.size() && !args[i + 1].empty() &&
                   options.jobFolder.empty()) {
            options.jobFolder = args[++i];
        } else if (options.folder.empty() && !args[i].empty() && !args[i].starts_with("--")) {
            options.folder = args[i];
        } else {
            return std::nullopt;
        }
    }
    if (options.folder.empty()) return std::nullopt;
    return options;
}

int InitDemo(const DemoInitOptions& options, std::ostream& out, std::ostream& err) {
    if (fs::exists(options.folder) && !IsEmptyFolder(options.folder) && !options.force) {
        err << "qvtool: " << options.folder << " exists and is not empty; use --force to write into it\n";
        return kFailed;
    }
    const Layout layout = LayoutOf(options.folder);
    try {
        // The server folder holds the TLS key and the databases: the server's account alone enters it.
        for (const std::string& folder : {layout.client, layout.jobs, layout.server, layout.data}) {
            const bool serverSide = folder.starts_with(layout.server);
            if (!(serverSide ? platform::ForcePrivateDirectories(folder)
                             : platform::ForceDirectories(folder))) {
                err << "qvtool: cannot create " << folder << ": " << std::strerror(errno) << "\n";
                return kFailed;
            }
        }
        if (!WriteFile(layout.root + "registry.ini", RegistryFile(layout), err) ||
            !WriteFile(layout.client + "DirivoC.ini", ClientIni(JobFolder(options, layout)), err) ||
            !WriteFile(layout.server + "DirivoS.ini", ServerIni(), err) ||
            !WriteFile(layout.client + "Language", GenerateLanguageTable(), err))
            return kFailed;
        if (options.force) RemoveDemoDatabases(layout);
        if (!WriteDemoCertificate(layout.server, layout.client, err)) return kFailed;
        const auto backend = server::OpenSqliteBackend(layout.data);
        server::SeedDemoData(*backend);
        if (options.showcase) server::SeedDemoShowcase(*backend);
        const auto passwords = GiveDemoPasswords(*backend, layout.root + "passwords/");
        const std::string modules =
            options.jobFolder.empty() ? CopyJobModules(options.moduleSources, layout) : "";
        const std::string languages = CopyLanguageFiles(options.languageSources, layout);

        out << "Demo installation created in " << layout.root << "\n"
            << "  company " << server::kDemoCompany << " (database " << server::kDemoDatabase << "), users "
            << server::kDemoAdministrator << ", " << server::kDemoViewer << ", " << server::kDemoClerk << ", "
            << server::kDemoAgent << "\n"
            << "  job modules from " << JobFolder(options, layout)
            << (!options.jobFolder.empty() ? ""
                : modules.empty() ? " (none found: build the job PTCI08C and copy it there, or use --jobs)"
                                  : " (copied from " + modules + ")")
            << "\n"
            << "  language files: "
            << (languages.empty() ? "none found, skipped" : "copied from " + languages) << "\n"
            << "  passwords for appserverd (kept in " << layout.root << "passwords/):";
        for (const auto& [user, password] : passwords) out << " " << user << " " << password;
        out << "\n"
            << "To use it:\n  export QVR_REGISTRY=" << layout.root << "registry.ini\n";
        return kOk;
    } catch (const platform::Exception& failure) {
        err << "qvtool: " << failure.Message() << "\n";
    } catch (const fs::filesystem_error& failure) {
        err << "qvtool: " << failure.what() << "\n";
    }
    return kFailed;
}

}  // namespace tools
