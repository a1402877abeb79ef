#pragma once
// Tables written once as data: the schema, the migration steps and the SQL guard's whitelists all
// read these definitions, and each engine renders them in its own DDL.

#include <string>
#include <string_view>
#include <vector>

namespace server {

enum class ColumnType { Text, Integer, Real };

struct ColumnDef {
    std::string name;
    ColumnType type = ColumnType::Text;
    /// Most characters a text column holds, 0 for no limit. The client's field sizes count ANSI
    /// bytes; a valid text of n bytes never has more than n characters, so the engine enforces the
    /// bound it can check on any code page and the client keeps the exact byte check.
    int size = 0;
    bool notNull = false;
    /// When not empty, the only values the column takes.
    std::vector<std::string> allowedValues;
    /// An integer key the engine numbers itself, in ascending order, on an insert that leaves it out.
    bool numbered = false;
};

/// An index of the table beside its primary key, for the server's own lookups.
struct IndexDef {
    std::string name;
    std::vector<std::string> columns;
    /// When not empty, only the rows meeting this condition of the server's own (column names
    /// unquoted) are indexed, so writes of the other rows cost the index nothing.
    std::string where{};
};

struct ForeignKeyDef {
    std::vector<std::string> columns;
    std::string table;
    std::vector<std::string> references;
};

/// How far SQL text from a client (data requests, SimpleSQL, TransactionSQL, stored value queries)
/// reaches a table of a company database. A table says so where it is defined, and one that says
/// nothing is out of reach: a table added later cannot be opened to clients by being forgotten.
enum class ClientReach {
    /// Only the server reads and writes it: its own bookkeeping (a save's token, row counts).
    Never,
    /// Each row is one user's, named by TableDef::ownerColumn (saved query schemes). No client SQL
    /// names it; a user reaches his own rows through the calls bound to him, and only those.
    OwnRows,
    /// Every client of the company may read it; a call's rule may let it write scoped rows.
    Company,
};

struct TableDef {
    std::string name;
    std::vector<ColumnDef> columns;
    std::vector<std::string> primaryKey;
    std::vector<ForeignKeyDef> foreignKeys;
    std::vector<IndexDef> indexes{};
    ClientReach reach = ClientReach::Never;
    /// For ClientReach::OwnRows: the key column holding the user whose row it is.
    std::string ownerColumn{};
};

/// The column of that name, compared without regard to case as SQL does; nullptr when absent.
const ColumnDef* FindColumn(const TableDef& table, std::string_view name);

/// The table of that name among `tables`, compared without regard to case; nullptr when absent.
const TableDef* FindTable(const std::vector<TableDef>& tables, std::string_view name);

/// The names of the table's columns, in order.
std::vector<std::string> ColumnNames(const TableDef& table);

/// The names of `tables`, in order.
std::vector<std::string> TableNames(const std::vector<TableDef>& tables);

}  // namespace server
