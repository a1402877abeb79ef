#pragma once
// Record history the engine keeps. Every insert, update and delete of a table a program maintains
// writes an entry (HISTORY) and its changed columns' old and new values (HISTORY_FIELDS) by
// triggers of the schema, in the transaction of the write itself, whoever writes: the apply path,
// imports, a client's scoped SQL, the server's own statements, an administrator's SQL client. A
// rolled-back write takes its entries with it, and no path of the server can write without them.
//
// Who wrote comes from the connection: a server connection names its writer (SetWriter), which the
// engine hands the triggers inside each of its write transactions (SQLite: the one row of
// HISTORY_WRITER, written after BEGIN and removed before COMMIT; PostgreSQL: transaction-local
// settings). A write without one, from outside the server, is recorded as such (OUTSIDE), with the
// database account where the engine has accounts. No client reaches these tables.

#include "server/storage/TableDef.h"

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
/// USER_ID, PROGRAM_ID, OUTSIDE): one row per changed row; an index on the table and key, one on the
/// table and action.
const TableDef& HistoryTable();
/// HISTORY_FIELDS (ENTRY_ID, FIELD, OLD_VALUE, NEW_VALUE): the columns an entry changed, values as
/// text (NULL for none).
const TableDef& HistoryFieldsTable();
/// HISTORY_WRITER (USER_ID, PROGRAM_ID): at most one row, only inside a server's write transaction.
const TableDef& HistoryWriterTable();

/// The text an entry files a row's key under: the key values in key order, each with '\' and '|'
/// escaped by a '\', joined by '|'. Both engines' triggers build the same text.
std::string HistoryKeyText(const std::vector<std::string>& keyValues);
/// The key values of such a text.
std::vector<std::string> HistoryKeyValues(std::string_view keyText);

}  // namespace server
