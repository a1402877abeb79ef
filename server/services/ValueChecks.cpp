/*
 * Answers the validation service's CheckValue in two cases: kind 06 returns the program
 * information held in an ADMMB row, and kind 01 reports whether a key exists in a company table.
 * Both cases read a single row through RowByKey, which builds a parameterised SELECT over the
 * table's primary key from the client's key array. CheckValue first resolves the table through
 * CompanyTableOrOwnRows. For a table of one user's rows, RequireOwnKey then refuses any key whose
 * owner column is not the caller, and it does so before any query runs.
 */
#include "server/services/ValueChecks.h"

#include "platform/core/AnsiString.h"
#include "server/services/CompanyTable.h"
#include "server/storage/SqlQuoting.h"
#include "server/storage/StorageErrors.h"
#include "server/storage/TableDef.h"
#include "server/storage/Utf8Text.h"

#include <algorithm>

namespace server {
namespace {

using platform::Variant;

// NULL reads as an empty text, so that clients can take every element as text.
Variant TextOrEmpty(const Variant& value) {
    return value.IsNull() ? WideTextOf("") : value;
}

// The row with the given key values, `columns` of it.
std::optional<Row> RowByKey(Database& company, const TableDef& table, const Variant& parameters,
                            const std::vector<std::string>& columns) {
    const auto keys = ArrayElements(parameters, table.primaryKey.size(), "the key of " + table.name);
    // A table without a primary key is refused here, because the loop below would otherwise leave
    // the WHERE text empty.
    if (table.primaryKey.empty() || keys.size() != table.primaryKey.size())
        throw ERequestRefused("the key of " + table.name + " has " + std::to_string(table.primaryKey.size()) +
                              " columns");
    // For a key (A, B) the clause reads A = ? AND B = ?, with each name quoted; the key values are
    // bound as parameters, never pasted into the SQL text.
    std::string where;
    for (const std::string& column : table.primaryKey)
        where += (where.empty() ? "" : " AND ") + QuoteIdentifier(column) + " = ?";
    const auto rows = QueryRows(
        company, "SELECT " + QuotedList(columns) + " FROM " + QuoteIdentifier(table.name) + " WHERE " + where,
        keys);
    // A missing row gives nullopt; when rows do come back, only the first is used.
    if (rows.empty()) return std::nullopt;
    return rows.front();
}

ServiceAnswer ProgramInformation(Database& company, const TableDef& admmb, const Variant& parameters) {
    // Only the first element, the program, becomes the ADMMB key.
    const auto program = ArrayElements(parameters, 1, "the program information request");
    const auto row =
        RowByKey(company, admmb, Variant::ArrayOf({program.front()}),
                 {"MB002", "MB003", "MB004", "MB005", "MB006", "MB007", "MB008", "MB009", "MB010", "MB011"});
    // An unknown program answers a default ServiceAnswer, not an error.
    if (!row) return {};
    std::vector<Variant> information;
    // The ten columns MB002 to MB011 come back in the order requested, with NULLs turned into
    // empty texts.
    for (const Variant& value : *row) information.push_back(TextOrEmpty(value));
    return {true, Variant::ArrayOf(std::move(information))};
}

// A row of one user's is looked for only with the caller as its owner.
void RequireOwnKey(const TableDef& table, const Variant& parameters, std::string_view caller) {
    // Tables that are not of one user's rows pass without this check.
    if (table.reach != ClientReach::OwnRows) return;
    const auto keys = ArrayElements(parameters, table.primaryKey.size(), "the key of " + table.name);
    const auto owner = std::ranges::find(table.primaryKey, table.ownerColumn);
    // at is the owner column's place in the key. If ownerColumn is not a key column, owner is
    // end() and the request is refused, as it is for a blank owner value or one that differs from
    // the caller.
    const size_t at = static_cast<size_t>(owner - table.primaryKey.begin());
    if (owner == table.primaryKey.end() || at >= keys.size() || keys[at].IsEmptyOrNull() ||
        Utf8Of(keys[at]) != caller)
        throw ERequestRefused("a user checks only his own rows of " + table.name);
}

ServiceAnswer KeyExists(Database& company, const TableDef& table, const Variant& parameters) {
    // F2LINK answers LK004 and LK005 of the row rather than a bare yes; other tables read back
    // only their key columns, since existence is all that matters for them.
    const bool lookupLink = platform::SameText(table.name, "F2LINK");
    const auto row = RowByKey(company, table, parameters,
                              lookupLink ? std::vector<std::string>{"LK004", "LK005"} : table.primaryKey);
    if (!row) return {};
    if (!lookupLink) return {true, {}};
    return {true, Variant::ArrayOf({TextOrEmpty((*row)[0]), (*row)[1]})};
}

}  // namespace

ServiceAnswer CheckValue(Database& company, std::string_view table, std::string_view kind,
                         const Variant& parameters, std::string_view companyDb, std::string_view caller) {
    const TableDef& checked = CompanyTableOrOwnRows(table, companyDb);
    // Kind 06 is served only for ADMMB; with any other table it falls through to the refusal
    // below.
    if (kind == "06" && checked.name == "ADMMB") return ProgramInformation(company, checked, parameters);
    if (kind == "01") {
        // The owner check runs before the lookup, so a refused key reads nothing.
        RequireOwnKey(checked, parameters, caller);
        return KeyExists(company, checked, parameters);
    }
    throw ERequestRefused("CheckValue has no kind \"" + std::string(kind) + "\" for table " + checked.name);
}

}  // namespace server
