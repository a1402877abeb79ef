/*
 * Converts values assigned to ANSI and wide string fields into text and cuts them to the field's
 * Size. It also publishes Size and FixedChar.
 */
#include "platform/db/StringFields.h"

#include "platform/vcl/PropertyBuilder.h"

namespace platform {

QVR_PUBLISHED(TStringField, p) {
    p.Property("Size", &TStringField::Size, &TStringField::SetSize);
    p.Property("FixedChar", &TStringField::FixedChar, &TStringField::SetFixedChar);
}

TStringField::TStringField(TComponent* owner) : TStringField(owner, ftString) {}

TStringField::TStringField(TComponent* owner, TFieldType dataType) : TField(owner, dataType) {
    // Every string field, wide ones included, starts with Size 20.
    SetSize(20);
}

Variant TStringField::ConvertValue(const Variant& value) const {
    if (value.IsEmptyOrNull()) return Variant::Null();
    std::string text = value.AsString();
    // A Size of 0 or less disables the cut; otherwise Size counts bytes, so "abcdef" with Size 4
    // becomes "abcd".
    if (Size() > 0 && text.size() > static_cast<size_t>(Size())) text.resize(Size());
    return Variant(std::move(text));
}

QVR_PUBLISHED(TWideStringField, p) {}

TWideStringField::TWideStringField(TComponent* owner) : TStringField(owner, ftWideString) {}

Variant TWideStringField::ConvertValue(const Variant& value) const {
    if (value.IsEmptyOrNull()) return Variant::Null();
    std::u16string text = value.AsWideString();
    // Here Size counts UTF-16 code units, not bytes.
    if (Size() > 0 && text.size() > static_cast<size_t>(Size())) text.resize(Size());
    return Variant(std::move(text));
}

}  // namespace platform
