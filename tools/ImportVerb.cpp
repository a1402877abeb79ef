/*
 * Runs a program's spreadsheet import without a window, through the client shell. RunImport checks
 * the arguments and converts the names to the process code page. It then starts the server, logs
 * in, opens the program's job, sets the job to the import run mode with the options packed in a
 * variant array, and runs it. The job's answer holds an exit status at index 0 and report lines at
 * index 1; the lines are printed in UTF-8 and the status becomes the command's. Every usage error,
 * refusal, failure or exception returns 2.
 */
#include "tools/ImportVerb.h"

#include "framework/kernel/LibStrs.h"
#include "host/helm/ClientSettings.h"
#include "host/helm/Shell.h"
#include "host/helm/services/ClientCodePage.h"
#include "platform/core/CodePage.h"
#include "platform/core/Variant.h"

#include <cstdlib>
#include <map>
#include <optional>

namespace tools {
namespace {

constexpr const char* kUsage =
    "usage: qvtool import PROGRAM FILE --company COMPANY --user USER [--db DATABASE]\n"
    "                     [--mode add|change|both] [--dry-run] [--sheet N] [--encoding utf8|gb|big5]\n"
    "                     [--report REFUSED.xlsx]\n";

/// The shell's mode of an import without a window.
constexpr int32_t kImportMode = 14;

int Usage(std::ostream& err, const std::string& why) {
    err << "qvtool import: " << why << "\n" << kUsage;
    return 2;
}

}  // namespace

int RunImport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::vector<std::string> positional;
    std::map<std::string, std::string> options;
    bool dryRun = false;
    // Any argument starting with -- except --dry-run takes the next argument as its value,
    // whatever that is; if an option is given twice, the later value wins.
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--dry-run") {
            dryRun = true;
        } else if (arg.starts_with("--")) {
            if (i + 1 >= args.size()) return Usage(err, arg + " needs a value");
            options[arg] = args[++i];
        } else {
            positional.push_back(arg);
        }
    }
    // Unknown names are caught only after the loop, so their values have already been consumed.
    for (const auto& [name, value] : options)
        if (name != "--company" && name != "--user" && name != "--db" && name != "--mode" && name != "--sheet" &&
            name != "--encoding" && name != "--report")
            return Usage(err, "unknown option " + name);
    if (positional.size() != 2) return Usage(err, "takes a program and a file");
    if (!options.contains("--company") || !options.contains("--user")) return Usage(err, "needs --company and --user");
    const std::string mode = options.contains("--mode") ? options["--mode"] : "both";
    if (mode != "add" && mode != "change" && mode != "both") return Usage(err, "--mode is add, change or both");
    // operator[] stores an empty string for an option that was not given, so an empty encoding,
    // database or report means none was named.
    const std::string encoding = options["--encoding"];
    if (!encoding.empty() && encoding != "utf8" && encoding != "gb" && encoding != "big5")
        return Usage(err, "--encoding is utf8, gb or big5");
    int sheet = 0;
    if (options.contains("--sheet")) {
        char* end = nullptr;
        // The sheet counts from 1 on the command line and is zero-based afterwards: "2" gives 1,
        // while "0", "" and "2x" are refused.
        sheet = static_cast<int>(std::strtol(options["--sheet"].c_str(), &end, 10)) - 1;
        if (*end != '\0' || sheet < 0) return Usage(err, "--sheet counts from 1");
    }
    const std::string& program = positional[0];
    // The file goes to the job in the process code page, as every text of a job; a path that code
    // page cannot carry would not name the file any more.
    const std::string file = platform::Utf8ToAnsi(positional[1]);
    if (platform::AnsiToUtf8(file) != positional[1])
        return Usage(err, "the file's name has characters the code page cannot carry: " + positional[1]);

    try {
        helm::Shell shell(helm::LoadClientSettings(), helm::ManagerOptions{});
        // A password in QVR_PASSWORD is handed to the shell before the server starts and the login
        // runs.
        if (const char* password = std::getenv("QVR_PASSWORD")) shell.SetDefaultPassword(password);
        shell.StartServer();
        const helm::ShellLogin login{platform::Utf8ToAnsi(options["--user"]), platform::Utf8ToAnsi(options["--company"]),
                                     platform::Utf8ToAnsi(options["--db"])};
        if (const std::optional<std::string> refusal = shell.Login(login)) {
            err << "qvtool import: " << *refusal << "\n";
            return 2;
        }
        int32_t code = 0;
        std::unique_ptr<helm::Job> job = shell.OpenJob(program, code);
        if (!job) {
            err << "qvtool import: program " << program << " could not start (" << code << ")\n";
            return 2;
        }
        // The job reads these by position: file, mode, dry run, zero-based sheet as text, encoding
        // and report path.
        const platform::Variant param = platform::Variant::ArrayOf(
            {platform::Variant(file), platform::Variant(mode), platform::Variant(dryRun),
             platform::Variant(std::to_string(sheet)), platform::Variant(encoding),
             platform::Variant(platform::Utf8ToAnsi(options["--report"]))});
        if (!job->SetRunMode(kImportMode, 0xFFFF, param) || !job->RunModal()) {
            err << "qvtool import: program " << program << " failed; see the error above\n";
            return 2;
        }
        const platform::Variant answer = job->ResultValue();
        // The answer must reach index 1, where the report lines are.
        if (!answer.IsArray() || answer.HighBound() < 1) {
            err << "qvtool import: program " << program << " has no spreadsheet import\n";
            return 2;
        }
        // The report is in the interface's language and code page.
        const unsigned codePage = framework::ScreenCodePage(std::to_string(helm::ConfiguredInterfaceCodePage()));
        const platform::Variant& lines = answer[1];
        for (int i = lines.LowBound(); i <= lines.HighBound(); ++i)
            out << platform::WideToUtf8(framework::CodePageToWide(lines[i].ToStr(), codePage)) << "\n";
        // The job's own status at index 0 becomes the exit code.
        return answer[0].AsInteger();
    } catch (const std::exception& error) {
        err << "qvtool import: " << error.what() << "\n";
        return 2;
    }
}

}  // namespace tools
