/*
 * Reads and trims the record history that a server keeps for its companies. RunHistory checks the
 * subcommand, ReadArguments separates --company and --before from the other words, and the
 * configured backend's system database is opened once and passed to Show or Purge. Show resolves a
 * program to its table through PROGRAMS, requires that table to keep history and the key to fill
 * its primary key, then prints the entries of each selected company. Purge finds a cutoff for each
 * company, from --before or from the company's history-days parameter, and keeps going after one
 * company fails. CompaniesOf, shared by both, picks the named company or all of them.
 */
#include "tools/HistoryVerb.h"

#include "platform/core/AnsiString.h"
#include "platform/core/DateTime.h"
#include "platform/core/Exceptions.h"
#include "server/schema/CompanySchema.h"
#include "server/schema/StandardBackend.h"
#include "server/services/RecordHistory.h"
#include "server/services/SystemParameters.h"
#include "server/storage/Backend.h"
#include "server/storage/Database.h"
#include "server/storage/Query.h"
#include "server/storage/ServerConfig.h"
#include "server/storage/TableDef.h"
#include "server/storage/Utf8Text.h"
#include "tools/QvTool.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <limits>
#include <optional>

namespace tools {
namespace {

constexpr const char* kUsage =
    "usage: qvtool history show PROGRAM KEY... [--company COMPANY]\n"
    "       qvtool history purge [--before DATE] [--company COMPANY]\n";

struct Company {
    std::string id;
    std::string database;
};

// words holds, in order, every argument after the subcommand that is neither an option nor an
// option's value.
struct Arguments {
    std::vector<std::string> words;
    std::optional<std::string> company;
    std::optional<std::string> before;
};

// The words of the command and its options; nullopt (told on `err`) for an option without its value
// or one given twice.
std::optional<Arguments> ReadArguments(const std::vector<std::string>& args, std::ostream& err) {
    Arguments read;
    // Index 2 skips "history" and the subcommand, which RunHistory has already checked.
    for (size_t i = 2; i < args.size(); ++i) {
        std::optional<std::string>* option = args[i] == "--company"  ? &read.company
                                             : args[i] == "--before" ? &read.before
                                                                     : nullptr;
        if (!option) {
            read.words.push_back(args[i]);
            continue;
        }
        // An option given as the last argument, or given twice, is refused. The next argument is
        // taken as the value even when it starts with "--", so "--company --before" names a
        // company called "--before".
        if (i + 1 == args.size() || option->has_value()) {
            err << "qvtool: " << args[i] << " takes one value, once\n" << kUsage;
            return std::nullopt;
        }
        *option = args[++i];
    }
    return read;
}

// The companies the command works on: the one named (in any letter case), else every one.
std::vector<Company> CompaniesOf(server::Database& system, const std::optional<std::string>& named) {
    std::vector<Company> companies;
    // With no name, both parameters are empty, so ? = '' holds for every row and all companies
    // come back, ordered by id.
    for (const server::Row& row : server::QueryRows(
             system,
             "SELECT COMPANY_ID, DB_NAME FROM COMPANIES WHERE ? = '' OR UPPER(COMPANY_ID) = UPPER(?) "
             "ORDER BY COMPANY_ID",
             {server::WideTextOf(named.value_or("")), server::WideTextOf(named.value_or(""))}))
        companies.push_back({server::Utf8Of(row[0]), server::Utf8Of(row[1])});
    // Only a given name that matches nothing throws; without a name, an empty COMPANIES table
    // yields an empty list.
    if (named && companies.empty())
        throw platform::Exception("the installation has no company \"" + *named + "\"");
    return companies;
}

// A local date, YYYY-MM-DD or YYYYMMDD, as the UTC moment its midnight is.
std::optional<std::string> LocalMidnightInUtc(const std::string& text) {
    std::string digits;
    // Every hyphen is dropped, so "2024-05-01" and "20240501" both become 20240501.
    for (const char c : text)
        if (c != '-') digits += c;
    int year = 0, month = 0, day = 0;
    platform::TDateTime date = 0;
    // The eight digits split as 4, 2 and 2; TryEncodeDate then refuses dates such as month 13 or
    // 30 February.
    if (digits.size() != 8 || digits.find_first_not_of("0123456789") != std::string::npos ||
        std::sscanf(digits.c_str(), "%4d%2d%2d", &year, &month, &day) != 3 ||
        !platform::TryEncodeDate(year, month, day, date))
        return std::nullopt;
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    // A value of -1 lets mktime decide whether daylight saving applies at that local midnight.
    local.tm_isdst = -1;
    const std::time_t moment = std::mktime(&local);
    std::tm utc{};
    gmtime_r(&moment, &utc);
    char stamp[64];
    // At UTC+8, 2024-05-01 becomes 20240430160000000: fourteen digits of UTC time followed by 000.
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d%02d%02d%02d000", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec);
    return stamp;
}

// "2024-05-01 12:34:56 UTC" of a compact UTC date-time.
std::string ShownTime(const std::string& compact) {
    // Only the first 14 characters are shown; a shorter value is printed as it is.
    if (compact.size() < 14) return compact;
    return compact.substr(0, 4) + "-" + compact.substr(4, 2) + "-" + compact.substr(6, 2) + " " +
           compact.substr(8, 2) + ":" + compact.substr(10, 2) + ":" + compact.substr(12, 2) + " UTC";
}

std::string Writer(const server::HistoryEntry& entry) {
    // A change from outside the server names its source only when one is recorded.
    if (entry.outside)
        return "outside the server" + (entry.outside->empty() ? std::string() : " (" + *entry.outside + ")");
    if (entry.userId.empty()) return "by " + entry.programId;
    return "by " + entry.userId + " with " + entry.programId;
}

std::string Value(const std::optional<std::string>& value) {
    // (none) keeps an absent value apart from an empty one, which prints as two quotes.
    return value ? "\"" + *value + "\"" : std::string("(none)");
}

int Show(server::Backend& backend, server::Database& system, const Arguments& arguments, std::ostream& out,
         std::ostream& err) {
    // At least a program and one key value are needed; --before belongs to purge and is refused
    // here.
    if (arguments.words.size() < 2 || arguments.before) {
        err << "qvtool: history show takes a program and its record's key values\n" << kUsage;
        return kBadArguments;
    }
    const std::string& program = arguments.words[0];
    const auto table =
        server::QueryValue(system, "SELECT M11_TABLE FROM PROGRAMS WHERE UPPER(PROGRAM_ID) = UPPER(?)",
                           {server::WideTextOf(program)});
    if (!table) {
        err << "qvtool: the installation has no program \"" << program << "\"\n";
        return kFailed;
    }
    const server::TableDef* kept = server::FindTable(server::CompanyTables(), server::Utf8Of(*table));
    // The program's table must be a known company table and one of those whose changes are
    // recorded.
    if (!kept || std::ranges::find(server::HistoryCompanyTables(), kept->name) ==
                     server::HistoryCompanyTables().end()) {
        err << "qvtool: program " << program << " keeps no record history\n";
        return kFailed;
    }
    const std::vector<std::string> key(arguments.words.begin() + 1, arguments.words.end());
    // Key values are matched to the primary key columns by position, so the two counts must be the
    // same; the message lists the columns in order.
    if (key.size() != kept->primaryKey.size()) {
        std::string columns;
        for (const std::string& column : kept->primaryKey) columns += " " + column;
        err << "qvtool: a record of " << kept->name << " is named by its key values:" << columns << "\n";
        return kBadArguments;
    }
    for (const Company& company : CompaniesOf(system, arguments.company)) {
        // Each company is read from its own database, with the same table and key.
        const auto entries = server::ReadRecordHistory(*backend.OpenCompany(company.database), kept->name,
                                                       key, std::numeric_limits<int32_t>::max());
        out << "company " << company.id << ": " << entries.size() << " entr"
            << (entries.size() == 1 ? "y" : "ies") << "\n";
        for (const server::HistoryEntry& entry : entries) {
            // Any action other than 'I' or 'D' is shown as a change.
            const char* action = entry.action == 'I' ? "added" : entry.action == 'D' ? "deleted" : "changed";
            out << "  " << ShownTime(entry.changed) << "  " << action << " " << Writer(entry) << "\n";
            for (const server::HistoryField& field : entry.fields)
                out << "    " << field.name << ": " << Value(field.oldValue) << " -> "
                    << Value(field.newValue) << "\n";
        }
    }
    return kOk;
}

int Purge(server::Backend& backend, server::Database& system, const Arguments& arguments, std::ostream& out,
          std::ostream& err) {
    if (!arguments.words.empty()) {
        err << "qvtool: history purge takes no words but its options\n" << kUsage;
        return kBadArguments;
    }
    std::optional<std::string> before;
    if (arguments.before) {
        before = LocalMidnightInUtc(*arguments.before);
        if (!before) {
            err << "qvtool: \"" << *arguments.before << "\" is no date (YYYY-MM-DD)\n" << kUsage;
            return kBadArguments;
        }
    }
    int status = kOk;
    for (const Company& company : CompaniesOf(system, arguments.company)) {
        try {
            // --before overrides each company's own parameter. Without it, a company whose
            // parameter is unset gets no cutoff and keeps everything.
            const std::optional<std::string> cutoff =
                before ? before
                       : server::HistoryCutoff(
                             server::SystemParameter(system, company.id, server::kHistoryDaysParameter));
            if (!cutoff) {
                out << "company " << company.id << ": keeps its whole history ("
                    << server::kHistoryDaysParameter << " is not set)\n";
                continue;
            }
            // The line is flushed so the company's name shows before a purge that may take a
            // while.
            out << "company " << company.id << ": removing the entries before " << ShownTime(*cutoff)
                << " ..." << std::flush;
            const int64_t removed = server::PurgeHistory(*backend.OpenCompany(company.database), *cutoff);
            out << " " << removed << " removed\n";
        } catch (const platform::Exception& failure) {
            err << "qvtool: company " << company.id << ": " << failure.Message() << "\n";
            status = kFailed;
        }
    }
    return status;
}

}  // namespace

int RunHistory(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.size() < 2 || (args[1] != "show" && args[1] != "purge")) {
        err << "qvtool: history takes show or purge\n" << kUsage;
        return kBadArguments;
    }
    const std::optional<Arguments> arguments = ReadArguments(args, err);
    if (!arguments) return kBadArguments;
    try {
        // From here on, exceptions such as an unknown --company thrown by CompaniesOf end in
        // kFailed.
        const auto backend = server::OpenConfiguredBackend(server::LoadServerConfig());
        const auto system = backend->OpenSystem();
        return args[1] == "show" ? Show(*backend, *system, *arguments, out, err)
                                 : Purge(*backend, *system, *arguments, out, err);
    } catch (const platform::Exception& failure) {
        err << "qvtool: " << failure.Message() << "\n";
    }
    return kFailed;
}

}  // namespace tools
