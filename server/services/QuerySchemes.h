#pragma once
// Saved query schemes (table DOCUS of the company database): the data side of LoadTable,
// InsertConTable, DeleteConTable and ChangeConName. A scheme belongs to one user and program and is
// named by the user.

#include <string>
#include <string_view>
#include <vector>

namespace server {

class Database;

struct SchemeKey {
    std::string name;
    std::string user;
    std::string program;
};

struct QueryScheme {
    SchemeKey key;
    /// Date of saving, YYYYMMDD.
    std::string createDate;
    /// The scheme text the query dialog wrote.
    std::string text;
    /// Dialog page the scheme belongs to: 0 grid, 1 advanced, 2 detail.
    int activePage = 0;
};

/// The user's schemes of the program, by name.
std::vector<QueryScheme> ListSchemes(Database& company, std::string_view user, std::string_view program);

/// Stores a scheme; with `replace` an existing one of that name is overwritten. Answers the error
/// text, empty on success.
std::string InsertScheme(Database& company, const QueryScheme& scheme, bool replace);

/// Removes a scheme. Answers the error text, empty on success.
std::string DeleteScheme(Database& company, const SchemeKey& key);

/// Gives a scheme another key (normally another name). Answers the error text, empty on success.
std::string RenameScheme(Database& company, const SchemeKey& from, const SchemeKey& to);

}  // namespace server
