/*
 * Converts between the clients' variant arrays and plain vectors. ArrayElements copies an argument
 * array out, checking its shape and length. RowsArray wraps query rows as an array of row arrays.
 */
#include "server/services/ServiceValues.h"

#include "server/storage/StorageErrors.h"

namespace server {

std::vector<platform::Variant> ArrayElements(const platform::Variant& value, size_t minimum,
                                             std::string_view what) {
    if (!value.IsArray() || value.DimCount() != 1)
        throw ERequestRefused(std::string(what) + " must be an array of values");
    std::vector<platform::Variant> elements;
    // Copying from the low bound means element 0 of the result is the array's first element,
    // whatever base the client used.
    for (int i = value.LowBound(); i <= value.HighBound(); ++i) elements.push_back(value.GetElement({i}));
    if (elements.size() < minimum)
        throw ERequestRefused(std::string(what) + " needs " + std::to_string(minimum) + " values, not " +
                              std::to_string(elements.size()));
    return elements;
}

platform::Variant RowsArray(const std::vector<Row>& rows) {
    std::vector<platform::Variant> items;
    items.reserve(rows.size());
    for (const Row& row : rows) items.push_back(platform::Variant::ArrayOf(row));
    return platform::Variant::ArrayOf(std::move(items));
}

}  // namespace server
