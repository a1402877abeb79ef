#include "server/storage/sqlite/SqliteDdl_p.h"

#include "server/storage/SqlQuoting.h"
#include "server/storage/TableDef.h"

namespace server {
namespace {

std::string TypeName(ColumnType type) {
    switch (type) {
        case ColumnType::Integer:
            return "INTEGER";
        case ColumnType::Real:
            return "REAL";
        case ColumnType::Text:
            break;
    }
    return "TEXT";
}

std::string ColumnSql(const ColumnDef& column) {
    const std::string name = QuoteIdentifier(column.name);
    std::string sql = name + " " + TypeName(column.type);
    if (column.notNull) sql += " NOT NULL";
    if (column.size > 0) sql += " CHECK (length(" + name + ") <= " + std::to_string(column.size) + ")";
    if (!column.allowedValues.empty()) {
        std::string values;
        for (const std::string& value : column.allowedValues)
            values += (values.empty() ? "" : ", ") + QuoteLiteral(value);
        sql += " CHECK (" + name + " IN (" + values + "))";
    }
    return sql;
}

}  // namespace

std::string CreateTableSql(const TableDef& table) {
    std::string sql = "CREATE TABLE " + QuoteIdentifier(table.name) + " (";
    for (size_t i = 0; i < table.columns.size(); ++i) sql += (i ? ", " : "") + ColumnSql(table.columns[i]);
    if (!table.primaryKey.empty()) sql += ", PRIMARY KEY (" + QuotedList(table.primaryKey) + ")";
    for (const ForeignKeyDef& key : table.foreignKeys)
        sql += ", FOREIGN KEY (" + QuotedList(key.columns) + ") REFERENCES " + QuoteIdentifier(key.table) +
               " (" + QuotedList(key.references) + ")";
    return sql + ")";
}

std::vector<std::string> KeepRowCountSql(const TableDef& table) {
    const std::string name = QuoteIdentifier(table.name);
    const std::string key = QuoteLiteral(table.name);
    const auto trigger = [&](const char* event, const char* change) {
        return "CREATE TRIGGER " + QuoteIdentifier(table.name + "_COUNT_" + event) + " AFTER " + event +
               " ON " + name + " BEGIN UPDATE ROW_COUNTS SET ROW_COUNT = ROW_COUNT " + change +
               " WHERE TABLE_NAME = " + key + "; END";
    };
    return {"INSERT INTO ROW_COUNTS (TABLE_NAME, ROW_COUNT) SELECT " + key + ", COUNT(*) FROM " + name,
            trigger("INSERT", "+ 1"), trigger("DELETE", "- 1")};
}

std::vector<std::string> WatchAccessSql(const TableDef& table) {
    std::vector<std::string> triggers;
    for (const char* event : {"INSERT", "UPDATE", "DELETE"})
        triggers.push_back("CREATE TRIGGER " + QuoteIdentifier(table.name + "_ACCESS_" + event) + " AFTER " +
                           event + " ON " + QuoteIdentifier(table.name) +
                           " BEGIN UPDATE ACCESS_VERSION SET VERSION = VERSION + 1; END");
    return triggers;
}

}  // namespace server
