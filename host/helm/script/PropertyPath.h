#pragma once
// Reads a published property by a dotted path from a component, as the component model publishes it:
// "Caption", "Font.Name", "Panels.Items_0.Text" (an item of a collection), "Lines.Items_2" (a line of a
// string list). Values read as the property system writes them: True/False, decimal numbers,
// enumeration and set identifiers, texts as their ANSI bytes.

#include <optional>
#include <string>
#include <string_view>

namespace platform {
class TObject;
}  // namespace platform

namespace helm::script {

/// The value as text; nullopt when the path leads to no readable value (an unknown property, an index
/// out of range, a class-typed property at the end).
std::optional<std::string> ReadPropertyPath(const platform::TObject* root, std::string_view path);

}  // namespace helm::script
