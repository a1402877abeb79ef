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
    return sql + ")";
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
    const auto escaped = [](const std::string& value) {
        return "replace(replace(" + value + ", '\\', '\\\\'), '|', '\\|')";
    };
    // A value as HistoryFieldsText writes it: "~" for none, else "=" and the value escaped.
    const auto valueText = [&](const std::string& value) {
        return "CASE WHEN " + value + " IS NULL THEN '~' ELSE '=' || " +
               escaped("CAST(" + value + " AS TEXT)") + " END";
    };
    // The key text as HistoryKeyText builds it.
    const auto keyText = [&](const char* row) {
        std::string text;
        for (const std::string& column : table.primaryKey)
            text += std::string(text.empty() ? "" : " || '|' || ") +
                    escaped("coalesce(CAST(" + std::string(row) + "." + QuoteIdentifier(column) +
                            " AS TEXT), '')");
        return text;
    };
    // The changed columns as HistoryFieldsText writes them: of a new or deleted row those with a
    // value, of a changed one those whose value changed.
    const auto fieldsText = [&](const char* oldRow, const char* newRow) {
        std::string text;
        for (const ColumnDef* column : recorded) {
            const std::string name = QuoteIdentifier(column->name);
            const std::string oldValue = oldRow ? std::string(oldRow) + "." + name : "NULL";
            const std::string newValue = newRow ? std::string(newRow) + "." + name : "NULL";
            text += std::string(text.empty() ? "" : " || ") + "CASE WHEN " + oldValue + " IS NOT " +
                    newValue + " THEN " + QuoteLiteral(column->name + "|") + " || " + valueText(oldValue) +
                    " || '|' || " + valueText(newValue) + " || '|' ELSE '' END";
        }
        return text;
    };
    // Written as from outside the server; a server connection's own trigger names its writer
    // (HistoryWriterSql).
    const auto entry = [&](const char* action, const char* oldRow, const char* newRow) {
        return "INSERT INTO \"HISTORY\" (\"TABLE_NAME\", \"KEY_TEXT\", \"ACTION\", \"CHANGED\", \"OUTSIDE\", "
               "\"FIELDS\") VALUES (" +
               QuoteLiteral(table.name) + ", " + keyText(newRow ? newRow : oldRow) + ", '" + action +
               "', replace(strftime('%Y%m%d%H%M%f', 'now'), '.', ''), '', " + fieldsText(oldRow, newRow) +
               "); ";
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
    return {trigger("INSERT", "", entry("I", nullptr, "NEW")),
            trigger("UPDATE", changed, entry("U", "OLD", "NEW")),
            trigger("DELETE", "", entry("D", "OLD", nullptr))};
}

std::vector<std::string> HistoryWriterSql(const std::optional<HistoryWriter>& writer) {
    const std::string name = QuoteIdentifier("HISTORY_WRITER");
    std::vector<std::string> statements = {"DROP TRIGGER IF EXISTS temp." + name};
    if (writer)
        statements.push_back("CREATE TEMP TRIGGER " + name +
                             " AFTER INSERT ON main.\"HISTORY\" BEGIN UPDATE "
                             "\"HISTORY\" SET \"USER_ID\" = " +
                             (writer->userId.empty() ? std::string("NULL") : QuoteLiteral(writer->userId)) +
                             ", \"PROGRAM_ID\" = " + QuoteLiteral(writer->programId) +
                             ", \"OUTSIDE\" = NULL WHERE \"ENTRY_ID\" = NEW.\"ENTRY_ID\"; END");
    return statements;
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
