#pragma once
// How an attribute of a language file reaches the property it names. Attribute names are dotted
// property paths whose segments may carry an index ("Items_3", "Columns_0"):
//   Caption, Font.Name, Items_2 (a line of a string list), Panels.Items_1.Text,
//   Columns.Items_3.Title.Caption, Columns_1.Caption and Items_0.Caption (list views), Items_4.Text (tree
//   views). A path that leads nowhere, or a value that does not convert, changes nothing.

#include <string>
#include <string_view>

namespace platform {
class TObject;
class TPersistent;
}  // namespace platform

namespace framework {

/// Sets a published property by name; "Font.Name" goes through the class property Font. Colour and
/// cursor identifiers ("clRed") are understood, blanks around enumeration and set texts ignored.
/// Any failure (no such property, a text that does not convert) is ignored.
void SetPropertyByPath(platform::TObject* object, std::string_view path, const std::string& text);

/// Stores a language file's value on `component` by the attribute's property path (see above).
void ApplyLanguagePath(platform::TPersistent* component, std::string_view path, const std::string& value);

}  // namespace framework
