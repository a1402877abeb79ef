/*
 * Handles Delphi-style TDateTime values: the whole part counts days with 1899-12-30 as day 0, and
 * the fraction is the time of day. Encoding goes from calendar fields through DaysFromCivil and
 * TryEncodeTime, and Combine joins the two parts. Decoding goes through Split and CivilFromDays.
 * Now reads the local system clock unless a ScopedClockOverride is in force. FormatDateTime,
 * DateTimeToStr and TryStrToDateTime build text on these and read it back.
 */
#include "platform/core/DateTime.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <ctime>

#include "platform/core/AnsiString.h"
#include "platform/core/CodePage.h"
#include "platform/core/Exceptions.h"

namespace platform {

namespace {

constexpr int64_t kMSecsPerDay = 86'400'000;
// Day number of 1970-01-01, the origin of the civil-day arithmetic below.
constexpr int64_t kUnixEpochDay = 25'569;
// Day numbers of 0001-01-01 and 9999-12-31.
constexpr int64_t kMinDay = -693'593;
constexpr int64_t kMaxDay = 2'958'465;

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
int64_t DaysFromCivil(int year, int month, int day) {
    // Counts the year from March, so a leap day falls last and every month offset before it is
    // fixed; 2024-02-10 is reckoned in year 2023.
    year -= month <= 2;
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const int64_t yearOfEra = year - era * 400;
    const int64_t dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // The offset that makes 1970-01-01 come out as 0.
    return era * 146'097 + dayOfEra - 719'468;
}

void CivilFromDays(int64_t days, int& year, int& month, int& day) {
    days += 719'468;
    const int64_t era = (days >= 0 ? days : days - 146'096) / 146'097;
    const int64_t dayOfEra = days - era * 146'097;
    const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36'524 - dayOfEra / 146'096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int64_t shiftedMonth = (5 * dayOfYear + 2) / 153;
    day = static_cast<int>(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
    month = static_cast<int>(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
    // January and February belong to the March-based year before, hence the added one.
    year = static_cast<int>(yearOfEra + era * 400 + (month <= 2));
}

// A date-time split into its calendar day and the milliseconds since that day's midnight.
struct DayAndTime {
    int64_t day = 0;
    int64_t msec = 0;
    bool valid = false;
};

DayAndTime Split(TDateTime dateTime) {
    // The negated comparison also rejects NaN; any value outside the supported range splits as
    // invalid, with day and msec 0.
    if (!(dateTime > kMinDay - 1 && dateTime < kMaxDay + 1)) return {};
    DayAndTime split{static_cast<int64_t>(std::trunc(dateTime)), 0, true};
    // trunc goes toward zero and the absolute fraction is the time of day: -1.25 gives day -1 and
    // 0.25 × 86,400,000 = 21,600,000 ms, which is 06:00.
    split.msec = std::llround(std::fabs(dateTime - static_cast<double>(split.day)) * kMSecsPerDay);
    // Rounding to the millisecond may reach midnight: that moment belongs to the next calendar day.
    if (split.msec == kMSecsPerDay) {
        split.msec = 0;
        ++split.day;
    }
    return split;
}

// Set only by ScopedClockOverride; while non-null, Now returns this value instead of the system
// clock.
const TDateTime* g_fixedClock = nullptr;

TDateTime SystemNow() {
    using namespace std::chrono;
    const int64_t msecs = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    const std::time_t seconds = static_cast<std::time_t>(msecs / 1000);
    std::tm local{};
    localtime_r(&seconds, &local);
    // Stays 0 when the local date cannot be encoded, for example a year outside 1 to 9999.
    TDateTime now = 0;
    // A leap second shows as 59.
    TryEncodeDateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                      local.tm_sec > 59 ? 59 : local.tm_sec, static_cast<int>(msecs % 1000), now);
    return now;
}

void AppendNumber(std::string& out, int value, int width) {
    // A width of 0 writes no padding; a width of 2 writes 7 as "07".
    out += Format("%0*d", width, value);
}

char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
bool IsAsciiLetter(char c) {
    return LowerAscii(c) >= 'a' && LowerAscii(c) <= 'z';
}

// Reads up to `count` unsigned numbers of at most `maxDigits` digits separated by `separator`.
bool ReadNumbers(std::string_view text, char separator, size_t minCount, size_t maxCount, int maxDigits,
                 int* numbers, size_t& count) {
    count = 0;
    while (true) {
        const size_t end = std::min(text.find(separator), text.size());
        const std::string_view field = text.substr(0, end);
        // Fails on a field past maxCount, an empty field such as in "2024--01", or a field with
        // more digits than maxDigits; the digit limit keeps value within int.
        if (count == maxCount || field.empty() || field.size() > static_cast<size_t>(maxDigits)) return false;
        int value = 0;
        for (char c : field) {
            if (c < '0' || c > '9') return false;
            value = value * 10 + (c - '0');
        }
        numbers[count++] = value;
        // The last field succeeds only when at least minCount numbers were read; "12:30" gives
        // two, enough for a time.
        if (end == text.size()) return count >= minCount;
        text.remove_prefix(end + 1);
    }
}

bool TryStrToDate(std::string_view text, TDateTime& date) {
    // Fields are year, month, day in that order, split on '-' if the text has one, else on '/':
    // "2024/3/5" gives 2024, 3, 5.
    const char separator = text.find('-') != std::string_view::npos ? '-' : '/';
    int parts[3];
    size_t count = 0;
    return ReadNumbers(text, separator, 3, 3, 4, parts, count) &&
           TryEncodeDate(parts[0], parts[1], parts[2], date);
}

bool TryStrToTime(std::string_view text, TDateTime& time) {
    int parts[3] = {0, 0, 0};
    int msec = 0;
    size_t count = 0;
    const size_t dot = text.find('.');
    // The digits after the first dot are read as a count of milliseconds, one to three of them:
    // ".250" is 250 ms.
    if (dot != std::string_view::npos && !ReadNumbers(text.substr(dot + 1), '.', 1, 1, 3, &msec, count))
        return false;
    // With no dot, substr(0, npos) is the whole text; seconds may be left out, so "08:15" is
    // 08:15:00.
    return ReadNumbers(text.substr(0, dot), ':', 2, 3, 2, parts, count) &&
           TryEncodeTime(parts[0], parts[1], parts[2], msec, time);
}

// Before the epoch the fraction still counts forward from midnight, so it moves away from zero.
TDateTime Combine(TDateTime date, TDateTime time) {
    // Date -1 with time 0.25 gives -1.25, which Split reads back as day -1 at 06:00.
    return date < 0 ? date - time : date + time;
}

}  // namespace

bool IsLeapYear(int year) {
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Returning 0 for a bad month makes TryEncodeDate reject it through its day check.
    if (month < 1 || month > 12) return 0;
    return kDays[month - 1] + (month == 2 && IsLeapYear(year) ? 1 : 0);
}

bool TryEncodeDate(int year, int month, int day, TDateTime& date) {
    if (year < 1 || year > 9999 || day < 1 || day > DaysInMonth(year, month)) return false;
    // 1970-01-01 gives 0 + 25,569 = 25,569.
    date = static_cast<TDateTime>(DaysFromCivil(year, month, day) + kUnixEpochDay);
    return true;
}

TDateTime EncodeDate(int year, int month, int day) {
    TDateTime date = 0;
    if (!TryEncodeDate(year, month, day, date)) throw EConvertError("Invalid argument to date encode");
    return date;
}

bool TryEncodeTime(int hour, int minute, int second, int msec, TDateTime& time) {
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || msec < 0 ||
        msec > 999)
        return false;
    // 12:00 is 43,200,000 / 86,400,000 = 0.5; the largest sum, 86,399,999, fits in int.
    time = static_cast<TDateTime>(((hour * 60 + minute) * 60 + second) * 1000 + msec) / kMSecsPerDay;
    return true;
}

TDateTime EncodeTime(int hour, int minute, int second, int msec) {
    TDateTime time = 0;
    if (!TryEncodeTime(hour, minute, second, msec, time))
        throw EConvertError("Invalid argument to time encode");
    return time;
}

bool TryEncodeDateTime(int year, int month, int day, int hour, int minute, int second, int msec,
                       TDateTime& dateTime) {
    TDateTime date = 0;
    TDateTime time = 0;
    if (!TryEncodeDate(year, month, day, date) || !TryEncodeTime(hour, minute, second, msec, time))
        return false;
    dateTime = Combine(date, time);
    return true;
}

void DecodeDate(TDateTime dateTime, int& year, int& month, int& day) {
    const DayAndTime split = Split(dateTime);
    // A value just below kMaxDay + 1 can round up to midnight of a day past 9999-12-31; that day
    // and invalid input both decode as 0/0/0.
    if (!split.valid || split.day > kMaxDay) {
        year = month = day = 0;
        return;
    }
    CivilFromDays(split.day - kUnixEpochDay, year, month, day);
}

void DecodeTime(TDateTime dateTime, int& hour, int& minute, int& second, int& msec) {
    // An invalid split has msec 0, so it decodes as 00:00:00.000.
    const int64_t time = Split(dateTime).msec;
    hour = static_cast<int>(time / 3'600'000);
    minute = static_cast<int>(time / 60'000 % 60);
    second = static_cast<int>(time / 1000 % 60);
    msec = static_cast<int>(time % 1000);
}

TDateTime Now() {
    return g_fixedClock ? *g_fixedClock : SystemNow();
}

TDateTime Date() {
    // trunc drops the time for negative values too, since Combine stores their time as a further
    // step away from zero.
    return std::trunc(Now());
}

// Overrides nest: each one restores the one before it, so they must end in the reverse order of
// their start.
ScopedClockOverride::ScopedClockOverride(TDateTime fixed) : previous_(g_fixedClock), fixed_(fixed) {
    g_fixedClock = &fixed_;
}

ScopedClockOverride::~ScopedClockOverride() {
    g_fixedClock = previous_;
}

std::string FormatDateTime(std::string_view format, TDateTime dateTime) {
    int year, month, day, hour, minute, second, msec;
    DecodeDate(dateTime, year, month, day);
    DecodeTime(dateTime, hour, minute, second, msec);
    std::string out;
    char lastToken = 0;
    for (size_t i = 0; i < format.size();) {
        // A double-byte character may carry an ASCII letter as its second byte.
        if (IsLeadByte(static_cast<unsigned char>(format[i])) && i + 1 < format.size()) {
            out.append(format.substr(i, 2));
            i += 2;
            continue;
        }
        if (!IsAsciiLetter(format[i])) {
            out += format[i++];
            continue;
        }
        // Letters are matched ignoring case, and a run of the same letter forms one token: "YYyy"
        // is a single four-letter year.
        char token = LowerAscii(format[i]);
        size_t count = 0;
        while (i < format.size() && LowerAscii(format[i]) == token) ++i, ++count;
        // "m" right after an hour means minutes, as in "hh:mm".
        if (token == 'm' && lastToken == 'h') token = 'n';
        lastToken = token;
        // One letter writes no padding and two or more pad to two digits: day 5 gives "5" for "d"
        // and "05" for "dd".
        const int width = count > 1 ? 2 : 0;
        switch (token) {
            case 'y':
                // One or two y's write the last two digits (2024 gives "24"); three or more write
                // four.
                AppendNumber(out, count > 2 ? year : year % 100, count > 2 ? 4 : 2);
                break;
            case 'm':
                AppendNumber(out, month, width);
                break;
            case 'd':
                AppendNumber(out, day, width);
                break;
            case 'h':
                AppendNumber(out, hour, width);
                break;
            case 'n':
                AppendNumber(out, minute, width);
                break;
            case 's':
                AppendNumber(out, second, width);
                break;
            case 'z':
                AppendNumber(out, msec, count > 1 ? 3 : 0);
                break;
            default:
                // Letters that are not tokens are copied as written, for example "T".
                out.append(format.substr(i - count, count));
        }
    }
    return out;
}

std::string DateTimeToStr(TDateTime dateTime) {
    std::string text = FormatDateTime(ShortDateFormat, dateTime);
    int hour, minute, second, msec;
    DecodeTime(dateTime, hour, minute, second, msec);
    // The time is appended only when hour, minute or second is non-zero; milliseconds alone leave
    // it out.
    if (hour != 0 || minute != 0 || second != 0) text += ' ' + FormatDateTime(LongTimeFormat, dateTime);
    return text;
}

bool TryStrToDateTime(std::string_view text, TDateTime& dateTime) {
    text = TrimmedView(text);
    // The first blank separates date from time. Without one, a colon marks a time of day alone;
    // anything else is read as a date.
    const size_t blank = text.find(' ');
    if (blank != std::string_view::npos) {
        TDateTime date = 0;
        TDateTime time = 0;
        if (!TryStrToDate(text.substr(0, blank), date) ||
            !TryStrToTime(TrimmedView(text.substr(blank)), time))
            return false;
        dateTime = Combine(date, time);
        return true;
    }
    if (text.find(':') != std::string_view::npos) return TryStrToTime(text, dateTime);
    return TryStrToDate(text, dateTime);
}

}  // namespace platform
