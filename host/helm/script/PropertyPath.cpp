/*
 * Reads a published property value by a dotted path. ParsePath splits the path at dots and
 * ParseSegment splits off a trailing "_N" index. ReadPropertyPath walks every segment but the last
 * with Step, through object properties or collection items. It then reads the last segment as a
 * line of a string list or as a plain property converted by ToStr.
 */
#include "host/helm/script/PropertyPath.h"

#include "platform/core/Variant.h"
#include "platform/vcl/Collection.h"
#include "platform/vcl/Properties.h"
#include "platform/vcl/Strings.h"
#include "platform/vcl/TypeInfo.h"

#include <charconv>
#include <vector>

namespace helm::script {
namespace {

/// "Items_3" is the name "Items" with index 3.
struct Segment {
    // Views into the caller's path text, so segments must not outlive it.
    std::string_view name;
    std::optional<int> index;
};

// Splits at the last underscore: "Items_3" gives {"Items", 3}. "_3", "My_Name", "Items_", "A_-1"
// and an out-of-range number all stay whole names with no index.
Segment ParseSegment(std::string_view text) {
    const size_t underscore = text.rfind('_');
    if (underscore == std::string_view::npos || underscore == 0) return {text, std::nullopt};
    const std::string_view digits = text.substr(underscore + 1);
    int index = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() || index < 0)
        return {text, std::nullopt};
    return {text.substr(0, underscore), index};
}

// Always yields at least one segment (an empty path gives one empty segment), so back() is safe.
// "a..b" yields an empty middle segment.
std::vector<Segment> ParsePath(std::string_view path) {
    std::vector<Segment> segments;
    for (size_t start = 0;;) {
        const size_t dot = path.find('.', start);
        // When no dot is left, dot - start wraps to a huge length and substr takes the rest.
        segments.push_back(ParseSegment(path.substr(start, dot - start)));
        if (dot == std::string_view::npos) return segments;
        start = dot + 1;
    }
}

/// The object an inner segment leads to: a collection item by index, else a class property.
const platform::TObject* Step(const platform::TObject* current, const Segment& segment) {
    if (segment.index) {
        // On a collection the name is ignored and the index applies directly. The index is never
        // negative, so only the upper bound needs checking.
        if (const auto* collection = dynamic_cast<const platform::TCollection*>(current))
            return *segment.index < collection->Count() ? collection->Items(*segment.index) : nullptr;
        if (const auto* object = platform::GetObjectProp(current, segment.name)) {
            const auto* collection = dynamic_cast<const platform::TCollection*>(object);
            return collection && *segment.index < collection->Count() ? collection->Items(*segment.index)
                                                                      : nullptr;
        }
        return nullptr;
    }
    return platform::GetObjectProp(current, segment.name);
}

}  // namespace

std::optional<std::string> ReadPropertyPath(const platform::TObject* root, std::string_view path) {
    const std::vector<Segment> segments = ParsePath(path);
    const platform::TObject* current = root;
    // Stops at the first step that finds nothing.
    for (size_t i = 0; current && i + 1 < segments.size(); ++i) current = Step(current, segments[i]);
    if (!current) return std::nullopt;

    const Segment& last = segments.back();
    if (last.index) {
        // A line of a string list: "Lines.Items_2", or "Items_2" on the list itself.
        const auto* lines = dynamic_cast<const platform::TStrings*>(current);
        if (!lines)
            lines = dynamic_cast<const platform::TStrings*>(platform::GetObjectProp(current, last.name));
        if (!lines || *last.index >= lines->Count()) return std::nullopt;
        return lines->Strings(*last.index);
    }
    const platform::PropInfo* info = platform::GetPropInfo(current, last.name);
    // Class and method properties have no plain text value, so they read as nullopt.
    if (!info || info->type->kind == platform::tkClass || info->type->kind == platform::tkMethod)
        return std::nullopt;
    return platform::GetPropValue(current, last.name).ToStr();
}

}  // namespace helm::script
