#pragma once
// Text fields: ANSI strings whose Size counts bytes (fixed char is the same with its own type), and
// wide strings whose Size counts characters. A longer text is cut to Size.

#include "platform/db/Field.h"

namespace platform {

class TStringField : public TField {
    QVR_CLASS(TStringField, TField)

  public:
    /// Size 20 until set.
    explicit TStringField(TComponent* owner);

    /// Fixed-length text (ftFixedChar) rather than variable (ftString).
    bool FixedChar() const { return DataType() == ftFixedChar; }
    void SetFixedChar(bool fixed) { SetDataType(fixed ? ftFixedChar : ftString); }

    Variant ConvertValue(const Variant& value) const override;

  protected:
    TStringField(TComponent* owner, TFieldType dataType);

    /// The empty text is a value, not null.
    Variant ParseText(const std::string& text) const override { return Variant(text); }
    int DefaultDisplayWidth() const override { return Size(); }
};

class TWideStringField : public TStringField {
    QVR_CLASS(TWideStringField, TStringField)

  public:
    explicit TWideStringField(TComponent* owner);

    Variant ConvertValue(const Variant& value) const override;
};

}  // namespace platform
