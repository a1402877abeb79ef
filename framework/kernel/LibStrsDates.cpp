// Date styles and compact date texts of the runtime library.
#include "framework/kernel/LibStrs.h"

#include <array>
#include <optional>

#include "platform/core/AnsiString.h"

namespace framework {

namespace {

struct Ymd {
    int year, month, day;
};

bool ValidStyle(int style) {
    return style >= 1 && style <= 5;
}

/// The year as written in a style: Minguo styles count from 1911.
int StyledYear(int style, int year) {
    // Example: 2024 is written as 113 in styles 4 and 5.
    return style >= 4 ? year - 1911 : year;
}

/// Year, month and day as the style orders the three fields of a text.
Ymd OrderByStyle(int style, int first, int second, int third) {
    // Styles 2 and 3 carry the year last; the Minguo styles add 1911 back, so fields 113, 5, 1
    // give 2024-05-01.
    switch (style) {
        case 2:
            return {third, first, second};
        case 3:
            return {third, second, first};
        case 4:
        case 5:
            return {first + 1911, second, third};
        default:
            return {first, second, third};
    }
}

/// Three trimmed fields split at `separator`, each read as an integer or `invalid`.
std::array<int, 3> ReadFields(std::string_view text, std::string_view separator, int invalid) {
    // A missing field pops as empty text and reads as invalid, and anything after the third field
    // is ignored, so "2024-05" gives a third field of invalid.
    std::string rest(text);
    std::array<int, 3> fields{};
    for (int& f : fields) {
        int32_t v = 0;
        f = platform::TryStrToInt(platform::Trim(PopToken(rest, separator)), v) ? v : invalid;
    }
    return fields;
}

/// A fixed-width run of decimal digits, or nullopt.
std::optional<int> Digits(std::string_view text, size_t pos, size_t len) {
    if (pos + len > text.size()) return std::nullopt;
    int value = 0;
    // Only ASCII digits are accepted, so a sign or a blank makes the whole run invalid.
    for (char c : text.substr(pos, len)) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

// Fields are not range-checked here: "20241399" parses as 2024, 13, 99, and the calendar check is
// left to the callers.
std::optional<Ymd> CompactParts(std::string_view compact) {
    auto y = Digits(compact, 0, 4), m = Digits(compact, 4, 2), d = Digits(compact, 6, 2);
    if (!y || !m || !d) return std::nullopt;
    return Ymd{*y, *m, *d};
}

}  // namespace

std::string DateToStyledText(int style, std::string_view separator, TDateTime date) {
    if (date == 0 || !ValidStyle(style)) return {};
    int y = 0, m = 0, d = 0;
    platform::DecodeDate(date, y, m, d);
    // Only the first character of the separator is used: "--" prints like "-", and an empty
    // separator joins the fields directly.
    const std::string sep = separator.empty() ? std::string() : std::string(1, separator.front());
    const char* sp = sep.c_str();
    switch (style) {
        case 1:
            return platform::Format("%.4d%s%.2d%s%.2d", y, sp, m, sp, d);
        case 2:
            return platform::Format("%.2d%s%.2d%s%.4d", m, sp, d, sp, y);
        case 3:
            return platform::Format("%.2d%s%.2d%s%.4d", d, sp, m, sp, y);
        case 4:
            // Style 4 pads the Minguo year to two digits and style 5 to three: 1920 prints as "09"
            // or "009", and 2024 as "113" in both.
            return platform::Format("%.2d%s%.2d%s%.2d", StyledYear(style, y), sp, m, sp, d);
        default:
            return platform::Format("%.3d%s%.2d%s%.2d", StyledYear(style, y), sp, m, sp, d);
    }
}

std::string DateTimeToStyledText(int style, std::string_view separator, TDateTime dateTime) {
    const std::string date = DateToStyledText(style, separator, dateTime);
    if (date.empty()) return date;
    int h = 0, n = 0, s = 0, ms = 0;
    platform::DecodeTime(dateTime, h, n, s, ms);
    // The time part is appended as " hh:nn:ss:zzz" whenever the date part is not empty.
    return date + platform::Format(" %.2d:%.2d:%.2d:%.3d", h, n, s, ms);
}

TDateTime StyledTextToDate(std::string_view text, int style, std::string_view separator) {
    if (platform::Trim(text).empty()) return 0;
    // Fields that are missing or not numbers become -1 and fail the sign test below.
    auto fields = ReadFields(text, separator, -1);
    // The fields are 16-bit values: larger numbers wrap before the sign test.
    for (int& f : fields) f = static_cast<int16_t>(static_cast<uint16_t>(f));
    if (fields[0] <= 0 || fields[1] <= 0 || fields[2] <= 0 || style <= 0 || style > 5) return 0;
    const Ymd ymd = OrderByStyle(style, fields[0], fields[1], fields[2]);
    TDateTime first = 0;
    // The first day of the month is encoded and the day added as an offset, so "2024-02-30" in
    // style 1 gives 2024-03-01, while month 13 gives 0.
    if (!platform::TryEncodeDate(ymd.year, ymd.month, 1, first)) return 0;
    return first + (ymd.day - 1);
}

std::string StyledTextToCompact(std::string_view text, int style, std::string_view separator) {
    if (platform::Trim(text).empty()) return "0";
    std::array<int, 3> fields{};
    if (separator.empty()) {
        // Without a separator the text is cut at fixed widths 4, 2 and 2 before the style orders
        // the fields; a missing or non-numeric part reads as 0.
        const size_t starts[] = {0, 4, 6}, lengths[] = {4, 2, 2};
        for (int i = 0; i < 3; ++i) {
            int32_t v = 0;
            const std::string_view part = starts[i] < text.size() ? text.substr(starts[i], lengths[i]) : "";
            fields[i] = platform::TryStrToInt(part, v) ? v : 0;
        }
    } else {
        fields = ReadFields(text, separator, 0);
    }
    if (fields[0] <= 0 || fields[1] <= 0 || fields[2] <= 0) return "0";
    // An invalid style is read as style 1, and no calendar check follows, so "2024-13-40" gives
    // "20241340".
    const Ymd ymd = OrderByStyle(ValidStyle(style) ? style : 1, fields[0], fields[1], fields[2]);
    return ZeroPadInt(4, ymd.year) + ZeroPadInt(2, ymd.month) + ZeroPadInt(2, ymd.day);
}

TDateTime CompactToDate(std::string_view compact) {
    if (compact.size() != 8) return 0;
    const auto ymd = CompactParts(compact);
    TDateTime date = 0;
    // TryEncodeDate rejects dates that do not exist, such as 20240230, so the result is then 0.
    if (!ymd || !platform::TryEncodeDate(ymd->year, ymd->month, ymd->day, date)) return 0;
    return date;
}

TDateTime CompactToDateTime(std::string_view compact) {
    // Seventeen bytes: eight for the date, two each for hours, minutes and seconds, and three for
    // milliseconds.
    if (compact.size() != 17) return 0;
    const TDateTime date = CompactToDate(compact.substr(0, 8));
    auto h = Digits(compact, 8, 2), n = Digits(compact, 10, 2), s = Digits(compact, 12, 2),
         ms = Digits(compact, 14, 3);
    TDateTime time = 0;
    if (date == 0 || !h || !n || !s || !ms || !platform::TryEncodeTime(*h, *n, *s, *ms, time)) return 0;
    return date + time;
}

bool IsValidCompactDate(std::string_view compact) {
    if (compact.empty()) return true;
    // The bounds compare as text, which orders eight-digit dates correctly; non-digit bytes are
    // caught by CompactParts below.
    if (compact.size() != 8 || compact < "17530101" || compact > "99991231") return false;
    const auto ymd = CompactParts(compact);
    TDateTime date = 0;
    return ymd && platform::TryEncodeDate(ymd->year, ymd->month, ymd->day, date);
}

}  // namespace framework
