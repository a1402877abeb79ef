#pragma once
// Published properties and events of any component by name (ignoring case), for code that only knows
// a component as a TObject. A null object, an empty name or an absent property is no error: getters
// give an empty text, nullptr, an empty handler or false, and setters change nothing. A property of
// another kind than asked for still raises, as the property registry does.

#include "platform/vcl/Method.h"
#include "platform/vcl/TypeInfo.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {
class TObject;
class TPersistent;
}  // namespace platform

namespace framework {

/// The handler of an event; empty when unassigned or absent.
platform::TMethod GetEventByName(const platform::TObject* object, std::string_view name);
/// Assigns (or with an empty handler clears) an event when it exists.
void SetEventByName(platform::TObject* object, std::string_view name, const platform::TMethod& handler);

/// A property's value as text (enumerations as their identifiers).
std::string GetTextProperty(const platform::TObject* object, std::string_view name);
void SetTextProperty(platform::TObject* object, std::string_view name, const std::string& text);
/// The object a class property refers to.
platform::TPersistent* GetObjectProperty(const platform::TObject* object, std::string_view name);
/// Integers, enumerations, sets and colours as numbers.
void SetOrdinalProperty(platform::TObject* object, std::string_view name, int64_t value);
/// Whether the object publishes a property or event of that name.
bool HasProperty(const platform::TObject* object, std::string_view name);
/// Whether the property exists with that type name ("TFont", "TComboBoxStyle"; ignoring case).
bool HasPropertyOfType(const platform::TObject* object, std::string_view name, std::string_view typeName);
/// The property's type kind; tkUnknown when absent.
platform::TTypeKind GetPropertyKind(const platform::TObject* object, std::string_view name);
/// A string property's text; empty when absent or of another kind.
std::string GetStringProperty(const platform::TObject* object, std::string_view name);
/// Writes a string property; other kinds and absent properties are left alone.
void SetStringProperty(platform::TObject* object, std::string_view name, const std::string& text);
/// An ordinal property's value; 0 when absent.
int64_t GetOrdinalProperty(const platform::TObject* object, std::string_view name);

}  // namespace framework
