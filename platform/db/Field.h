#pragma once
// Fields: the columns of a dataset as components, each reading and writing its column in the
// dataset's active record. TField carries what every kind shares (name, label, width, flags, events,
// value access); the derived kinds in StringFields.h, NumericFields.h, ... convert and format.
//
// Text: Text is the edit text and DisplayText the display text; both go through OnGetText when it is
// assigned. SetText goes through OnSetText when assigned, else parses the text as the kind does.

#include "platform/core/DateTime.h"
#include "platform/core/Variant.h"
#include "platform/db/DbTypes.h"
#include "platform/vcl/Component.h"
#include "platform/vcl/Event.h"

#include <cstdint>
#include <string>

namespace platform {

class TDataSet;
class TField;

using TFieldNotifyEvent = Event<"TFieldNotifyEvent", TField*>;
/// procedure (Sender: TField; var Text: string; DisplayText: Boolean)
using TFieldGetTextEvent = Event<"TFieldGetTextEvent", TField*, std::string&, bool>;
/// procedure (Sender: TField; const Text: string)
using TFieldSetTextEvent = Event<"TFieldSetTextEvent", TField*, const std::string&>;

class TField : public TComponent {
    QVR_CLASS(TField, TComponent)

  public:
    /// Leaves its dataset.
    ~TField() override;

    // ---- place and layout

    TDataSet* DataSet() const { return dataSet_; }
    /// Joins `dataSet`'s fields at the end (leaving the previous one); the dataset must be closed.
    void SetDataSet(TDataSet* dataSet);
    const std::string& FieldName() const { return fieldName_; }
    void SetFieldName(const std::string& name);
    TFieldType DataType() const { return dataType_; }
    TFieldKind FieldKind() const { return fieldKind_; }
    void SetFieldKind(TFieldKind kind);
    /// Calculated, internal calculated and lookup fields are not read from the provider.
    bool IsCalculated() const { return fieldKind_ != fkData; }
    /// Bytes of a string field, characters of a wide string, decimals of a BCD field; 0 for the others.
    int Size() const { return size_; }
    void SetSize(int size);
    /// The label of columns and messages; FieldName until one is set.
    std::string DisplayLabel() const { return displayLabel_.empty() ? fieldName_ : displayLabel_; }
    void SetDisplayLabel(const std::string& label);
    /// The name messages give the field (its display label).
    std::string DisplayName() const { return DisplayLabel(); }
    /// Characters a grid column shows; each kind has a default until one is set.
    int DisplayWidth() const { return displayWidth_ > 0 ? displayWidth_ : DefaultDisplayWidth(); }
    void SetDisplayWidth(int width);
    bool Visible() const { return visible_; }
    void SetVisible(bool visible);
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool readOnly) { readOnly_ = readOnly; }
    bool Required() const { return required_; }
    void SetRequired(bool required) { required_ = required; }
    /// Position among the dataset's fields; setting it moves the field.
    int Index() const;
    void SetIndex(int index);
    const std::string& EditMask() const { return editMask_; }
    void SetEditMask(const std::string& mask) { editMask_ = mask; }

    // ---- value in the active record

    /// The value as kept (Null when the field is null or the dataset has no record).
    Variant Value() const;
    /// Converts to the kind's form; raises as the conversion does.
    void SetValue(const Variant& value);
    /// The value the record had when it was fetched (or last applied).
    Variant OldValue() const;
    bool IsNull() const { return CurrentValue().IsEmptyOrNull(); }
    void Clear() { SetValue(Variant::Null()); }
    bool CanModify() const;

    std::string AsString() const { return GetAsString(); }
    void SetAsString(const std::string& text) { SetValue(ParseText(text)); }
    int32_t AsInteger() const;
    void SetAsInteger(int32_t value) { SetValue(Variant(value)); }
    double AsFloat() const;
    void SetAsFloat(double value) { SetValue(Variant(value)); }
    Currency AsCurrency() const;
    void SetAsCurrency(Currency value) { SetValue(Variant(value)); }
    bool AsBoolean() const;
    void SetAsBoolean(bool value) { SetValue(Variant(value)); }
    TDateTime AsDateTime() const;
    void SetAsDateTime(TDateTime value) { SetValue(Variant::FromDate(value)); }

    /// The edit text.
    std::string Text() const;
    void SetText(const std::string& text);
    std::string DisplayText() const;

    TFieldNotifyEvent OnChange;
    TFieldNotifyEvent OnValidate;
    TFieldGetTextEvent OnGetText;
    TFieldSetTextEvent OnSetText;

    // ---- used by the dataset

    /// Position of the column in the dataset's records; -1 while the dataset is closed.
    int FieldSlot() const { return fieldSlot_; }
    void SetFieldSlot(int slot) { fieldSlot_ = slot; }
    /// The value in the form records keep; raises when it does not convert or does not fit.
    virtual Variant ConvertValue(const Variant& value) const;

  protected:
    TField(TComponent* owner, TFieldType dataType);

    /// Value without a copy, valid until the record or the value changes.
    const Variant& CurrentValue() const;

    /// The value parsed from a text: an empty text is Null for every kind but strings.
    virtual Variant ParseText(const std::string& text) const;
    virtual std::string GetAsString() const;
    /// The text of a value that is not null, with the kind's formats (Delphi's GetText).
    virtual std::string FormatText(bool displayText) const { return AsString(); }
    /// The text of a null value.
    virtual std::string NullText() const { return {}; }
    virtual int DefaultDisplayWidth() const { return 10; }
    /// Tells the dataset's controls that the layout changed.
    void LayoutChanged();
    /// Kinds that share a class (string and fixed char, the blob kinds) set their own type.
    void SetDataType(TFieldType type) { dataType_ = type; }

  private:
    TDataSet* dataSet_ = nullptr;
    std::string fieldName_;
    std::string displayLabel_;
    std::string editMask_;
    TFieldType dataType_;
    TFieldKind fieldKind_ = fkData;
    int size_ = 0;
    int displayWidth_ = 0;
    int fieldSlot_ = -1;
    bool visible_ = true;
    bool readOnly_ = false;
    bool required_ = false;
};

}  // namespace platform
