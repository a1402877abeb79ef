#pragma once
// What the property system knows of a published property's type: its name ("TColor", "TFont",
// "TNotifyEvent"), its kind and, for enumerations, sets and integer types with registered constants,
// the identifiers that stand for values ("clRed", "fsBold", "GB2312_CHARSET").

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class ClassInfo;

enum TTypeKind {
    tkUnknown,
    tkInteger,
    tkChar,
    tkEnumeration,
    tkFloat,
    tkString,
    tkSet,
    tkClass,
    tkMethod,
    tkWChar,
    tkLString,
    tkWString,
    tkVariant,
    tkArray,
    tkRecord,
    tkInterface,
    tkInt64,
    tkDynArray,
};

/// Kinds whose values are whole numbers (GetOrdProp / SetOrdProp).
bool IsOrdinalKind(TTypeKind kind);

struct Identifier {
    std::string name;
    int64_t value;
};

struct TypeInfo {
    std::string name;
    TTypeKind kind = tkUnknown;
    /// Enumerations: the element names, value = ordinal. Sets: the element names, value = ordinal
    /// (bit number). Integer types: their registered constants, if any.
    std::vector<Identifier> identifiers;
    /// tkClass: the class.
    const ClassInfo* classType = nullptr;
};

/// An enumeration whose elements have the ordinals 0, 1, 2, ... in the order given.
TypeInfo EnumerationType(std::string name, std::initializer_list<std::string_view> elements);
/// A set of the elements of an enumeration.
TypeInfo SetType(std::string name, const TypeInfo& elementType);
/// An integer type with named constants (colours, cursors, character sets).
TypeInfo IntegerConstantsType(std::string name, std::vector<Identifier> constants);

/// The value of an identifier of the type, compared ignoring case.
std::optional<int64_t> IdentToInt(const TypeInfo& type, std::string_view identifier);
/// The first identifier of the type with that value.
std::optional<std::string> IntToIdent(const TypeInfo& type, int64_t value);

/// A set's ordinal as its element names: "fsBold,fsItalic", in brackets when asked.
std::string SetToString(const TypeInfo& setType, int64_t value, bool brackets = false);
/// The ordinal of a text such as "[fsBold, fsItalic]" or "fsBold,fsItalic"; an unknown element
/// raises EPropertyConvertError.
int64_t StringToSet(const TypeInfo& setType, std::string_view text);

// Types of the language.
const TypeInfo& IntegerType();     ///< "Integer"
const TypeInfo& Int64Type();       ///< "Int64"
const TypeInfo& BooleanType();     ///< "Boolean": the enumeration False, True
const TypeInfo& DoubleType();      ///< "Double"
const TypeInfo& StringType();      ///< "String" (tkLString)
const TypeInfo& WideStringType();  ///< "WideString"
const TypeInfo& VariantType();     ///< "Variant"

}  // namespace platform
