/*
 * Dispatches qvtool's command line: RunQvTool looks at the first argument, the verb, and hands the
 * rest to the verb's function in the tools namespace. The config, sa, lang-table and convert verbs
 * have their argument shapes checked here and get decoded arguments. Demo-init's arguments are
 * parsed by ParseDemoInitArguments. Every other known verb receives the whole argument vector,
 * verb first, and checks it itself. Each function returns the process status, with kBadArguments
 * for usage errors.
 */
#include "tools/QvTool.h"

#include "tools/ConfigDump.h"
#include "tools/CreateDatabaseVerb.h"
#include "tools/DemoInit.h"
#include "tools/HistoryVerb.h"
#include "tools/LanguageVerbs.h"
#include "tools/ImportVerb.h"
#include "tools/LayoutVerb.h"
#include "tools/PasswordVerbs.h"
#include "tools/PermissionVerb.h"
#include "tools/ServerInitVerb.h"
#include "tools/SystemParameterVerb.h"
#include "tools/UserVerb.h"

#include <iostream>

namespace tools {

namespace {

// Kept in step with the dispatch below by hand; each verb's own usage text, such as layout's, is
// separate.
constexpr const char* kUsage =
    "usage: qvtool config client|server     print the loaded configuration\n"
    "       qvtool sa encode TEXT           the stored form of a database password\n"
    "       qvtool sa decode HEX            the plain text of a stored password\n"
    "       qvtool lang-table --out FILE    generate a complete GB/BIG5 \"Language\" code table\n"
    "       qvtool convert gb2big5|big52gb IN OUT\n"
    "                                       convert a text file with the installation's code table\n"
    "       qvtool demo-init DIR [--force] [--jobs FOLDER] [--showcase]\n"
    "                                       create a demo installation in DIR (job modules in FOLDER;\n"
    "                                       with the showcase of user-defined fields and a layout)\n"
    "       qvtool sysparam COMPANY NAME [VALUE]\n"
    "                                       show or set a company's system parameter\n"
    "       qvtool permission USER PROGRAM [POWER_DATA [EX_POWER]]\n"
    "                                       show or set a user's rights for a program\n"
    "       qvtool create-db NAME | --system\n"
    "                                       create an empty company database, or the system database\n"
    "       qvtool user add USER --group GROUP [--name NAME] --company COMPANY... [--password-file FILE]\n"
    "       qvtool user passwd USER [--password-file FILE] | disable USER | enable USER\n"
    "                                       the users who log in to appserverd (password: FILE or stdin;\n"
    "                                       a new USER is letters, digits, '_' and '-')\n"
    "       qvtool server init [--demo [--showcase]]\n"
    "                                       create the configured engine's system database (PostgreSQL:\n"
    "                                       its schemas), with --demo the demo company and passwords\n"
    "                                       (and the showcase, as demo-init)\n"
    "       qvtool layout show|remove COMPANY PROGRAM | check FILE [PROGRAM] | store COMPANY PROGRAM FILE\n"
    "                                       a company's form layout of a program (checked against the\n"
    "                                       program's window before it is stored)\n"
    "       qvtool import PROGRAM FILE --company C --user U [--mode add|change|both] [--dry-run] ...\n"
    "                                       a spreadsheet into a program's table, with its report\n"
    "       qvtool history show PROGRAM KEY... [--company COMPANY]\n"
    "                                       the history of a program's record (its key values), newest "
    "first\n"
    "       qvtool history purge [--before DATE] [--company COMPANY]\n"
    "                                       remove the history before a date, or older than each company's\n"
    "                                       system parameter HISTORY_DAYS\n";

// Always returns kBadArguments, so callers can return it directly; an empty problem prints only
// the usage.
int Usage(std::ostream& err, const std::string& problem) {
    if (!problem.empty()) err << "qvtool: " << problem << "\n";
    err << kUsage;
    return kBadArguments;
}

}  // namespace

int RunQvTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    // Help goes to out but still returns kBadArguments; no arguments at all print the usage to
    // err.
    if (args.empty() || args[0] == "--help" || args[0] == "-h") return Usage(args.empty() ? err : out, "");
    const std::string& verb = args[0];
    if (verb == "config") {
        // Exactly "config client" or "config server"; anything more or anything else is a usage
        // error.
        if (args.size() != 2 || (args[1] != "client" && args[1] != "server"))
            return Usage(err, "config takes one argument: client or server");
        return DumpConfig(args[1] == "client" ? ConfigSide::Client : ConfigSide::Server, out, err);
    }
    if (verb == "sa") {
        if (args.size() != 3 || (args[1] != "encode" && args[1] != "decode"))
            return Usage(err, "sa takes two arguments: encode TEXT or decode HEX");
        return args[1] == "encode" ? EncodePassword(args[2], out, err) : DecodePassword(args[2], out, err);
    }
    if (verb == "lang-table") {
        // The option must be spelled "--out" and come first; an empty file name is refused here
        // rather than left to the write.
        if (args.size() != 3 || args[1] != "--out" || args[2].empty())
            return Usage(err, "lang-table takes one option: --out FILE");
        return WriteLanguageTable(args[2], out, err);
    }
    if (verb == "convert") {
        // Both file names must be non-empty; the direction word decides which table conversion
        // ConvertTextFile uses.
        if (args.size() != 4 || (args[1] != "gb2big5" && args[1] != "big52gb") || args[2].empty() ||
            args[3].empty())
            return Usage(err, "convert takes three arguments: gb2big5 or big52gb, then IN and OUT files");
        const auto direction = args[1] == "gb2big5" ? TextDirection::GBToBig5 : TextDirection::Big5ToGB;
        return ConvertTextFile(direction, args[2], args[3], err);
    }
    if (verb == "demo-init") {
        // Nullopt covers any argument the parser does not accept, and the single message below
        // stands for all of them.
        const auto options = ParseDemoInitArguments(args);
        if (!options)
            return Usage(err, "demo-init takes a folder, --force, --jobs FOLDER and --showcase at most");
        return InitDemo(*options, out, err);
    }
    // These verbs print their own usage text, so bad arguments are reported there and not with
    // this usage.
    if (verb == "sysparam") return RunSystemParameter(args, out, err);
    if (verb == "permission") return RunPermission(args, out, err);
    if (verb == "create-db") return RunCreateDatabase(args, out, err);
    // The user verb alone gets std::cin, from which it reads a password when no --password-file is
    // given.
    if (verb == "user") return RunUser(args, std::cin, out, err);
    if (verb == "server") return RunServerInit(args, out, err);
    if (verb == "layout") return RunLayout(args, out, err);
    if (verb == "import") return RunImport(args, out, err);
    if (verb == "history") return RunHistory(args, out, err);
    // Any verb not matched above, including a misspelling, prints the full usage with status
    // kBadArguments.
    return Usage(err, "unknown command '" + verb + "'");
}

}  // namespace tools
