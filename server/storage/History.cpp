#include "server/storage/History.h"

#include "server/storage/ColumnBuilders.h"

namespace server {

const TableDef& HistoryTable() {
    static const TableDef table = [] {
        TableDef history =
            Table("HISTORY",
                  {Numbered("ENTRY_ID"), Text("TABLE_NAME", 64, true), Text("KEY_TEXT", 0, true),
                   OneOf("ACTION", {"I", "U", "D"}), Text("CHANGED", 17, true), Text("USER_ID", 10),
                   Text("PROGRAM_ID", 10), Text("OUTSIDE", 64)},
                  {"ENTRY_ID"});
        // A record's entries newest first; a table's deletions newest first, indexed alone, so that
        // the many other entries cost that index nothing.
        history.indexes = {{"HISTORY_BY_KEY", {"TABLE_NAME", "KEY_TEXT", "ENTRY_ID"}},
                           {"HISTORY_DELETIONS", {"TABLE_NAME", "ENTRY_ID"}, "ACTION = 'D'"}};
        return history;
    }();
    return table;
}

const TableDef& HistoryFieldsTable() {
    static const TableDef table = Table(
        "HISTORY_FIELDS",
        {Integer("ENTRY_ID", true), Text("FIELD", 64, true), Text("OLD_VALUE", 0), Text("NEW_VALUE", 0)},
        {"ENTRY_ID", "FIELD"});
    return table;
}

const TableDef& HistoryWriterTable() {
    static const TableDef table =
        Table("HISTORY_WRITER", {Text("USER_ID", 10), Text("PROGRAM_ID", 10, true)}, {});
    return table;
}

std::string HistoryKeyText(const std::vector<std::string>& keyValues) {
    std::string text;
    for (size_t i = 0; i < keyValues.size(); ++i) {
        if (i) text += '|';
        for (const char c : keyValues[i]) {
            if (c == '\\' || c == '|') text += '\\';
            text += c;
        }
    }
    return text;
}

std::vector<std::string> HistoryKeyValues(std::string_view keyText) {
    std::vector<std::string> values(1);
    for (size_t i = 0; i < keyText.size(); ++i) {
        if (keyText[i] == '\\' && i + 1 < keyText.size()) {
            values.back() += keyText[++i];
        } else if (keyText[i] == '|') {
            values.emplace_back();
        } else {
            values.back() += keyText[i];
        }
    }
    return values;
}

}  // namespace server
