// Percentages kept as fractions, and numbers entered within their registered digits.
#include "framework/data/RadicalFieldText.h"

#include "framework/data/RadicalFieldText_p.h"
#include "framework/kernel/LibStrs.h"
#include "platform/core/AnsiString.h"
#include "platform/core/Exceptions.h"
#include "platform/db/Field.h"

#include <algorithm>

namespace framework {

using namespace field_text;
using platform::TField;
using platform::Variant;

namespace {

/// The number in a percent mask text "iii.ff%": the parts around the first "." up to the "%".
std::optional<double> PercentNumber(std::string_view text) {
    const size_t percent = text.find('%');
    const std::string_view number = text.substr(0, percent);
    const size_t dot = number.find('.');
    const std::string whole = platform::Trim(number.substr(0, dot));
    const std::string fraction =
        dot == std::string_view::npos ? std::string() : platform::Trim(number.substr(dot + 1));
    double value = 0;
    if (!platform::TryStrToFloat(whole + "." + fraction, value)) return std::nullopt;
    return value;
}

/// The largest value the digit definition allows, as text: its integer digits as nines, and with
/// registered decimals as many decimal nines as both allow.
std::string DigitLimit(const TDigitDefinition& digits, std::optional<int> registeredDecimals) {
    const int integerDigits = std::max(digits.totalDigits - digits.decimals, 0);
    std::string limit = integerDigits > 0 ? std::string(static_cast<size_t>(integerDigits), '9') : "0";
    const int decimals = registeredDecimals ? std::min(*registeredDecimals, digits.decimals) : 0;
    if (decimals > 0) limit += "." + std::string(static_cast<size_t>(decimals), '9');
    return limit;
}

/// The value as the field keeps it; 0 when the field's kind cannot hold it (an integer field and
/// 1E12, a currency beyond its range).
Variant StoredNumber(const TField& field, double value) {
    try {
        return field.ConvertValue(Variant(value));
    } catch (const platform::Exception&) {
        return field.ConvertValue(Variant(0));
    }
}

}  // namespace

void TFieldTextHandlers::PercentFieldGetText(TField* sender, std::string& text, bool) {
    const auto fraction = FloatValue(*sender);
    text = fraction ? platform::Format("%3.2f%%", *fraction * 100) : std::string();
}

void TFieldTextHandlers::PercentFieldSetText(TField* sender, const std::string& text) {
    sender->SetValue(Variant(PercentNumber(text).value_or(0) / 100));
}

void TFieldTextHandlers::NumberFieldSetText(TField* sender, const std::string& text) {
    if (!IsNumericKind(*sender)) {
        sender->SetAsString(text);
        return;
    }
    const std::string number = platform::Trim(platform::StringReplaceAll(text, ",", ""));
    // Empty and unreadable texts count as 0.
    double value = 0;
    if (!platform::TryStrToFloat(number, value)) value = 0;
    const std::optional<int> decimals = host_.RegisteredDecimals(*sender);
    if (decimals) value = RoundFloat(*decimals, value);
    if (const auto digits = host_.DigitDefinition(*sender)) {
        const std::string limitText = DigitLimit(*digits, decimals);
        double limit = 0;
        platform::TryStrToFloat(limitText, limit);
        if (CompareFloat(value, limit) > 0) {
            host_.ShowError(kAboveLimit, {Variant(sender->DisplayLabel()), Variant(limitText)});
            value = 0;
        } else if (CompareFloat(value, -limit) < 0) {
            host_.ShowError(kBelowLimit, {Variant(sender->DisplayLabel()), Variant("-" + limitText)});
            value = 0;
        }
    }
    sender->SetValue(StoredNumber(*sender, value));
}

}  // namespace framework
