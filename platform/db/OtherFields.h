#pragma once
// Booleans, dates and times, BLOBs and memos.

#include "platform/db/Field.h"

namespace platform {

/// DisplayValues "yes;no" names the two values for text (default "True;False"); a text selects the
/// value whose name starts with it, ignoring case.
class TBooleanField : public TField {
    QVR_CLASS(TBooleanField, TField)

  public:
    explicit TBooleanField(TComponent* owner);

    const std::string& DisplayValues() const { return displayValues_; }
    void SetDisplayValues(const std::string& values);

  protected:
    /// EDatabaseError "'x' is not a valid boolean value for field '<label>'" for other texts.
    Variant ParseText(const std::string& text) const override;
    std::string GetAsString() const override;
    int DefaultDisplayWidth() const override { return 5; }

  private:
    std::string displayValues_;
    std::string trueText_ = "True";
    std::string falseText_ = "False";
};

/// Date and time; TDateField keeps only the date, TTimeField only the time. DisplayFormat (tokens of
/// FormatDateTime) formats the display text; otherwise the short date and long time formats apply.
class TDateTimeField : public TField {
    QVR_CLASS(TDateTimeField, TField)

  public:
    explicit TDateTimeField(TComponent* owner);

    const std::string& DisplayFormat() const { return displayFormat_; }
    void SetDisplayFormat(const std::string& format);

    Variant ConvertValue(const Variant& value) const override;

  protected:
    TDateTimeField(TComponent* owner, TFieldType dataType);

    /// EConvertError "'x' is not a valid date" (time, date and time).
    Variant ParseText(const std::string& text) const override;
    std::string GetAsString() const override { return FormatText(false); }
    std::string FormatText(bool displayText) const override;
    int DefaultDisplayWidth() const override;

  private:
    std::string displayFormat_;
};

class TDateField : public TDateTimeField {
    QVR_CLASS(TDateField, TDateTimeField)

  public:
    explicit TDateField(TComponent* owner);
};

class TTimeField : public TDateTimeField {
    QVR_CLASS(TTimeField, TDateTimeField)

  public:
    explicit TTimeField(TComponent* owner);
};

/// Binary contents, kept as raw bytes. Grids show "(BLOB)" (null: "(Blob)"), after the class name;
/// AsString gives the bytes. An empty content is Null.
class TBlobField : public TField {
    QVR_CLASS(TBlobField, TField)

  public:
    explicit TBlobField(TComponent* owner);

    /// The exact kind: ftBlob, ftGraphic, ftBytes, ftMemo, ...
    TFieldType BlobType() const { return DataType(); }
    void SetBlobType(TFieldType type) { SetDataType(type); }

    Variant ConvertValue(const Variant& value) const override;

  protected:
    TBlobField(TComponent* owner, TFieldType dataType);

    Variant ParseText(const std::string& text) const override;
    std::string FormatText(bool displayText) const override;
    std::string NullText() const override;
};

/// Text of any length, kept as ANSI bytes.
class TMemoField : public TBlobField {
    QVR_CLASS(TMemoField, TBlobField)

  public:
    explicit TMemoField(TComponent* owner);
};

}  // namespace platform
