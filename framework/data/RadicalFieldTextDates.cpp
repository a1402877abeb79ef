// Dates and date-times: compact texts in string fields, or date and date-time fields, shown and
// entered in the company's date style.
#include "framework/data/RadicalFieldText.h"

#include "framework/data/RadicalFieldText_p.h"
#include "framework/kernel/LibStrs.h"
#include "platform/db/Field.h"

namespace framework {

using namespace field_text;
using platform::TField;

namespace {

constexpr size_t kCompactDateTimeLength = 17;

/// The compact date a field holds: its text, or the date of a date field (empty when null).
std::string CompactDateOf(const TField& field) {
    if (!IsDateKind(field)) return ValueText(field);
    return field.IsNull() ? std::string() : CompactOf(field.AsDateTime());
}

}  // namespace

std::string TFieldTextHandlers::StyledDateOf(const TField& field, bool withTime) const {
    if (field.IsNull()) return {};
    const int style = host_.DateStyle();
    const std::string separator = host_.DateSeparator();
    if (IsDateKind(field)) {
        const platform::TDateTime value = field.AsDateTime();
        return withTime ? DateTimeToStyledText(style, separator, value)
                        : DateToStyledText(style, separator, value);
    }
    const std::string compact = ValueText(field);
    if (withTime && compact.size() == kCompactDateTimeLength)
        return DateTimeToStyledText(style, separator, CompactToDateTime(compact));
    // Audit dates are written as a date alone; their date still shows.
    return DateToStyledText(style, separator, CompactToDate(compact));
}

void TFieldTextHandlers::DateFieldGetText(TField* sender, std::string& text, bool) {
    text = StyledDateOf(*sender, false);
}

void TFieldTextHandlers::DateTimeFieldGetText(TField* sender, std::string& text, bool) {
    text = StyledDateOf(*sender, true);
}

void TFieldTextHandlers::DateFieldSetText(TField* sender, const std::string& text) {
    const int style = host_.DateStyle();
    const std::string compact = StyledTextToCompact(text, style, host_.DateSeparator());
    const bool complete = compact != "0";
    // The styled readers take any year and roll 30 February over into March: only a real date the
    // system can keep is accepted, anything else stays in the field with the date error.
    if (complete && !IsValidCompactDate(compact)) Reject(kInvalidDate);
    if (IsDateKind(*sender)) {
        if (complete && style >= 1 && style <= 5)
            sender->SetAsDateTime(CompactToDate(compact));
        else
            sender->Clear();
    } else {
        StoreText(*sender, complete ? compact : std::string());
    }
}

void TFieldTextHandlers::DateFieldValidate(TField* sender) {
    if (IsEditing(*sender) && !IsValidCompactDate(CompactDateOf(*sender))) Reject(kInvalidDate);
}

}  // namespace framework
