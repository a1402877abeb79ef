/*
 * Implements the by-name property functions over each class's PropInfo table. A name is looked up
 * on the object's ClassType, and the property's type kind picks the accessor pair. A kind mismatch
 * or a missing setter raises EPropertyError. Ordinals travel as int64_t; OrdinalFromText and
 * OrdinalAsVariant translate them to and from Variants, identifiers and set text.
 */
#include "platform/vcl/Properties.h"

#include "platform/core/AnsiString.h"
#include "platform/core/NumberText.h"
#include "platform/vcl/Persistent.h"
#include "platform/vcl/PropertyErrors.h"
#include "platform/vcl/TypeInfo.h"

namespace platform {
namespace {

[[noreturn]] void RaiseInvalidType(const PropInfo& property) {
    throw EPropertyError("Invalid property type: " + property.type->name + " (" + property.name + ")");
}

[[noreturn]] void RaiseReadOnly(const PropInfo& property) {
    throw EPropertyError("Property " + property.name + " is read-only");
}

// These are the kinds served by getValue and setValue.
bool IsValueKind(TTypeKind kind) {
    return kind == tkFloat || kind == tkString || kind == tkLString || kind == tkWString || kind == tkVariant;
}

// Tried in order: set text, a type identifier, then a number. For TBevelCut, "bvRaised" resolves
// by identifier and "2" as a number. "raised" raises EPropertyConvertError; for a plain integer
// type, "x" raises EConvertError. A number is not checked against the type's range.
int64_t OrdinalFromText(const TypeInfo& type, std::string_view text) {
    if (type.kind == tkSet) return StringToSet(type, text);
    if (const auto identified = IdentToInt(type, text)) return *identified;
    int64_t number = 0;
    if (TryStrToInt64(text, number)) return number;
    if (type.kind == tkEnumeration)
        throw EPropertyConvertError("Invalid property element: " + std::string(text));
    throw EConvertError("'" + std::string(text) + "' is not a valid integer value");
}

int64_t OrdinalFromVariant(const TypeInfo& type, const Variant& value) {
    // Text is trimmed first, so " bvLowered " is accepted. Booleans map to 1 or 0.
    if (value.IsString()) return OrdinalFromText(type, TrimmedView(value.AsString()));
    if (value.Type() == varBoolean) return value.AsBoolean() ? 1 : 0;
    return value.AsInt64();
}

Variant OrdinalAsVariant(const TypeInfo& type, int64_t ordinal, bool preferStrings) {
    // Boolean is recognised by identity with BooleanType. Int64 keeps its full range, and every
    // other ordinal is narrowed to int32_t. An enumeration value with no identifier falls back to
    // that number.
    if (&type == &BooleanType()) return ordinal != 0;
    if (type.kind == tkInt64) return ordinal;
    if (preferStrings && type.kind == tkSet) return SetToString(type, ordinal);
    if (preferStrings && type.kind == tkEnumeration)
        if (auto identifier = IntToIdent(type, ordinal)) return *std::move(identifier);
    return static_cast<int32_t>(ordinal);
}

void SetOrdinal(TObject& object, const PropInfo& property, int64_t ordinal) {
    // SetPropValue converts the value before calling this. A bad value on a read-only property
    // therefore raises a conversion error, not read-only.
    if (!property.setOrdinal) RaiseReadOnly(property);
    property.setOrdinal(object, ordinal);
}

}  // namespace

const PropInfo* GetPropInfo(const TObject* object, std::string_view name) {
    // A null object yields nullptr, which each caller turns into its "absent" answer.
    return object ? object->ClassType().FindProperty(name) : nullptr;
}

std::vector<const PropInfo*> GetPropList(const TObject* object) {
    return object ? object->ClassType().Properties() : std::vector<const PropInfo*>();
}

bool IsPublishedProp(const TObject* object, std::string_view name) {
    return GetPropInfo(object, name) != nullptr;
}

Variant GetPropValue(const TObject* object, std::string_view name, bool preferStrings) {
    const PropInfo* property = GetPropInfo(object, name);
    if (!property) return {};
    if (IsOrdinalKind(property->type->kind))
        return OrdinalAsVariant(*property->type, property->getOrdinal(*object), preferStrings);
    // Class and method properties reach this check and raise.
    if (!IsValueKind(property->type->kind)) RaiseInvalidType(*property);
    return property->getValue(*object);
}

bool SetPropValue(TObject* object, std::string_view name, const Variant& value) {
    const PropInfo* property = GetPropInfo(object, name);
    if (!property) return false;
    if (IsOrdinalKind(property->type->kind)) {
        SetOrdinal(*object, *property, OrdinalFromVariant(*property->type, value));
        return true;
    }
    if (!IsValueKind(property->type->kind)) RaiseInvalidType(*property);
    if (!property->setValue) RaiseReadOnly(*property);
    property->setValue(*object, value);
    return true;
}

int64_t GetOrdProp(const TObject* object, std::string_view name) {
    const PropInfo* property = GetPropInfo(object, name);
    // An absent property reads as 0, the same as a stored 0; IsPublishedProp tells the two apart.
    if (!property) return 0;
    if (!IsOrdinalKind(property->type->kind)) RaiseInvalidType(*property);
    return property->getOrdinal(*object);
}

bool SetOrdProp(TObject* object, std::string_view name, int64_t value) {
    const PropInfo* property = GetPropInfo(object, name);
    if (!property) return false;
    if (!IsOrdinalKind(property->type->kind)) RaiseInvalidType(*property);
    SetOrdinal(*object, *property, value);
    return true;
}

TPersistent* GetObjectProp(const TObject* object, std::string_view name) {
    const PropInfo* property = GetPropInfo(object, name);
    if (!property) return nullptr;
    if (property->type->kind != tkClass) RaiseInvalidType(*property);
    return property->getObject(*object);
}

bool SetObjectProp(TObject* object, std::string_view name, TPersistent* value) {
    const PropInfo* property = GetPropInfo(object, name);
    if (!property) return false;
    if (property->type->kind != tkClass) RaiseInvalidType(*property);
    if (!property->setObject) RaiseReadOnly(*property);
    // nullptr passes unchecked and clears the property. Any other object must inherit from the
    // property's class type.
    if (value && !value->InheritsFrom(*property->type->classType))
        throw EPropertyError("Invalid property value: a " + value->ClassName() + " is not a " +
                             property->type->name);
    property->setObject(*object, value);
    return true;
}

TMethod GetMethodProp(const TObject* object, std::string_view name) {
    const PropInfo* property = GetPropInfo(object, name);
    if (!property) return {};
    if (property->type->kind != tkMethod) RaiseInvalidType(*property);
    return property->getMethod(*object);
}

bool SetMethodProp(TObject* object, std::string_view name, const TMethod& method) {
    const PropInfo* property = GetPropInfo(object, name);
    if (!property) return false;
    if (property->type->kind != tkMethod) RaiseInvalidType(*property);
    // No read-only check: PropertyBuilder's Event always sets setMethod.
    property->setMethod(*object, method);
    return true;
}

}  // namespace platform
