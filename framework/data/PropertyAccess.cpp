/*
 * Routes access by name to the platform property registry. Most functions forward a single call.
 * The string accessors read the property's info first, so they act only on short, long and wide
 * string kinds and leave every other kind alone instead of raising.
 */
#include "framework/data/PropertyAccess.h"

#include "platform/core/AnsiString.h"
#include "platform/core/Variant.h"
#include "platform/vcl/Properties.h"

namespace framework {

// The registry already treats a null object and an unknown (or empty) name as an absent property.

platform::TMethod GetEventByName(const platform::TObject* object, std::string_view name) {
    return platform::GetMethodProp(object, name);
}

void SetEventByName(platform::TObject* object, std::string_view name, const platform::TMethod& handler) {
    platform::SetMethodProp(object, name, handler);
}

std::string GetTextProperty(const platform::TObject* object, std::string_view name) {
    return platform::GetPropValue(object, name).ToStr();
}

void SetTextProperty(platform::TObject* object, std::string_view name, const std::string& text) {
    platform::SetPropValue(object, name, platform::Variant(text));
}

platform::TPersistent* GetObjectProperty(const platform::TObject* object, std::string_view name) {
    return platform::GetObjectProp(object, name);
}

void SetOrdinalProperty(platform::TObject* object, std::string_view name, int64_t value) {
    platform::SetOrdProp(object, name, value);
}

bool HasProperty(const platform::TObject* object, std::string_view name) {
    return platform::IsPublishedProp(object, name);
}

namespace {

bool IsStringKind(platform::TTypeKind kind) {
    return kind == platform::tkString || kind == platform::tkLString || kind == platform::tkWString;
}

}  // namespace

bool HasPropertyOfType(const platform::TObject* object, std::string_view name, std::string_view typeName) {
    const platform::PropInfo* info = platform::GetPropInfo(object, name);
    // A missing property gives a null info and so false; the type name is compared without regard
    // to case through SameText.
    return info && platform::SameText(info->type->name, typeName);
}

platform::TTypeKind GetPropertyKind(const platform::TObject* object, std::string_view name) {
    const platform::PropInfo* info = platform::GetPropInfo(object, name);
    // An absent property reports tkUnknown, which IsStringKind rejects, so SetStringProperty then
    // does nothing.
    return info ? info->type->kind : platform::tkUnknown;
}

std::string GetStringProperty(const platform::TObject* object, std::string_view name) {
    // One look-up of the name: this runs for every component of a form each time its state shows.
    const platform::PropInfo* info = platform::GetPropInfo(object, name);
    // Reads through the info already fetched instead of calling GetPropValue, which would look the
    // name up a second time; a non-string kind gives an empty text rather than a converted value.
    return info && IsStringKind(info->type->kind) ? info->getValue(*object).ToStr() : std::string();
}

void SetStringProperty(platform::TObject* object, std::string_view name, const std::string& text) {
    // Looks the name up twice, once for the kind and once inside SetTextProperty; checking the
    // kind first keeps a write to a non-string property from raising.
    if (IsStringKind(GetPropertyKind(object, name))) SetTextProperty(object, name, text);
}

int64_t GetOrdinalProperty(const platform::TObject* object, std::string_view name) {
    return platform::GetOrdProp(object, name);
}

}  // namespace framework
