/*
 * Builds the field object for one field definition. A private helper picks the concrete field
 * class from the definition's type and passes on size and precision where that class uses them.
 * The public entry point then applies the name and the required and read-only flags, and hands the
 * field to its owner.
 */
#include "platform/db/FieldFactory.h"

#include "platform/core/Exceptions.h"
#include "platform/db/DataSetField.h"
#include "platform/db/FieldDefs.h"
#include "platform/db/NumericFields.h"
#include "platform/db/OtherFields.h"
#include "platform/db/StoredValue.h"
#include "platform/db/StringFields.h"

#include <memory>

namespace platform {
namespace {

std::unique_ptr<TField> NewField(const TFieldDef& def) {
    // Binary types are tested before the switch, so each one becomes a TBlobField that keeps its
    // exact type as blob type.
    if (IsBinaryType(def.dataType)) {
        auto field = std::make_unique<TBlobField>(nullptr);
        field->SetBlobType(def.dataType);
        return field;
    }
    switch (def.dataType) {
        case ftString:
        case ftFixedChar: {
            auto field = std::make_unique<TStringField>(nullptr);
            // One class serves both character types; only this flag keeps them apart.
            field->SetFixedChar(def.dataType == ftFixedChar);
            field->SetSize(def.size);
            return field;
        }
        case ftWideString: {
            auto field = std::make_unique<TWideStringField>(nullptr);
            field->SetSize(def.size);
            return field;
        }
        case ftSmallint:
            return std::make_unique<TSmallintField>(nullptr);
        case ftInteger:
            return std::make_unique<TIntegerField>(nullptr);
        case ftWord:
            return std::make_unique<TWordField>(nullptr);
        case ftAutoInc:
            return std::make_unique<TAutoIncField>(nullptr);
        case ftLargeint:
            return std::make_unique<TLargeintField>(nullptr);
        case ftFloat:
            return std::make_unique<TFloatField>(nullptr);
        case ftCurrency:
            return std::make_unique<TCurrencyField>(nullptr);
        // For BCD, the definition's size is the number of decimal places and its precision the
        // total digits; both are passed on unchanged.
        case ftBCD: {
            auto field = std::make_unique<TBCDField>(nullptr);
            field->SetSize(def.size);
            field->SetPrecision(def.precision);
            return field;
        }
        case ftBoolean:
            return std::make_unique<TBooleanField>(nullptr);
        case ftDate:
            return std::make_unique<TDateField>(nullptr);
        case ftTime:
            return std::make_unique<TTimeField>(nullptr);
        case ftDateTime:
            return std::make_unique<TDateTimeField>(nullptr);
        case ftMemo:
        case ftFmtMemo:
        // The three memo kinds share TMemoField and keep their exact type as blob type.
        case ftOraClob: {
            auto field = std::make_unique<TMemoField>(nullptr);
            field->SetBlobType(def.dataType);
            return field;
        }
        case ftDataSet:
            return std::make_unique<TDataSetField>(nullptr);
        default:
            // An unknown type throws before any field is allocated.
            throw EDatabaseError("Field '" + def.name + "' is of an unknown type");
    }
}

}  // namespace

TField* CreateField(const TFieldDef& def, TComponent* owner) {
    // The unique_ptr owns the field until the end, so if a setter below throws, the field is
    // destroyed rather than left behind.
    std::unique_ptr<TField> field = NewField(def);
    field->SetFieldName(def.name);
    field->SetRequired(def.required);
    field->SetReadOnly(def.readOnly);
    // With a null owner, nothing owns the returned field but the caller.
    if (owner) owner->InsertComponent(field.get());
    // The field is released only after the owner has taken it.
    return field.release();
}

}  // namespace platform
