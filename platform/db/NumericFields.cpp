/*
 * Number fields turn edit text into a Variant and format their value with the field's display or
 * edit format. TNumericField holds both format strings and FormatFor chooses between them.
 * TIntegerField carries a range and a display width, which TSmallintField, TWordField and
 * TAutoIncField set through its protected constructor; ConvertValue enforces that range. The
 * float, currency and BCD fields share ParseFloatText.
 */
#include "platform/db/NumericFields.h"

#include "platform/core/Exceptions.h"
#include "platform/core/NumberText.h"
#include "platform/db/FormatFloat.h"
#include "platform/vcl/PropertyBuilder.h"

#include <limits>

namespace platform {
namespace {

// Empty text stores Null; any other text must parse as a float or raise EConvertError.
Variant ParseFloatText(const std::string& text) {
    if (text.empty()) return Variant::Null();
    double value = 0;
    if (!TryStrToFloat(text, value))
        throw EConvertError("'" + text + "' is not a valid floating point value");
    return Variant(value);
}

}  // namespace

// ---- TNumericField

QVR_PUBLISHED(TNumericField, p) {
    // Exposes both formats as named properties, and each setter calls LayoutChanged.
    p.Property("DisplayFormat", &TNumericField::DisplayFormat, &TNumericField::SetDisplayFormat);
    p.Property("EditFormat", &TNumericField::EditFormat, &TNumericField::SetEditFormat);
}

void TNumericField::SetDisplayFormat(const std::string& format) {
    displayFormat_ = format;
    LayoutChanged();
}

void TNumericField::SetEditFormat(const std::string& format) {
    editFormat_ = format;
    LayoutChanged();
}

const std::string& TNumericField::FormatFor(bool displayText) const {
    // The edit text falls back to the display format; the display text always uses displayFormat_,
    // even when it is empty.
    return displayText || editFormat_.empty() ? displayFormat_ : editFormat_;
}

// ---- integers

QVR_PUBLISHED(TIntegerField, p) {}

// Full int32 range; width 11 fits "-2147483648".
TIntegerField::TIntegerField(TComponent* owner)
    : TIntegerField(owner, ftInteger, std::numeric_limits<int32_t>::min(),
                    std::numeric_limits<int32_t>::max(), 11) {}

TIntegerField::TIntegerField(TComponent* owner, TFieldType dataType, int64_t minValue, int64_t maxValue,
                             int displayWidth)
    : TNumericField(owner, dataType), minValue_(minValue), maxValue_(maxValue), displayWidth_(displayWidth) {}

Variant TIntegerField::ConvertValue(const Variant& value) const {
    if (value.IsEmptyOrNull()) return Variant::Null();
    const int64_t number = value.AsInt64();
    // The range is checked on the int64 value before narrowing: 70000 in a TWordField raises
    // "...allowed range is 0 to 65535". Every range set here fits int32, so the cast keeps the
    // value.
    if (number < minValue_ || number > maxValue_)
        throw EDatabaseError(std::to_string(number) + " is not a valid value for field '" + DisplayName() +
                             "'. The allowed range is " + std::to_string(minValue_) + " to " +
                             std::to_string(maxValue_));
    return Variant(static_cast<int32_t>(number));
}

Variant TIntegerField::ParseText(const std::string& text) const {
    if (text.empty()) return Variant::Null();
    int32_t value = 0;
    // Parsed as int32, so text beyond that range fails here and never reaches ConvertValue's range
    // message.
    if (!TryStrToInt(text, value)) throw EConvertError("'" + text + "' is not a valid integer value");
    return Variant(value);
}

std::string TIntegerField::FormatText(bool displayText) const {
    const std::string& format = FormatFor(displayText);
    // A format sends the integer through FormatFloat, so "#,##0" shows 12345 as "12,345".
    return format.empty() ? IntToStr(AsInteger()) : FormatFloat(format, AsInteger());
}

QVR_PUBLISHED(TSmallintField, p) {}

// Widths match the longest texts: "-32768" is 6 characters and "65535" is 5.
TSmallintField::TSmallintField(TComponent* owner) : TIntegerField(owner, ftSmallint, -32768, 32767, 6) {}

QVR_PUBLISHED(TWordField, p) {}

TWordField::TWordField(TComponent* owner) : TIntegerField(owner, ftWord, 0, 65535, 5) {}

QVR_PUBLISHED(TAutoIncField, p) {}

TAutoIncField::TAutoIncField(TComponent* owner)
    : TIntegerField(owner, ftAutoInc, std::numeric_limits<int32_t>::min(),
                    std::numeric_limits<int32_t>::max(), 11) {}

QVR_PUBLISHED(TLargeintField, p) {}

TLargeintField::TLargeintField(TComponent* owner) : TNumericField(owner, ftLargeint) {}

Variant TLargeintField::ParseText(const std::string& text) const {
    if (text.empty()) return Variant::Null();
    int64_t value = 0;
    if (!TryStrToInt64(text, value)) throw EConvertError("'" + text + "' is not a valid integer value");
    return Variant(value);
}

std::string TLargeintField::FormatText(bool displayText) const {
    const std::string& format = FormatFor(displayText);
    const int64_t value = Value().AsInt64();
    // The value is read as int64 so large values print in full when no format is set.
    return format.empty() ? IntToStr(value) : FormatFloat(format, static_cast<double>(value));
}

// ---- floats

QVR_PUBLISHED(TFloatField, p) {}

TFloatField::TFloatField(TComponent* owner) : TFloatField(owner, ftFloat) {}

TFloatField::TFloatField(TComponent* owner, TFieldType dataType) : TNumericField(owner, dataType) {}

Variant TFloatField::ParseText(const std::string& text) const {
    return ParseFloatText(text);
}

std::string TFloatField::FormatText(bool displayText) const {
    const std::string& format = FormatFor(displayText);
    return format.empty() ? FloatToStr(AsFloat()) : FormatFloat(format, AsFloat());
}

QVR_PUBLISHED(TCurrencyField, p) {}

TCurrencyField::TCurrencyField(TComponent* owner) : TFloatField(owner, ftCurrency) {}

std::string TCurrencyField::FormatText(bool displayText) const {
    const std::string& format = FormatFor(displayText);
    if (!format.empty()) return FormatFloat(format, AsFloat());
    // Without formats, 1234.5 displays as "1,234.50" and edits as "1234.50".
    return FormatFloat(displayText ? "#,##0.00" : "0.00", AsFloat());
}

QVR_PUBLISHED(TBCDField, p) {
    p.Property("Size", &TBCDField::Size, &TBCDField::SetSize);
    p.Property("Precision", &TBCDField::Precision, &TBCDField::SetPrecision);
}

TBCDField::TBCDField(TComponent* owner) : TFloatField(owner, ftBCD) {
    // Size starts at 4 decimals.
    SetSize(4);
}

}  // namespace platform
