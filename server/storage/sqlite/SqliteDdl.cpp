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
    // Compared one by one: SQLite checks an IN list of more than two values by building a
    // temporary index of them for every row written.
    if (!column.allowedValues.empty()) {
        std::string values;
        for (const std::string& value : column.allowedValues)
            values += (values.empty() ? "" : " OR ") + name + " = " + QuoteLiteral(value);
        sql += " CHECK (" + values + ")";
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

namespace {

constexpr const char* kHistoryEvents[] = {"INSERT", "UPDATE", "DELETE"};

std::string HistoryTriggerName(const std::string& table, const char* event) {
    return table + "_HISTORY_" + event;
}

}  // namespace

bool IsHistoryTrigger(std::string_view name) {
    return std::ranges::any_of(kHistoryEvents, [name](const char* event) {
        return name.ends_with(HistoryTriggerName("", event)) &&
               name.size() > HistoryTriggerName("", event).size();
    });
}

std::vector<std::string> KeepHistorySql(const TableDef& table, const std::vector<std::string>& unrecorded) {
    std::vector<const ColumnDef*> recorded;
    for (const ColumnDef& column : table.columns)
        if (std::ranges::none_of(unrecorded, [&](const std::string& name) { return name == column.name; }))
            recorded.push_back(&column);
    // A value as text with '\' and '|' escaped by a '\'. Most values hold neither: the test costs
    // them no copy. The text of a number is the one CAST would give, a concatenation's.
    const auto escaped = [](const std::string& value) {
        return "CASE WHEN " + value + " GLOB '*[|\\]*' THEN replace(replace(" + value +
               ", '\\', '\\\\'), '|', '\\|') ELSE " + value + " END";
    };
    // A column's value as text, escaped. A whole number in a REAL column is written as the integer
    // it is (3, not 3.0, as PostgreSQL writes it): the engine's text of a real number goes through
    // its printf, the costliest part of an entry.
    const auto columnValue = [&](const ColumnDef& column, const std::string& value) {
        if (column.type != ColumnType::Real) return escaped(value);
        return "CASE WHEN " + value + " = CAST(" + value + " AS INTEGER) THEN CAST(CAST(" + value +
               " AS INTEGER) AS TEXT) ELSE " + escaped(value) + " END";
    };
    // A value as HistoryFieldsText writes it: "~" for none, else "=" and the value escaped.
    const auto valueText = [&](const ColumnDef& column, const std::string& value) {
        return "CASE WHEN " + value + " IS NULL THEN '~' ELSE '=' || " + columnValue(column, value) + " END";
    };
    // The key text as HistoryKeyText builds it.
    const auto keyText = [&](const char* row) {
        std::string text;
        for (const std::string& column : table.primaryKey)
            text += std::string(text.empty() ? "" : " || '|' || ") +
                    escaped("coalesce(" + std::string(row) + "." + QuoteIdentifier(column) + ", '')");
        return text;
    };
    // A column's part of the changed columns as HistoryFieldsText writes it, NULL where it has
    // none: of a new or deleted row the columns with a value, of a changed one those whose value
    // changed. A new row's old side and a deleted one's new side are known to be none.
    const auto columnText = [&](const char* oldRow, const char* newRow, const ColumnDef& column) {
        const std::string oldValue = oldRow ? std::string(oldRow) + "." + QuoteIdentifier(column.name) : "";
        const std::string newValue = newRow ? std::string(newRow) + "." + QuoteIdentifier(column.name) : "";
        // NULL for none, as a concatenation with NULL is.
        if (!oldRow)
            return QuoteLiteral(column.name + "|~|=") + " || " + columnValue(column, newValue) + " || '|'";
        if (!newRow)
            return QuoteLiteral(column.name + "|=") + " || " + columnValue(column, oldValue) + " || '|~|'";
        return "CASE WHEN " + oldValue + " IS NOT " + newValue + " THEN " + QuoteLiteral(column.name + "|") +
               " || " + valueText(column, oldValue) + " || '|' || " + valueText(column, newValue) +
               " || '|' END";
    };
    // The whole text in one pass: printf writes its arguments side by side (NULL as nothing), where
    // a chain of || would copy the text built so far once per column. SQLite takes up to 127
    // arguments by default, so a wide table's columns go in groups.
    const auto fieldsText = [&](const char* oldRow, const char* newRow) {
        constexpr size_t kColumnsPerCall = 100;
        std::string text;
        for (size_t first = 0; first < recorded.size(); first += kColumnsPerCall) {
            const size_t last = std::min(recorded.size(), first + kColumnsPerCall);
            std::string format, arguments;
            for (size_t i = first; i < last; ++i) {
                format += "%s";
                arguments += ", " + columnText(oldRow, newRow, *recorded[i]);
            }
            text += std::string(text.empty() ? "" : " || ") + "printf('" + format + "'" + arguments + ")";
        }
        return text.empty() ? std::string("''") : text;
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
        return "CREATE TRIGGER " + QuoteIdentifier(HistoryTriggerName(table.name, event)) + " AFTER " +
               event + " ON " + QuoteIdentifier(table.name) + (when.empty() ? "" : " WHEN " + when) +
               " BEGIN " + body + "END";
    };
    // Kept tables get their triggers again when a new version writes them otherwise.
    std::vector<std::string> statements;
    for (const char* event : kHistoryEvents)
        statements.push_back("DROP TRIGGER IF EXISTS " +
                             QuoteIdentifier(HistoryTriggerName(table.name, event)));
    statements.insert(statements.end(), {trigger("INSERT", "", entry("I", nullptr, "NEW")),
                                         trigger("UPDATE", changed, entry("U", "OLD", "NEW")),
                                         trigger("DELETE", "", entry("D", "OLD", nullptr))});
    return statements;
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
