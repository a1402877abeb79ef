#pragma once
// Number fields. DisplayFormat formats the display text and EditFormat the edit text (DisplayFormat
// when it is empty), both with FormatFloat's rules; without a format integers show plainly and
// floats with FloatToStr. An empty text stores Null; a text that is no number raises EConvertError.

#include "platform/db/Field.h"

#include <cstdint>

namespace platform {

class TNumericField : public TField {
    QVR_CLASS(TNumericField, TField)

  public:
    const std::string& DisplayFormat() const { return displayFormat_; }
    void SetDisplayFormat(const std::string& format);
    const std::string& EditFormat() const { return editFormat_; }
    void SetEditFormat(const std::string& format);

  protected:
    using TField::TField;
    /// The format of the display or edit text.
    const std::string& FormatFor(bool displayText) const;

  private:
    std::string displayFormat_;
    std::string editFormat_;
};

class TIntegerField : public TNumericField {
    QVR_CLASS(TIntegerField, TNumericField)

  public:
    explicit TIntegerField(TComponent* owner);

    /// A value outside the kind's range raises EDatabaseError "<v> is not a valid value for field
    /// '<label>'. The allowed range is <min> to <max>".
    Variant ConvertValue(const Variant& value) const override;

  protected:
    TIntegerField(TComponent* owner, TFieldType dataType, int64_t minValue, int64_t maxValue,
                  int displayWidth);

    Variant ParseText(const std::string& text) const override;
    std::string FormatText(bool displayText) const override;
    int DefaultDisplayWidth() const override { return displayWidth_; }

  private:
    int64_t minValue_;
    int64_t maxValue_;
    int displayWidth_;
};

class TSmallintField : public TIntegerField {
    QVR_CLASS(TSmallintField, TIntegerField)

  public:
    explicit TSmallintField(TComponent* owner);
};

class TWordField : public TIntegerField {
    QVR_CLASS(TWordField, TIntegerField)

  public:
    explicit TWordField(TComponent* owner);
};

class TAutoIncField : public TIntegerField {
    QVR_CLASS(TAutoIncField, TIntegerField)

  public:
    explicit TAutoIncField(TComponent* owner);
};

class TLargeintField : public TNumericField {
    QVR_CLASS(TLargeintField, TNumericField)

  public:
    explicit TLargeintField(TComponent* owner);

  protected:
    Variant ParseText(const std::string& text) const override;
    std::string FormatText(bool displayText) const override;
    int DefaultDisplayWidth() const override { return 15; }
};

class TFloatField : public TNumericField {
    QVR_CLASS(TFloatField, TNumericField)

  public:
    explicit TFloatField(TComponent* owner);

  protected:
    TFloatField(TComponent* owner, TFieldType dataType);

    Variant ParseText(const std::string& text) const override;
    std::string FormatText(bool displayText) const override;
};

/// Money: kept exactly (four decimals); without formats it shows "#,##0.00" and edits "0.00".
class TCurrencyField : public TFloatField {
    QVR_CLASS(TCurrencyField, TFloatField)

  public:
    explicit TCurrencyField(TComponent* owner);

  protected:
    std::string FormatText(bool displayText) const override;
};

/// Fixed-point numbers kept exactly (four decimals); Size is the number of decimals, 4 until set.
class TBCDField : public TFloatField {
    QVR_CLASS(TBCDField, TFloatField)

  public:
    explicit TBCDField(TComponent* owner);

    /// Total digits; 0 when not known.
    int Precision() const { return precision_; }
    void SetPrecision(int precision) { precision_ = precision; }

  private:
    int precision_ = 0;
};

}  // namespace platform
