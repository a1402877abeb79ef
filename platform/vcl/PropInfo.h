#pragma once
// One published property: its name, its type and how to read and write it on an object. Only the
// accessors of the property's kind are set; a missing setter makes the property read-only.

#include "platform/core/Variant.h"
#include "platform/vcl/Method.h"

#include <cstdint>
#include <functional>
#include <string>

namespace platform {

class TObject;
class TPersistent;
struct TypeInfo;

struct PropInfo {
    std::string name;
    const TypeInfo* type = nullptr;

    /// Ordinal kinds (integers, characters, enumerations, sets): the ordinal value.
    std::function<int64_t(const TObject&)> getOrdinal;
    std::function<void(TObject&, int64_t)> setOrdinal;
    /// Floats, strings and variants.
    std::function<Variant(const TObject&)> getValue;
    std::function<void(TObject&, const Variant&)> setValue;
    /// tkClass.
    std::function<TPersistent*(const TObject&)> getObject;
    std::function<void(TObject&, TPersistent*)> setObject;
    /// tkMethod.
    std::function<TMethod(const TObject&)> getMethod;
    std::function<void(TObject&, const TMethod&)> setMethod;
};

}  // namespace platform
