#pragma once
// The variant arrays of the services: the ones clients pass as arguments and the ones they get back.

#include "platform/core/Variant.h"
#include "server/storage/Query.h"

#include <string>
#include <string_view>
#include <vector>

namespace server {

/// The elements of a one-dimensional array, from its low to its high bound; ERequestRefused (naming
/// `what`) when the value is no such array or has fewer than `minimum` elements.
std::vector<platform::Variant> ArrayElements(const platform::Variant& value, size_t minimum,
                                             std::string_view what);

/// Rows as clients read them: an array of row arrays.
platform::Variant RowsArray(const std::vector<Row>& rows);

/// What a validation service answers: whether it found what was asked, and what it found.
struct ServiceAnswer {
    bool ok = false;
    platform::Variant result;
};

}  // namespace server
