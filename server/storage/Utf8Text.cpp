/*
 * Converts variant text to UTF-8 for the engines, and UTF-8 back to the wide-text variants rows
 * carry.
 */
#include "server/storage/Utf8Text.h"

#include "platform/core/CodePage.h"

namespace server {

std::string Utf8Of(const platform::Variant& value) {
    switch (value.Type()) {
        case platform::varOleStr:
            return platform::WideToUtf8(value.AsWideString());
        case platform::varString:
            return platform::AnsiToUtf8(value.AsString());
        // Every other variant type goes through its text form, which is then read as ANSI.
        default:
            return platform::AnsiToUtf8(value.ToStr());
    }
}

platform::Variant WideTextOf(std::string_view utf8) {
    return platform::Variant(platform::Utf8ToWide(utf8));
}

}  // namespace server
