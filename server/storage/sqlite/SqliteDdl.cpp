#include "server/storage/sqlite/SqliteDdl_p.h"

#include "server/storage/SqlQuoting.h"
#include "server/storage/TableDef.h"

#include <algorithm>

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
    return sql + ")" + (table.keyOrdered && !table.primaryKey.empty() ? " WITHOUT ROWID" : "");
}

std::vector<std::string> CreateIndexSql(const TableDef& table) {
    std::vector<std::string> statements;
    for (const IndexDef& index : table.indexes)
        statements.push_back("CREATE INDEX " + QuoteIdentifier(index.name) + " ON " +
                             QuoteIdentifier(table.name) + " (" + QuotedList(index.columns) + ")" +
                             (index.where.empty() ? "" : " WHERE " + index.where));
    return statements;
}

std::vector<std::string> KeepHistorySql(const TableDef& table, const std::vector<std::string>& unrecorded) {
    std::vector<const ColumnDef*> recorded;
    for (const ColumnDef& column : table.columns)
        if (std::ranges::none_of(unrecorded, [&](const std::string& name) { return name == column.name; }))
            recorded.push_back(&column);
    // The key text as HistoryKeyText builds it.
    const auto keyText = [&](const char* row) {
        std::string text;
        for (const std::string& column : table.primaryKey)
            text += std::string(text.empty() ? "" : " || '|' || ") + "replace(replace(coalesce(CAST(" + row +
                    "." + QuoteIdentifier(column) + " AS TEXT), ''), '\\', '\\\\'), '|', '\\|')";
        return text;
    };
    const auto entry = [&](const char* action, const char* row) {
        return "INSERT INTO \"HISTORY\" (\"TABLE_NAME\", \"KEY_TEXT\", \"ACTION\", \"CHANGED\", \"USER_ID\", "
               "\"PROGRAM_ID\", \"OUTSIDE\") SELECT " +
               QuoteLiteral(table.name) + ", " + keyText(row) + ", '" + action +
               "', replace(strftime('%Y%m%d%H%M%f', 'now'), '.', ''), w.\"USER_ID\", w.\"PROGRAM_ID\", "
               "CASE WHEN w.\"PROGRAM_ID\" IS NULL THEN '' END "
               "FROM (SELECT 1) LEFT JOIN (SELECT \"USER_ID\", \"PROGRAM_ID\" FROM \"HISTORY_WRITER\" LIMIT "
               "1) w; ";
    };
    // Each recorded column as a row (name, old, new); the changed ones are kept. (A VALUES list
    // names its columns in a trigger no more, so the rows are selects joined by UNION ALL.)
    const auto fields = [&](const char* oldRow, const char* newRow) {
        std::string rows;
        for (const ColumnDef* column : recorded) {
            const std::string name = QuoteIdentifier(column->name);
            const std::string oldValue = oldRow ? std::string(oldRow) + "." + name : "NULL";
            const std::string newValue = newRow ? std::string(newRow) + "." + name : "NULL";
            rows += rows.empty() ? "SELECT " + QuoteLiteral(column->name) + " AS f, " + oldValue + " AS o, " +
                                       newValue + " AS n"
                                 : " UNION ALL SELECT " + QuoteLiteral(column->name) + ", " + oldValue +
                                       ", " + newValue;
        }
        return "INSERT INTO \"HISTORY_FIELDS\" (\"ENTRY_ID\", \"FIELD\", \"OLD_VALUE\", \"NEW_VALUE\") "
               "SELECT (SELECT max(\"ENTRY_ID\") FROM \"HISTORY\"), f, o, n FROM (" +
               rows + ") WHERE o IS NOT n; ";
    };
    std::string changed;
    for (const ColumnDef* column : recorded) {
        const std::string name = QuoteIdentifier(column->name);
        changed += std::string(changed.empty() ? "" : " OR ") + "OLD." + name + " IS NOT NEW." + name;
    }
    const auto trigger = [&](const char* event, const std::string& when, const std::string& body) {
        return "CREATE TRIGGER " + QuoteIdentifier(table.name + "_HISTORY_" + event) + " AFTER " + event +
               " ON " + QuoteIdentifier(table.name) + (when.empty() ? "" : " WHEN " + when) + " BEGIN " +
               body + "END";
    };
    return {trigger("INSERT", "", entry("I", "NEW") + fields(nullptr, "NEW")),
            trigger("UPDATE", changed, entry("U", "NEW") + fields("OLD", "NEW")),
            trigger("DELETE", "", entry("D", "OLD") + fields("OLD", nullptr))};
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
