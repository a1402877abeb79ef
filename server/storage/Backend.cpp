/*
 * Checks the names of databases before the backend opens them.
 */
#include "server/storage/Backend.h"

#include <algorithm>

namespace server {
namespace {

constexpr size_t kMaxDatabaseName = 64;

bool IsAsciiLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool IsNameCharacter(char c) {
    return IsAsciiLetter(c) || (c >= '0' && c <= '9') || c == '_';
}

}  // namespace

bool IsDatabaseName(std::string_view name) {
    // The empty check comes before front(); "Co_1" passes, while "1Co" and "a-b" fail.
    return !name.empty() && name.size() <= kMaxDatabaseName && IsAsciiLetter(name.front()) &&
           std::ranges::all_of(name, IsNameCharacter);
}

}  // namespace server
