/*
 * Cuts text into the pieces between the occurrences of a separator that AnsiPos finds.
 */
#include "platform/core/SplitText.h"

#include "platform/core/AnsiString.h"

namespace platform {

std::vector<std::string> SplitText(std::string_view s, std::string_view separator) {
    std::vector<std::string> parts;
    // Positions are 1-based with 0 meaning none, hence the start - 1 offsets.
    size_t start = 1;
    if (!separator.empty())
        for (size_t at = AnsiPos(separator, s); at != 0; at = AnsiPos(separator, s, start)) {
            parts.emplace_back(s.substr(start - 1, at - start));
            start = at + separator.size();
        }
    parts.emplace_back(s.substr(start - 1));
    return parts;
}

}  // namespace platform
