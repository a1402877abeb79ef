#include "server/module/UdfValues.h"

#include "server/services/CompanyTable.h"
#include "server/services/ServiceValues.h"
#include "server/storage/SqlQuoting.h"
#include "server/storage/StorageErrors.h"
#include "server/storage/TableDef.h"
#include "server/storage/Utf8Text.h"

namespace server {
namespace {

using platform::Variant;

Variant Answer(Variant value) {
    return Variant::ArrayOf({Variant::ArrayOf({std::move(value)})});
}

}  // namespace

Variant QueryUdfValue(Database& company, std::string_view identifier, const Variant& sourceValues,
                      std::string_view companyDb) {
    if (identifier.starts_with('=')) return Answer(WideTextOf(identifier.substr(1)));
    const size_t dot = identifier.find('.');
    if (dot == std::string_view::npos)
        throw ERequestRefused("a value query is \"=text\" or \"TABLE.COLUMN\", not \"" +
                              std::string(identifier) + "\"");
    const TableDef& table = CompanyTable(identifier.substr(0, dot), companyDb);
    const ColumnDef* column = FindColumn(table, identifier.substr(dot + 1));
    if (!column)
        throw ERequestRefused("table " + table.name + " has no column \"" +
                              std::string(identifier.substr(dot + 1)) + "\"");
    const std::vector<Variant> values = sourceValues.IsEmptyOrNull()
                                            ? std::vector<Variant>{}
                                            : ArrayElements(sourceValues, 0, "the source values");
    if (values.size() > table.primaryKey.size())
        throw ERequestRefused("table " + table.name + " has a key of " +
                              std::to_string(table.primaryKey.size()) + " columns");

    std::string sql = "SELECT " + QuoteIdentifier(column->name) + " FROM " + QuoteIdentifier(table.name);
    for (size_t i = 0; i < values.size(); ++i)
        sql += (i ? " AND " : " WHERE ") + QuoteIdentifier(table.primaryKey[i]) + " = ?";
    sql += " ORDER BY " + QuotedList(table.primaryKey) + " LIMIT 1";
    const auto value = QueryValue(company, sql, values);
    return value ? Answer(*value) : Variant();
}

}  // namespace server
