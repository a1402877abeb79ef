#pragma once
// Dates and times as the runtime counts them: days since 1899-12-30, the fraction being the time of day.
// Dates before the epoch are negative; their fraction still counts forward from midnight
// (-1.25 is 1899-12-29 06:00).

#include <string>
#include <string_view>

namespace platform {

using TDateTime = double;

/// The process locale's formats: "/" separates the parts of a date, ":" those of a time.
inline constexpr std::string_view ShortDateFormat = "yyyy/m/d";
inline constexpr std::string_view LongTimeFormat = "h:nn:ss";

bool IsLeapYear(int year);
/// Days of the month; 0 for a month outside 1..12.
int DaysInMonth(int year, int month);

/// Encodes a calendar date of the years 1..9999; false for a date that does not exist.
bool TryEncodeDate(int year, int month, int day, TDateTime& date);
/// As TryEncodeDate; raises EConvertError for a date that does not exist.
TDateTime EncodeDate(int year, int month, int day);
/// Encodes a time of day (hour 0..23, minute and second 0..59, millisecond 0..999).
bool TryEncodeTime(int hour, int minute, int second, int msec, TDateTime& time);
/// As TryEncodeTime; raises EConvertError for an invalid time.
TDateTime EncodeTime(int hour, int minute, int second, int msec);
/// Date and time in one value, correct for dates before the epoch too.
bool TryEncodeDateTime(int year, int month, int day, int hour, int minute, int second, int msec,
                       TDateTime& dateTime);

/// The calendar date; a time that rounds up to midnight counts for the next day. Values outside the
/// years 1..9999 decode to 0/0/0.
void DecodeDate(TDateTime dateTime, int& year, int& month, int& day);
/// The time of day rounded to the millisecond, never 24:00:00.000 (that is 0:00 of the next day).
void DecodeTime(TDateTime dateTime, int& hour, int& minute, int& second, int& msec);

/// The local date and time from the clock, or the fixed time of an active ScopedClockOverride.
TDateTime Now();
/// Today: Now() without its time.
TDateTime Date();

/// Pins Now() and Date() to a fixed moment while it lives (tests); overrides nest.
class ScopedClockOverride {
  public:
    explicit ScopedClockOverride(TDateTime fixed);
    ~ScopedClockOverride();
    ScopedClockOverride(const ScopedClockOverride&) = delete;
    ScopedClockOverride& operator=(const ScopedClockOverride&) = delete;

  private:
    const TDateTime* previous_;
    TDateTime fixed_;
};

/// Formats with the tokens yyyy/yy, mm/m (minutes right after an hour token), dd/d, hh/h, nn/n, ss/s,
/// zzz/z, in either case; every other character is copied as it stands.
std::string FormatDateTime(std::string_view format, TDateTime dateTime);
/// ShortDateFormat, followed by " " and LongTimeFormat unless the time is midnight.
std::string DateTimeToStr(TDateTime dateTime);
/// Reads "y/m/d", "y-m-d", "h:n[:s[.z]]" or a date, a blank and a time; false for anything else.
bool TryStrToDateTime(std::string_view text, TDateTime& dateTime);

}  // namespace platform
