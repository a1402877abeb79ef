#pragma once
// "demo-init": a complete demo installation in a folder, ready for helm and qvtool: the registry
// file naming the client and server folders, DirivoC.ini (in-process server at 127.0.0.1, the job
// module folder), DirivoS.ini (SQLite databases in the server's Data folder), the "Language" code
// table, the databases with the demo company, users and data, the job modules of the build qvtool
// belongs to and the language files of the source tree when there are any.

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace tools {

struct DemoInitOptions {
    std::string folder;
    /// Write into a folder that is not empty, replacing the demo's own files.
    bool force = false;
    /// Where the language files (CHS, CHT, ENG) may be: each a folder and the folders whose files are
    /// laid over its own (the earlier revision's differences); the first whose folder exists is copied.
    std::vector<std::vector<std::string>> languageSources;
    /// The job module folder written to DirivoC.ini; empty: the installation's own client/C_PKG.
    std::string jobFolder = {};
    /// Folders that may hold built job modules; without `jobFolder` the modules (*.so) of the first
    /// that has any are copied into the installation's own job folder.
    std::vector<std::string> moduleSources = {};
    /// Also set up the administrator's customisations the demo shows (server/demo/DemoShowcase.h).
    bool showcase = false;
};

/// The options of "demo-init DIR [--force] [--jobs FOLDER]" (`args` with the verb first), looking for
/// job modules and language files beside the qvtool program, then in the build and the source tree it
/// comes from; nullopt when the arguments are not these.
std::optional<DemoInitOptions> ParseDemoInitArguments(const std::vector<std::string>& args);

/// Creates the installation; prints where it is and the QVR_REGISTRY setting that selects it.
int InitDemo(const DemoInitOptions& options, std::ostream& out, std::ostream& err);

}  // namespace tools
