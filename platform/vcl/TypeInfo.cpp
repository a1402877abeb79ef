/*
 * Builds and queries the type descriptions the property system uses. The factory functions fill a
 * TypeInfo's identifier list. The lookups map between identifier names and values. The set
 * conversions turn a bit mask into comma-separated element names and back, using each element's
 * value as its bit number. The built-in language types are function-local statics, built once on
 * first call and returned by reference.
 */
#include "platform/vcl/TypeInfo.h"

#include "platform/core/AnsiString.h"
#include "platform/vcl/PropertyErrors.h"

namespace platform {

bool IsOrdinalKind(TTypeKind kind) {
    return kind == tkInteger || kind == tkChar || kind == tkEnumeration || kind == tkSet || kind == tkWChar ||
           kind == tkInt64;
}

TypeInfo EnumerationType(std::string name, std::initializer_list<std::string_view> elements) {
    TypeInfo type{std::move(name), tkEnumeration, {}, nullptr};
    // Each element's value is the list size before it is appended, so {"False", "True"} gives
    // False = 0 and True = 1.
    for (std::string_view element : elements)
        type.identifiers.push_back({std::string(element), static_cast<int64_t>(type.identifiers.size())});
    return type;
}

TypeInfo SetType(std::string name, const TypeInfo& elementType) {
    // A set copies the element type's identifiers, so its bit numbers are the enumeration's
    // ordinals.
    return {std::move(name), tkSet, elementType.identifiers, nullptr};
}

TypeInfo IntegerConstantsType(std::string name, std::vector<Identifier> constants) {
    return {std::move(name), tkInteger, std::move(constants), nullptr};
}

std::optional<int64_t> IdentToInt(const TypeInfo& type, std::string_view identifier) {
    for (const Identifier& known : type.identifiers)
        if (SameText(known.name, identifier)) return known.value;
    return std::nullopt;
}

std::optional<std::string> IntToIdent(const TypeInfo& type, int64_t value) {
    for (const Identifier& known : type.identifiers)
        if (known.value == value) return known.name;
    return std::nullopt;
}

std::string SetToString(const TypeInfo& setType, int64_t value, bool brackets) {
    std::string text;
    for (const Identifier& element : setType.identifiers) {
        // Each element tests the bit its value names. For value 5 (binary 101), elements 0 and 2
        // are listed, in the identifiers' order.
        if ((static_cast<uint64_t>(value) & (uint64_t{1} << element.value)) == 0) continue;
        if (!text.empty()) text += ',';
        text += element.name;
    }
    // An empty set gives "" or "[]".
    return brackets ? "[" + text + "]" : text;
}

int64_t StringToSet(const TypeInfo& setType, std::string_view text) {
    // Brackets are optional and are stripped only at the trimmed outer ends, so " [a, b] " and
    // "a,b" give the same bits.
    std::string_view rest = TrimmedView(text);
    if (rest.starts_with('[')) rest.remove_prefix(1);
    if (rest.ends_with(']')) rest.remove_suffix(1);
    uint64_t bits = 0;
    while (!rest.empty()) {
        const size_t comma = rest.find(',');
        const std::string_view element = TrimmedView(rest.substr(0, comma));
        // With no comma left, the last element is taken and the loop ends after it.
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
        // Empty pieces, as in "a,,b" or a trailing comma, are skipped rather than rejected.
        if (element.empty()) continue;
        const std::optional<int64_t> ordinal = IdentToInt(setType, element);
        // Names match ignoring case. An unknown name throws, so no partial set is returned.
        if (!ordinal) throw EPropertyConvertError("Invalid property element: " + std::string(element));
        bits |= uint64_t{1} << *ordinal;
    }
    return static_cast<int64_t>(bits);
}

const TypeInfo& IntegerType() {
    // The static is built on the first call only, so every caller gets the same object.
    static const TypeInfo type{"Integer", tkInteger, {}, nullptr};
    return type;
}

const TypeInfo& Int64Type() {
    static const TypeInfo type{"Int64", tkInt64, {}, nullptr};
    return type;
}

const TypeInfo& BooleanType() {
    static const TypeInfo type = EnumerationType("Boolean", {"False", "True"});
    return type;
}

const TypeInfo& DoubleType() {
    static const TypeInfo type{"Double", tkFloat, {}, nullptr};
    return type;
}

const TypeInfo& StringType() {
    static const TypeInfo type{"String", tkLString, {}, nullptr};
    return type;
}

const TypeInfo& WideStringType() {
    static const TypeInfo type{"WideString", tkWString, {}, nullptr};
    return type;
}

const TypeInfo& VariantType() {
    static const TypeInfo type{"Variant", tkVariant, {}, nullptr};
    return type;
}

}  // namespace platform
