/*
 * Keeps per-user settings in USER_SETTINGS, one row per company, user, program, setting and item.
 * A setting saved whole is a single row under the item ".", holding the XML document. A setting
 * saved item by item has one row per item, rebuilt into a document on reading. SetUserDefine takes
 * the setting name from the path or from the document's root element, and StoreDocument or
 * StoreItem then write inside a transaction. GetUserDefine reads the program's rows, falling back
 * to kEveryProgram's.
 */
#include "server/services/UserSettings.h"

#include "server/storage/Database.h"
#include "server/storage/Query.h"
#include "server/storage/StorageErrors.h"
#include "server/storage/TransactionGuard.h"
#include "server/storage/Utf8Text.h"

#include <algorithm>

namespace server {
namespace {

// The item under which a whole document is kept.
constexpr std::string_view kWholeDocument = ".";

bool IsXmlName(std::string_view name) {
    const auto starts = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
    const auto continues = [&starts](char c) {
        return starts(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
    };
    return !name.empty() && starts(name.front()) && std::ranges::all_of(name, continues);
}

// Only &, < and > are escaped, which is enough for text placed between tags, where these values
// go.
std::string EscapeXmlText(std::string_view text) {
    std::string escaped;
    for (const char c : text) {
        if (c == '&')
            escaped += "&amp;";
        else if (c == '<')
            escaped += "&lt;";
        else if (c == '>')
            escaped += "&gt;";
        else
            escaped += c;
    }
    return escaped;
}

// The name of the document element: what follows the first '<' that opens neither a declaration,
// a comment nor a document type.
std::string RootElementName(std::string_view document) {
    size_t at = 0;
    while ((at = document.find('<', at)) != std::string_view::npos) {
        const std::string_view rest = document.substr(at);
        if (rest.starts_with("<?") || rest.starts_with("<!")) {
            // A comment ends only at "-->", since it may hold a '>'; an unterminated declaration
            // or comment gives no name. Example: "<?xml version='1.0'?><!-- a > b --><Grid w='3'>"
            // gives "Grid".
            const size_t end = document.find(rest.starts_with("<!--") ? "-->" : ">", at);
            if (end == std::string_view::npos) return "";
            at = end + 1;
            continue;
        }
        // The name stops at whitespace, '/' or '>', so "<Grid/>" gives "Grid".
        const size_t end = document.find_first_of(" \t\r\n/>", at + 1);
        return std::string(
            document.substr(at + 1, (end == std::string_view::npos ? document.size() : end) - at - 1));
    }
    return "";
}

std::vector<platform::Variant> SettingKey(std::string_view companyId, std::string_view userId,
                                          std::string_view program, std::string_view setting) {
    return {WideTextOf(companyId), WideTextOf(userId), WideTextOf(program), WideTextOf(setting)};
}

constexpr std::string_view kSettingWhere =
    " WHERE COMPANY_ID = ? AND USER_ID = ? AND PROGRAM_ID = ? AND SETTING = ?";

void StoreDocument(Database& system, const std::vector<platform::Variant>& key, std::string_view document) {
    TransactionGuard transaction(system);
    // Deleting every row of the setting first also drops items saved one by one, so the document
    // replaces them all.
    ExecuteWrite(system, "DELETE FROM USER_SETTINGS" + std::string(kSettingWhere), key);
    std::vector<platform::Variant> row = key;
    row.push_back(WideTextOf(kWholeDocument));
    row.push_back(WideTextOf(document));
    ExecuteWrite(system,
                 "INSERT INTO USER_SETTINGS (COMPANY_ID, USER_ID, PROGRAM_ID, SETTING, ITEM, VALUE) "
                 "VALUES (?, ?, ?, ?, ?, ?)",
                 row);
    transaction.Commit();
}

std::string StoreItem(Database& system, const std::vector<platform::Variant>& key, std::string_view item,
                      std::string_view value) {
    TransactionGuard transaction(system);
    std::vector<platform::Variant> row = key;
    row.push_back(WideTextOf(kWholeDocument));
    // A setting that holds a whole document takes no items, and the answer returns before anything
    // is written.
    if (QueryValue(system, "SELECT 1 FROM USER_SETTINGS" + std::string(kSettingWhere) + " AND ITEM = ?", row))
        return "the setting is kept as a whole document; save it with the path \".\"";
    // One vector serves all three statements: the key plus "." for the check, the key plus the
    // item for the delete, and then the key, item and value for the insert.
    row.back() = WideTextOf(item);
    ExecuteWrite(system, "DELETE FROM USER_SETTINGS" + std::string(kSettingWhere) + " AND ITEM = ?", row);
    row.push_back(WideTextOf(value));
    ExecuteWrite(system,
                 "INSERT INTO USER_SETTINGS (COMPANY_ID, USER_ID, PROGRAM_ID, SETTING, ITEM, VALUE) "
                 "VALUES (?, ?, ?, ?, ?, ?)",
                 row);
    transaction.Commit();
    return "";
}

}  // namespace

std::optional<std::string> GetUserDefine(Database& system, std::string_view companyId,
                                         std::string_view userId, std::string_view programId,
                                         std::string_view setting) {
    // The first program with any row wins; items saved for kEveryProgram are not merged with the
    // real program's.
    for (const std::string_view program : {programId, kEveryProgram}) {
        const auto rows = QueryRows(
            system, "SELECT ITEM, VALUE FROM USER_SETTINGS" + std::string(kSettingWhere) + " ORDER BY ITEM",
            SettingKey(companyId, userId, program, setting));
        if (rows.empty()) continue;
        std::string items;
        for (const Row& row : rows) {
            const std::string item = Utf8Of(row[0]);
            if (item == kWholeDocument) return Utf8Of(row[1]);
            // Example: items Title "a<b" and Width 3 of setting Grid read as
            // <Grid><Title>a&lt;b</Title><Width>3</Width></Grid>, in ITEM order.
            items += "<" + item + ">" + EscapeXmlText(Utf8Of(row[1])) + "</" + item + ">";
        }
        return "<" + std::string(setting) + ">" + items + "</" + std::string(setting) + ">";
    }
    return std::nullopt;
}

std::string SetUserDefine(Database& system, std::string_view companyId, std::string_view userId,
                          std::string_view program, std::string_view path, std::string_view value) {
    try {
        if (path == kWholeDocument) {
            const std::string setting = RootElementName(value);
            if (!IsXmlName(setting)) return "the document has no root element";
            StoreDocument(system, SettingKey(companyId, userId, program, setting), value);
            return "";
        }
        const size_t slash = path.find('/');
        const std::string_view setting = path.substr(0, slash);
        // Example: "Grid/Width" gives setting Grid and item Width; "Grid" alone leaves the item
        // empty, "Grid/A/B" puts a '/' in it, and both are refused.
        const std::string_view item = slash == std::string_view::npos ? "" : path.substr(slash + 1);
        if (!IsXmlName(setting) || !IsXmlName(item))
            return "a setting path is \"Setting/Item\" or \".\", not \"" + std::string(path) + "\"";
        return StoreItem(system, SettingKey(companyId, userId, program, setting), item, value);
    } catch (const EStorageError& error) {
        return error.Message();
    }
}

}  // namespace server
