#pragma once
// Record history the engine keeps. Every insert, update and delete of a table a program maintains
// writes an entry (a row of HISTORY) with its changed columns' old and new values by triggers of
// the schema, in the transaction of the write itself, whoever writes: the apply path, imports, a
// client's scoped SQL, the server's own statements, an administrator's SQL client. A rolled-back
// write takes its entries with it, and no path of the server can write without them.
//
// Who wrote comes from the connection: a server connection names its writer (SetWriter), which the
// engine puts into the entries of its writes (SQLite: a temporary trigger of the connection fills
// in each entry the schema's triggers write; PostgreSQL: transaction-local settings the triggers
// read). A write without one, from outside the server, is recorded as such (OUTSIDE), with the
// database account where the engine has accounts. No client reaches the history.

#include "server/storage/TableDef.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace server {

/// Who the entries of a connection's writes name: the logged-in user and the program he runs (an
/// administrator's tool names itself as the program and no user).
struct HistoryWriter {
    std::string userId;
    std::string programId;

    bool operator==(const HistoryWriter&) const = default;
};

/// HISTORY (ENTRY_ID numbered, TABLE_NAME, KEY_TEXT, ACTION I/U/D, CHANGED (UTC, YYYYMMDDhhnnsszzz),
/// USER_ID, PROGRAM_ID, OUTSIDE, FIELDS): one row per changed row, its changed columns in FIELDS
/// (HistoryFieldsText); an index on the table and key, a partial one of the deletions.
const TableDef& HistoryTable();

/// The text an entry files a row's key under: the key values in key order, each with '\' and '|'
/// escaped by a '\', joined by '|'. Both engines' triggers build the same text.
std::string HistoryKeyText(const std::vector<std::string>& keyValues);
/// The key values of such a text.
std::vector<std::string> HistoryKeyValues(std::string_view keyText);

/// A changed column of an entry; nullopt where the row had no value (an insert's old side, a
/// delete's new side, a NULL).
struct HistoryField {
    std::string name;
    std::optional<std::string> oldValue;
    std::optional<std::string> newValue;

    bool operator==(const HistoryField&) const = default;
};

/// The text an entry keeps its changed columns in (FIELDS), as both engines' triggers write it:
/// per column its name, its old value and its new value, each followed by '|'; a value is "~" for
/// none, else "=" and the value, '\' and '|' escaped by a '\' as in the key text. Kept in the
/// entry's own row, so that an entry costs a save one tree and its key index, not a table more.
std::string HistoryFieldsText(const std::vector<HistoryField>& fields);
/// The columns of such a text, in its order; a text that is none gives what it holds up to there.
std::vector<HistoryField> HistoryFieldsOf(std::string_view text);

}  // namespace server
