/*
 * Splits a list at every comma and trims each name; the views point into `list`, so it must
 * outlive them.
 */
#include "server/storage/NameList.h"

#include "platform/core/AnsiString.h"

#include <algorithm>

namespace server {

std::vector<std::string_view> SplitNameList(std::string_view list) {
    std::vector<std::string_view> names;
    size_t start = 0;
    // Using <= adds an empty name after a trailing comma: "A, B," gives A, B and an empty name,
    // and "" gives one empty name.
    while (start <= list.size()) {
        const size_t comma = std::min(list.find(',', start), list.size());
        names.push_back(platform::TrimmedView(list.substr(start, comma - start)));
        start = comma + 1;
    }
    return names;
}

}  // namespace server
