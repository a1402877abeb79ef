/*
 * Works out the next serial number of a key. KeyColumns turns the comma-separated key fields into
 * the table's columns, and the last of them is the serial column. QueryMaxSeq then reads that
 * column's values in the rows that match the other key values, takes the largest all-digit one and
 * zero-pads one more than it into the width left after the date text. Unknown columns and unusable
 * widths are refused before any query runs.
 */
#include "server/services/SerialNumbers.h"

#include "platform/core/AnsiString.h"
#include "server/services/CompanyTable.h"
#include "server/services/ServiceValues.h"
#include "server/storage/Database.h"
#include "server/storage/NameList.h"
#include "server/storage/SqlQuoting.h"
#include "server/storage/StorageErrors.h"
#include "server/storage/TableDef.h"
#include "server/storage/Utf8Text.h"

#include <algorithm>

namespace server {
namespace {

// What a 64-bit count holds with room for one more.
constexpr int kMaxSerialDigits = 18;

bool AllDigits(std::string_view text) {
    return std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; });
}

// Keeps the order of the list, so the last name given is the serial column; one unknown name
// refuses the whole request.
std::vector<const ColumnDef*> KeyColumns(const TableDef& table, std::string_view keyFields) {
    std::vector<const ColumnDef*> columns;
    for (const std::string_view name : SplitNameList(keyFields)) {
        const ColumnDef* column = FindColumn(table, name);
        if (!column)
            throw ERequestRefused("table " + table.name + " has no column \"" + std::string(name) + "\"");
        columns.push_back(column);
    }
    return columns;
}

}  // namespace

std::optional<std::string> QueryMaxSeq(Database& company, std::string_view table, std::string_view keyFields,
                                       const platform::Variant& values, std::string_view dateText,
                                       std::string_view companyDb) {
    const TableDef& counted = CompanyTable(table, companyDb);
    const std::vector<const ColumnDef*> keys = KeyColumns(counted, keyFields);
    const ColumnDef& serial = *keys.back();
    if (!AllDigits(dateText)) throw ERequestRefused("the date text of a serial number is digits only");
    // Example: a serial column of size 6 with date text "12" leaves 4 digits, so serials run from
    // 120001 to 129999.
    const int digits = serial.size - static_cast<int>(dateText.size());
    if (serial.size == 0 || digits <= 0 || digits > kMaxSerialDigits)
        throw ERequestRefused("column " + serial.name + " does not take a serial number");

    const auto fixed = ArrayElements(values, keys.size() - 1, "the key values");
    std::string sql =
        "SELECT " + QuoteIdentifier(serial.name) + " FROM " + QuoteIdentifier(counted.name) + " WHERE ";
    std::vector<platform::Variant> parameters;
    for (size_t i = 0; i + 1 < keys.size(); ++i) {
        sql += QuoteIdentifier(keys[i]->name) + " = ? AND ";
        parameters.push_back(fixed[i]);
    }
    // The pattern admits serials of full width after the date; the scan below skips any that are
    // not all digits, which a hand-made key may be.
    sql += QuoteIdentifier(serial.name) + " LIKE ? ORDER BY " + QuoteIdentifier(serial.name) + " DESC";
    // Each '_' matches exactly one character, so the pattern "12____" admits only values of the
    // column's full width that begin with the date text.
    parameters.push_back(WideTextOf(std::string(dateText) + std::string(static_cast<size_t>(digits), '_')));

    const auto statement = company.Prepare(sql);
    BindAll(*statement, parameters);
    long long largest = 0;
    while (statement->Step()) {
        const std::string found = Utf8Of(statement->Column(0));
        // The min keeps substr from throwing when a value is shorter than the date text.
        const std::string_view number =
            std::string_view(found).substr(std::min(found.size(), dateText.size()));
        // Equal-width digit strings compare as numbers, so in descending order the first row whose
        // tail is all digits holds the largest serial; rows with other characters are passed over.
        if (found.size() == static_cast<size_t>(serial.size) && AllDigits(number)) {
            largest = std::stoll(std::string(number));
            break;
        }
    }
    // Example: a largest of 120041 gives 42, padded to "120042"; after 129999 the next number,
    // 10000, needs five digits and the answer is nullopt; with no match, largest stays 0 and the
    // first serial is 120001.
    const std::string next = std::to_string(largest + 1);
    if (next.size() > static_cast<size_t>(digits)) return std::nullopt;
    return std::string(dateText) + std::string(static_cast<size_t>(digits) - next.size(), '0') + next;
}

}  // namespace server
