/*
 * Boolean, date and time, and BLOB fields built on TField. Each overrides how text becomes a
 * stored Variant (ParseText), how incoming values are normalised (ConvertValue) and how the value
 * is shown (FormatText, GetAsString, NullText). The date and time subclasses differ only by
 * DataType, which ConvertValue, ParseText and FormatText branch on; TMemoField likewise only
 * changes the BLOB type.
 */
#include "platform/db/OtherFields.h"

#include "platform/core/AnsiString.h"
#include "platform/core/DateTime.h"
#include "platform/core/Exceptions.h"
#include "platform/vcl/PropertyBuilder.h"

#include <cmath>

namespace platform {

// ---- TBooleanField

QVR_PUBLISHED(TBooleanField, p) {
    p.Property("DisplayValues", &TBooleanField::DisplayValues, &TBooleanField::SetDisplayValues);
}

TBooleanField::TBooleanField(TComponent* owner) : TField(owner, ftBoolean) {}

// "yes;no" gives yes/no; "yes" alone leaves the false name empty and ";no" leaves the true name
// empty; an empty string restores True/False.
void TBooleanField::SetDisplayValues(const std::string& values) {
    displayValues_ = values;
    const size_t separator = values.find(';');
    if (values.empty()) {
        trueText_ = "True";
        falseText_ = "False";
    } else {
        trueText_ = values.substr(0, separator);
        falseText_ = separator == std::string::npos ? std::string() : values.substr(separator + 1);
    }
    LayoutChanged();
}

Variant TBooleanField::ParseText(const std::string& text) const {
    if (text.empty()) {
        // An empty name is a value of its own; otherwise the empty text clears.
        if (falseText_.empty()) return Variant(false);
        if (trueText_.empty()) return Variant(true);
        return Variant::Null();
    }
    // The false name is tried first, so a text that begins both names selects false.
    if (StartsText(text, falseText_)) return Variant(false);
    if (StartsText(text, trueText_)) return Variant(true);
    throw EDatabaseError("'" + text + "' is not a valid boolean value for field '" + DisplayName() + "'");
}

std::string TBooleanField::GetAsString() const {
    const Variant value = Value();
    if (value.IsEmptyOrNull()) return {};
    return value.AsBoolean() ? trueText_ : falseText_;
}

// ---- dates and times

QVR_PUBLISHED(TDateTimeField, p) {
    p.Property("DisplayFormat", &TDateTimeField::DisplayFormat, &TDateTimeField::SetDisplayFormat);
}

TDateTimeField::TDateTimeField(TComponent* owner) : TDateTimeField(owner, ftDateTime) {}

TDateTimeField::TDateTimeField(TComponent* owner, TFieldType dataType) : TField(owner, dataType) {}

void TDateTimeField::SetDisplayFormat(const std::string& format) {
    displayFormat_ = format;
    LayoutChanged();
}

Variant TDateTimeField::ConvertValue(const Variant& value) const {
    if (value.IsEmptyOrNull()) return Variant::Null();
    const TDateTime stamp = value.AsDateTime();
    // A date keeps the whole day part; a time keeps the fraction with its sign dropped, so -1.25
    // gives 0.25.
    if (DataType() == ftDate) return Variant::FromDate(std::trunc(stamp));
    if (DataType() == ftTime) return Variant::FromDate(std::fabs(stamp - std::trunc(stamp)));
    return Variant::FromDate(stamp);
}

Variant TDateTimeField::ParseText(const std::string& text) const {
    if (Trim(text).empty()) return Variant::Null();
    TDateTime stamp = 0;
    // The text is parsed trimmed, but the error quotes it as given.
    if (!TryStrToDateTime(Trim(text), stamp)) {
        const char* what = DataType() == ftDate ? "date" : DataType() == ftTime ? "time" : "date and time";
        throw EConvertError("'" + text + "' is not a valid " + what);
    }
    return Variant::FromDate(stamp);
}

std::string TDateTimeField::FormatText(bool displayText) const {
    const TDateTime stamp = AsDateTime();
    // DisplayFormat applies only to display text; the edit text and AsString use the default
    // formats.
    if (displayText && !displayFormat_.empty()) return FormatDateTime(displayFormat_, stamp);
    if (DataType() == ftDate) return FormatDateTime(ShortDateFormat, stamp);
    if (DataType() == ftTime) return FormatDateTime(LongTimeFormat, stamp);
    return DateTimeToStr(stamp);
}

int TDateTimeField::DefaultDisplayWidth() const {
    // 18 for date and time, 10 for a date or a time alone.
    return DataType() == ftDateTime ? 18 : 10;
}

QVR_PUBLISHED(TDateField, p) {}

TDateField::TDateField(TComponent* owner) : TDateTimeField(owner, ftDate) {}

QVR_PUBLISHED(TTimeField, p) {}

TTimeField::TTimeField(TComponent* owner) : TDateTimeField(owner, ftTime) {}

// ---- BLOBs and memos

QVR_PUBLISHED(TBlobField, p) {}

TBlobField::TBlobField(TComponent* owner) : TBlobField(owner, ftBlob) {}

TBlobField::TBlobField(TComponent* owner, TFieldType dataType) : TField(owner, dataType) {}

Variant TBlobField::ConvertValue(const Variant& value) const {
    if (value.IsEmptyOrNull()) return Variant::Null();
    // Arrays are read as raw bytes and other values as strings; an empty result stores Null.
    std::string bytes = value.IsArray() ? value.AsBytes() : value.AsString();
    if (bytes.empty()) return Variant::Null();
    return Variant(std::move(bytes));
}

Variant TBlobField::ParseText(const std::string& text) const {
    return ConvertValue(Variant(text));
}

std::string TBlobField::NullText() const {
    // "(Memo)" from TMemoField: the class name without its "T" and "Field".
    const std::string& name = ClassName();
    // "TBlobField" has 10 characters, so substr(1, 4) yields "Blob"; "TMemoField" yields "Memo".
    return "(" + name.substr(1, name.size() - 6) + ")";
}

std::string TBlobField::FormatText(bool) const {
    // A non-null value is shown upper-cased, "(BLOB)" or "(MEMO)", never its contents.
    return AnsiUpperCase(NullText());
}

QVR_PUBLISHED(TMemoField, p) {}

TMemoField::TMemoField(TComponent* owner) : TBlobField(owner, ftMemo) {}

}  // namespace platform
