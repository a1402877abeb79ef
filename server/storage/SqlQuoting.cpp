/*
 * Wraps text in a quote character, doubling each occurrence of that character inside, for the
 * names and literals of SQL the server writes.
 */
#include "server/storage/SqlQuoting.h"

namespace server {
namespace {

std::string Quote(std::string_view text, char quote) {
    std::string quoted(1, quote);
    for (const char c : text) {
        // Doubling keeps the text inside the quotes: O'Brien becomes 'O''Brien'.
        if (c == quote) quoted += quote;
        quoted += c;
    }
    quoted += quote;
    return quoted;
}

}  // namespace

std::string QuoteIdentifier(std::string_view name) {
    return Quote(name, '"');
}

std::string QuoteLiteral(std::string_view text) {
    return Quote(text, '\'');
}

std::string QuotedList(const std::vector<std::string>& names) {
    std::string list;
    // An empty vector gives ""; the separator goes only before second and later names, since a
    // quoted name is never empty.
    for (const std::string& name : names) list += (list.empty() ? "" : ", ") + QuoteIdentifier(name);
    return list;
}

}  // namespace server
