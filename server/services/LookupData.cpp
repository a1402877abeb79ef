/*
 * Builds and runs the lookup-window query for the few master tables listed in kLookups. The
 * client's table name is resolved through CompanyTable. Its schema name selects the code, name and
 * optional kind columns. The filter becomes an escaped, upper-cased LIKE pattern matched against
 * both code and name. The window number narrows classifications by kind. Rows come back ordered
 * and capped at kLookupRowLimit.
 */
#include "server/services/LookupData.h"

#include "platform/core/AnsiString.h"
#include "platform/core/NumberText.h"
#include "server/services/CompanyTable.h"
#include "server/services/ServiceValues.h"
#include "server/storage/StorageErrors.h"
#include "server/storage/TableDef.h"
#include "server/storage/Utf8Text.h"

namespace server {
namespace {

struct Lookup {
    std::string_view table;
    std::string_view code;
    std::string_view name;
    /// A column the window number selects a value of; empty when the window number means nothing.
    std::string_view kind;
};

// Columns per table: code, name, and kind. Only CMSMR has a kind column (MR001).
constexpr Lookup kLookups[] = {
    {"CMSMR", "MR002", "MR003", "MR001"},
    {"CMSMF", "MF001", "MF002", ""},
    {"ADMMB", "MB001", "MB002", ""},
};

// Window numbers 1 to 15 name the classification kinds "1" to "9" and "A" to "F".
std::string KindOfWindow(std::string_view window) {
    int32_t number = 0;
    // Leading and trailing spaces are ignored. Text that is not a number, or that lies outside
    // 1..15, gives "", so no kind filter is added.
    if (!platform::TryStrToInt(platform::TrimmedView(window), number) || number < 1 || number > 15) return "";
    // Example: window "12" gives 'A' + 12 - 10 = 'C'; window "9" gives '9'.
    return std::string(1,
                       number <= 9 ? static_cast<char>('0' + number) : static_cast<char>('A' + number - 10));
}

// A LIKE pattern that finds `text` anywhere, its own wildcards taken literally ('!' escapes).
std::string ContainsPattern(std::string_view text) {
    std::string pattern = "%";
    // Upper-casing here pairs with UPPER() on the columns, so ASCII case is ignored. Example:
    // filter "5%a" becomes "%5!%A%".
    for (const char c : platform::AnsiUpperCase(text)) {
        if (c == '%' || c == '_' || c == '!') pattern += '!';
        pattern += c;
    }
    return pattern + "%";
}

}  // namespace

platform::Variant GetLookupData(Database& company, std::string_view table, std::string_view window,
                                std::string_view filter, std::string_view companyDb) {
    const TableDef& looked = CompanyTable(table, companyDb);
    for (const Lookup& lookup : kLookups) {
        if (looked.name != lookup.table) continue;
        const std::string code(lookup.code), name(lookup.name);
        // Column names come from kLookups and the table name from the schema, so no client text
        // enters the SQL itself. COALESCE lets rows with a null name still match the pattern on
        // their code.
        std::string sql = "SELECT " + code + ", COALESCE(" + name + ", '')" +
                          (lookup.kind.empty() ? "" : ", " + std::string(lookup.kind)) + " FROM " +
                          looked.name + " WHERE (UPPER(" + code + ") LIKE ? ESCAPE '!' OR UPPER(COALESCE(" +
                          name + ", '')) LIKE ? ESCAPE '!')";
        const platform::Variant pattern = WideTextOf(ContainsPattern(filter));
        // The same pattern is bound twice, once for the code test and once for the name test.
        std::vector<platform::Variant> parameters = {pattern, pattern};
        // The kind condition is added only when the table has a kind column and the window maps to
        // a kind.
        if (const std::string kind = KindOfWindow(window); !lookup.kind.empty() && !kind.empty()) {
            sql += " AND " + std::string(lookup.kind) + " = ?";
            parameters.push_back(WideTextOf(kind));
        }
        // Ordering by code then kind keeps a stable order when one code appears under several
        // kinds.
        sql += " ORDER BY " + code + (lookup.kind.empty() ? "" : ", " + std::string(lookup.kind)) +
               " LIMIT " + std::to_string(kLookupRowLimit);
        return RowsArray(QueryRows(company, sql, parameters));
    }
    throw ERequestRefused("table " + looked.name + " has no lookup window");
}

}  // namespace server
