#include "server/storage/postgres/PgDdl_p.h"

#include "server/storage/SqlQuoting.h"
#include "server/storage/TableDef.h"

namespace server {
namespace {

std::string Names(const std::vector<std::string>& names) {
    std::string list;
    for (const std::string& name : names) list += (list.empty() ? "" : ", ") + name;
    return list;
}

std::string ColumnSql(const ColumnDef& column) {
    std::string sql = column.name + " ";
    switch (column.type) {
        case ColumnType::Text:
            // text with the length as a check, not varchar(n): a bound text value and a column
            // then have one type, which a UNION of the two (a recursive query) needs.
            sql += "text";
            break;
        case ColumnType::Integer:
            sql += "bigint";
            break;
        case ColumnType::Real:
            sql += "double precision";
            break;
    }
    if (column.notNull) sql += " NOT NULL";
    if (column.size > 0)
        sql += " CHECK (char_length(" + column.name + ") <= " + std::to_string(column.size) + ")";
    if (!column.allowedValues.empty()) {
        std::string values;
        for (const std::string& value : column.allowedValues)
            values += (values.empty() ? "" : ", ") + QuoteLiteral(value);
        sql += " CHECK (" + column.name + " IN (" + values + "))";
    }
    return sql;
}

}  // namespace

std::string PgCreateTableSql(const TableDef& table) {
    std::string sql = "CREATE TABLE " + table.name + " (";
    for (size_t i = 0; i < table.columns.size(); ++i) sql += (i ? ", " : "") + ColumnSql(table.columns[i]);
    if (!table.primaryKey.empty()) sql += ", PRIMARY KEY (" + Names(table.primaryKey) + ")";
    for (const ForeignKeyDef& key : table.foreignKeys)
        sql += ", FOREIGN KEY (" + Names(key.columns) + ") REFERENCES " + key.table + " (" +
               Names(key.references) + ")";
    return sql + ")";
}

}  // namespace server
