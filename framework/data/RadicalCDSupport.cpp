/*
 * Converts texts between the client and the application server through the server code page, reads
 * a row's FLAG save counter and splits name lists into trimmed names.
 */
#include "framework/data/RadicalCDSupport_p.h"

#include "framework/kernel/LibStrs.h"
#include "platform/core/AnsiString.h"
#include "platform/core/UserDefinedCharacters.h"
#include "platform/db/Field.h"

#include <cmath>

namespace framework::radical_detail {

using platform::Variant;

Variant ServerTextArray(const std::vector<std::string>& texts) {
    std::vector<Variant> items;
    items.reserve(texts.size());
    for (const std::string& text : texts) items.push_back(ServerText(text));
    return Variant::ArrayOf(std::move(items));
}

Variant ServerText(std::string_view text) {
    return Variant(platform::CarriedToWide(kServerCodePage, text));
}

std::string AnsiTextOf(const Variant& answer) {
    if (answer.IsEmptyOrNull()) return {};
    return VarWideToCodePage(answer, kServerCodePage).AsString();
}

// Empty, null, blank-text, non-finite and out-of-range values all read 0; any other value is
// rounded to the nearest integer, so -2.6 gives -3 while 1000 gives 0.
int64_t FlagValue(const platform::TField& flag) {
    // The largest save count, in either sign.
    constexpr double kMaxFlag = 999;
    const Variant value = flag.Value();
    if (value.IsEmptyOrNull()) return 0;
    if (value.IsString() && platform::Trim(value.AsString()).empty()) return 0;
    const double number = value.AsFloat();
    if (!std::isfinite(number) || std::fabs(number) > kMaxFlag) return 0;
    return std::llround(number);
}

// Tokens are taken one by one with PopToken and trimmed, and blank ones are skipped, so an empty
// or all-blank list gives an empty vector.
std::vector<std::string> SplitNames(std::string_view list, std::string_view separator) {
    std::vector<std::string> names;
    std::string rest(list);
    while (!rest.empty()) {
        std::string name = platform::Trim(PopToken(rest, separator));
        if (!name.empty()) names.push_back(std::move(name));
    }
    return names;
}

}  // namespace framework::radical_detail
