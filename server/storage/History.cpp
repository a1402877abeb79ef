/*
 * Defines the HISTORY table and converts keys and changed fields to and from '|'-separated texts.
 * Writing escapes '\' and '|' with a backslash. HistoryKeyValues drops each escape and splits on
 * the '|' characters that are not escaped. HistoryFieldsOf reuses that split and takes the parts
 * three at a time.
 */
#include "server/storage/History.h"

#include "server/storage/ColumnBuilders.h"

namespace server {
namespace {

void AppendEscaped(std::string& text, std::string_view value) {
    for (const char c : value) {
        // The value a|b is written as a\|b, so a reader that splits on '|' keeps it whole.
        if (c == '\\' || c == '|') text += '\\';
        text += c;
    }
}

std::string FieldValueText(const std::optional<std::string>& value) {
    // '~' for none and '=' before every value keep a NULL apart from an empty string, which is
    // written as "=".
    if (!value) return "~";
    std::string text = "=";
    AppendEscaped(text, *value);
    return text;
}

std::optional<std::string> FieldValueOf(const std::string& part) {
    // Any part not starting with '=' reads as no value, "~" included.
    if (part.empty() || part[0] != '=') return std::nullopt;
    return part.substr(1);
}

}  // namespace

const TableDef& HistoryTable() {
    // The lambda runs once on first use, because the indexes are assigned after Table builds the
    // definition.
    static const TableDef table = [] {
        TableDef history =
            Table("HISTORY",
                  {Numbered("ENTRY_ID"), Text("TABLE_NAME", 64, true), Text("KEY_TEXT", 0, true),
                   OneOf("ACTION", {"I", "U", "D"}), Text("CHANGED", 17, true), Text("USER_ID", 10),
                   Text("PROGRAM_ID", 10), Text("OUTSIDE", 64), Text("FIELDS", 0, true)},
                  {"ENTRY_ID"});
        // A record's entries newest first; a table's deletions newest first, indexed alone, so that
        // the many other entries cost that index nothing.
        history.indexes = {{"HISTORY_BY_KEY", {"TABLE_NAME", "KEY_TEXT", "ENTRY_ID"}},
                           {"HISTORY_DELETIONS", {"TABLE_NAME", "ENTRY_ID"}, "ACTION = 'D'"}};
        return history;
    }();
    return table;
}

std::string HistoryKeyText(const std::vector<std::string>& keyValues) {
    std::string text;
    for (size_t i = 0; i < keyValues.size(); ++i) {
        // A separator comes before every value but the first; {"A","B|C"} gives A|B\|C.
        if (i) text += '|';
        AppendEscaped(text, keyValues[i]);
    }
    return text;
}

std::vector<std::string> HistoryKeyValues(std::string_view keyText) {
    // It starts with one empty value, so an empty text gives one empty key value, the same as
    // HistoryKeyText of a single empty string.
    std::vector<std::string> values(1);
    for (size_t i = 0; i < keyText.size(); ++i) {
        // A lone backslash at the end has no character after it and is kept as a literal.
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

std::string HistoryFieldsText(const std::vector<HistoryField>& fields) {
    std::string text;
    for (const HistoryField& field : fields) {
        AppendEscaped(text, field.name);
        // Each field adds name|old|new|; a change of QTY from 1 to 2 gives QTY|=1|=2|.
        text += '|' + FieldValueText(field.oldValue) + '|' + FieldValueText(field.newValue) + '|';
    }
    return text;
}

std::vector<HistoryField> HistoryFieldsOf(std::string_view text) {
    // Every part ends with '|', so the split's last part is the empty rest.
    const std::vector<std::string> parts = HistoryKeyValues(text);
    std::vector<HistoryField> fields;
    // The condition i + 2 < size takes only whole triples. QTY|=1|=2| splits into four parts, and
    // the empty fourth is dropped, as is any incomplete group at the end.
    for (size_t i = 0; i + 2 < parts.size(); i += 3)
        fields.push_back({parts[i], FieldValueOf(parts[i + 1]), FieldValueOf(parts[i + 2])});
    return fields;
}

}  // namespace server
