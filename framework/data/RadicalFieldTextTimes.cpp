// Times of day kept as HHMM texts and durations kept as integer seconds.
#include "framework/data/RadicalFieldText.h"

#include "framework/data/RadicalFieldText_p.h"
#include "framework/kernel/LibStrs.h"
#include "platform/core/AnsiString.h"
#include "platform/db/Field.h"

#include <algorithm>

namespace framework {

using namespace field_text;
using platform::TField;

namespace {

constexpr std::string_view kTimeSeparator = ":";

/// True for an empty text and for HHMM with hours 0 to 23 and minutes 0 to 59.
bool IsValidTime(std::string_view value) {
    // An empty value is valid because a cleared time is allowed.
    if (value.empty()) return true;
    const auto hours = ReadDigits(value.substr(0, 2), 2);
    // Any length other than four fails. For example, "930" has no minutes and is refused.
    const auto minutes = value.size() == 4 ? ReadDigits(value.substr(2), 2) : std::nullopt;
    return hours && minutes && *hours <= 23 && *minutes <= 59;
}

/// "hhhh:nn:ss" with at least four hour digits, when it is a duration the field can keep.
std::optional<std::string> DurationText(int32_t hours, int32_t minutes, int32_t seconds) {
    const std::string text =
        ZeroPadInt(4, hours) + ":" + ZeroPadInt(2, minutes) + ":" + ZeroPadInt(2, seconds);
    // The length of 10 caps hours at four digits: 10000 hours would give 11 characters and is
    // refused.
    const bool valid =
        text.size() == 10 && hours >= 0 && minutes >= 0 && minutes <= 59 && seconds >= 0 && seconds <= 59;
    return valid ? std::optional<std::string>(text) : std::nullopt;
}

}  // namespace

// ---- time of day

void TFieldTextHandlers::TimeFieldGetText(TField* sender, std::string& text, bool) {
    text = ValueText(*sender);
    // "0930" shows as "09:30". A value shorter than two characters gets the separator at its end.
    if (!text.empty()) text.insert(std::min<size_t>(2, text.size()), kTimeSeparator);
}

void TFieldTextHandlers::TimeFieldSetText(TField* sender, const std::string& text) {
    // An untouched mask such as "  :  " clears the field.
    if (IsBlankPattern(text, kTimeSeparator)) {
        StoreText(*sender, {});
        return;
    }
    const auto parts = SplitParts(text, kTimeSeparator);
    // A missing minutes part reads as 0, so "9" is stored as "0900".
    const auto hours = ReadPart(PartAt(parts, 0)), minutes = ReadPart(PartAt(parts, 1));
    if (!hours || !minutes) Reject(kInvalidTime);
    const std::string time = ZeroPadInt(2, *hours) + ZeroPadInt(2, *minutes);
    // The ranges are checked only after padding. "24:00" is refused, and 100 hours pads to three
    // characters and fails the length check.
    if (!IsValidTime(time)) Reject(kInvalidTime);
    StoreText(*sender, time);
}

void TFieldTextHandlers::TimeFieldValidate(TField* sender) {
    if (IsEditing(*sender) && !IsValidTime(ValueText(*sender))) Reject(kInvalidTime);
}

// ---- duration

void TFieldTextHandlers::SecondFldGetText(TField* sender, std::string& text, bool) {
    const auto seconds = IntegerValue(*sender);
    text = seconds ? SecondsToDuration(*seconds) : std::string();
}

void TFieldTextHandlers::SecondFldSetText(TField* sender, const std::string& text) {
    // The text "0" is stored as 0 directly, without building and summing a duration text.
    if (text == "0") {
        sender->SetValue(platform::Variant(0));
        return;
    }
    const auto parts = SplitParts(text, kTimeSeparator);
    const auto hours = ReadPart(PartAt(parts, 0)), minutes = ReadPart(PartAt(parts, 1)),
               seconds = ReadPart(PartAt(parts, 2));
    const auto duration =
        hours && minutes && seconds ? DurationText(*hours, *minutes, *seconds) : std::nullopt;
    // The dereference below relies on Reject not returning.
    if (!duration) Reject(kInvalidTime);
    // The checked text is summed with a zero duration, and the first element of the answer becomes
    // the stored value.
    const platform::Variant total = AddDurations(*duration, "0000:00:00", 1);
    sender->SetValue(total[0]);
}

}  // namespace framework
