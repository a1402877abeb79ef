#pragma once
// Whether a value the shell hands over for a field (a preset of adding or changing with values) fits
// the field: a number field takes what reads as a number, a text field no more bytes than its size,
// and a field the form offers a list of values for only one of them. A preset that does not fit is
// refused with its reason instead of a conversion error ending the job or a text cut short.

#include "platform/core/Variant.h"

#include <string>
#include <vector>

namespace platform {
class TField;
}

namespace framework {

/// Why `value` cannot be preset into `field`, as a design text naming the field for message
/// "000038"; empty when it fits. `offeredValues` are the values the form offers for the field, empty
/// when it takes any.
std::string PresetProblem(const platform::TField& field, const platform::Variant& value,
                          const std::vector<std::string>& offeredValues);

}  // namespace framework
