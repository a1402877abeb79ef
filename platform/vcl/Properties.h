#pragma once
// Published properties and events by name, ignoring case, as Delphi's TypInfo functions.
//
// An absent property (or a null object) is no error: reads give an empty Variant, 0, nullptr or an
// empty TMethod, and writes change nothing and answer false. A property that exists but cannot take
// the request raises: EPropertyError for a read-only property, a property of another kind or an
// object of the wrong class; EConvertError, EPropertyConvertError or EVariantTypeCastError for a
// value that does not convert.

#include "platform/core/Variant.h"
#include "platform/vcl/Method.h"
#include "platform/vcl/PropInfo.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace platform {

class TObject;
class TPersistent;

/// nullptr when there is no such property.
const PropInfo* GetPropInfo(const TObject* object, std::string_view name);
/// All published properties and events, the ancestors' first, in registration order.
std::vector<const PropInfo*> GetPropList(const TObject* object);
bool IsPublishedProp(const TObject* object, std::string_view name);

/// The value of a property that is not a class or an event. Integers read as Integer or Int64,
/// Booleans as Boolean; other enumerations and sets read as their identifiers ("alClient",
/// "fsBold,fsItalic") when `preferStrings`, as numbers otherwise.
Variant GetPropValue(const TObject* object, std::string_view name, bool preferStrings = true);
/// Ordinal properties take numbers, Booleans or text: one of the type's identifiers (colours,
/// enumeration elements, set elements as "[fsBold,fsItalic]"; blanks around are ignored) or a number.
/// Strings take any value as text (Null as "").
bool SetPropValue(TObject* object, std::string_view name, const Variant& value);

/// Ordinal properties (integers, enumerations, sets, characters) as numbers.
int64_t GetOrdProp(const TObject* object, std::string_view name);
bool SetOrdProp(TObject* object, std::string_view name, int64_t value);

TPersistent* GetObjectProp(const TObject* object, std::string_view name);
bool SetObjectProp(TObject* object, std::string_view name, TPersistent* value);

/// An event's handler; empty when the event is unassigned or absent.
TMethod GetMethodProp(const TObject* object, std::string_view name);
/// Assigns (or, with an empty TMethod, clears) an event. A handler that takes other arguments than
/// the event passes raises EInvalidOperation.
bool SetMethodProp(TObject* object, std::string_view name, const TMethod& method);

}  // namespace platform
