/*
 * Text helpers of the runtime library: padding, splitting at separators, replacing, SQL quoting,
 * zero-padded integers and button captions. Separator searches use platform::AnsiPos, whose
 * positions are 1-based and 0 when nothing is found. GetToken works by calling PopToken repeatedly
 * on a copy, so both follow the same rule: a missing or empty separator yields the whole remaining
 * text. None of the functions keeps state between calls.
 */
#include "framework/kernel/LibStrs.h"

#include <algorithm>
#include <array>
#include <cinttypes>

#include "platform/core/AnsiString.h"
#include "platform/core/DesignText.h"

namespace framework {

using namespace platform::literals;

namespace {

std::string Pad(std::string_view text, int width, int fillCode, bool left) {
    // Example: Pad("ab", 5, '0', true) gives "000ab"; a width of 0 or below returns the text as it
    // is.
    if (width <= 0 || text.size() >= static_cast<size_t>(width)) return std::string(text);
    std::string fill(static_cast<size_t>(width) - text.size(), static_cast<char>(fillCode));
    return left ? fill + std::string(text) : std::string(text) + fill;
}

}  // namespace

std::string PadLeft(std::string_view text, int width, int fillCode) {
    return Pad(text, width, fillCode, true);
}

std::string PadRight(std::string_view text, int width, int fillCode) {
    return Pad(text, width, fillCode, false);
}

std::string GetToken(std::string_view text, std::string_view separator, int n) {
    if (n < 1 || text.empty()) return {};
    std::string rest(text);
    for (int field = 1;; ++field) {
        // Whether this is the last field is decided before PopToken consumes it: "a;b;c" with n =
        // 4 pops "c" as field 3 and then returns empty.
        const bool last = separator.empty() || platform::AnsiPos(separator, rest) == 0;
        std::string token = PopToken(rest, separator);
        if (field == n) return token;
        if (last) return {};
    }
}

std::string PopToken(std::string& text, std::string_view separator) {
    const size_t pos = separator.empty() ? 0 : platform::AnsiPos(separator, text);
    if (pos == 0) {
        std::string all = std::move(text);
        text.clear();
        return all;
    }
    // AnsiPos is 1-based, so the head is pos - 1 bytes: "ab;cd" gives pos 3, head "ab", and leaves
    // text as "cd" with the separator removed.
    std::string head = text.substr(0, pos - 1);
    text.erase(0, pos - 1 + separator.size());
    return head;
}

int CountFields(std::string_view text, char separator) {
    if (text.empty()) return 0;
    const std::string_view sep(&separator, 1);
    int count = 1;
    // Each search starts one past the last hit, so adjacent separators count separately: "a;;b"
    // gives 3.
    for (size_t pos = platform::AnsiPos(sep, text); pos != 0; pos = platform::AnsiPos(sep, text, pos + 1))
        ++count;
    return count;
}

std::string ReplaceAll(std::string_view text, std::string_view oldText, std::string_view newText, bool trim) {
    std::string result = platform::SameText(oldText, newText)
                             ? std::string(text)
                             : platform::StringReplaceAll(text, oldText, newText);
    return trim ? platform::Trim(result) : result;
}

std::string QuotedSqlText(std::string_view text) {
    // Example: O'Neil becomes 'O''Neil'.
    return "'" + platform::StringReplaceAll(text, "'", "''") + "'";
}

std::string ZeroPadInt(int width, int64_t value) {
    // A precision of 0 would print nothing at all for the value 0: every number keeps one digit.
    return platform::Format("%.*" PRId64, std::max(width, 1), value);
}

std::string ButtonCaption(std::string_view name) {
    struct Caption {
        std::string_view name;
        const std::string& caption;
    };
    static const std::array<Caption, 11> captions{{
        {"Yes", "是(&Y)"_gb},
        {"No", "否(&N)"_gb},
        {"OK", "确定"_gb},
        {"Cancel", "取消"_gb},
        {"Abort", "中断(&A)"_gb},
        {"Retry", "重试(&R)"_gb},
        {"Ignore", "忽略(&I)"_gb},
        {"All", "全部(&A)"_gb},
        {"NoToAll", "全否(&o)"_gb},
        {"YesToAll", "全是(&A)"_gb},
        {"Help", "帮助(&H)"_gb},
    }};
    // Names match exactly and case-sensitively, so "yes" is returned unchanged.
    for (const Caption& c : captions)
        if (c.name == name) return c.caption;
    return std::string(name);
}

Variant IfThenVar(bool condition, const Variant& a, const Variant& b) {
    return condition ? a : b;
}

bool VarIsEmptyOrNull(const Variant& value) {
    return value.IsEmptyOrNull();
}

bool IsLoopbackAddress(std::string_view address) {
    return address == "127.0.0.1";
}

}  // namespace framework
