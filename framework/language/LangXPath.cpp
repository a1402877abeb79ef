/*
 * Builds a descendant XPath from a name only when the name is an ASCII identifier: a letter or
 * underscore first, then letters, digits or underscores.
 */
#include "framework/language/LangXPath.h"

#include <algorithm>

namespace framework {
namespace {

bool IsIdentifierStart(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

bool IsIdentifier(std::string_view name) {
    return !name.empty() && IsIdentifierStart(name.front()) &&
           std::all_of(name.begin(), name.end(),
                       [](char c) { return IsIdentifierStart(c) || (c >= '0' && c <= '9'); });
}

}  // namespace

std::string ElementXPath(std::string_view name) {
    return IsIdentifier(name) ? "//" + std::string(name) : std::string();
}

}  // namespace framework
