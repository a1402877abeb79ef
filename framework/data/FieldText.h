#pragma once
// Writing a text into a field on the framework's behalf, past the field's read-only flag (which users
// see, but lookups, the calculator and imports must write through).

#include <string>

namespace platform {
class TField;
}

namespace framework {

/// Writes `text` into the field of the dataset's current row being edited. With `useEditText`, small
/// integer, integer and float fields take it as their edit text (their OnSetText and edit format
/// apply); any other field takes it as its string value, cut before a double-byte character that
/// would straddle the field's size. The read-only flag is the same afterwards, also when the write
/// raises (a text that is no number, a dataset not in edit state). False when `field` is null.
bool SetFieldText(platform::TField* field, const std::string& text, bool useEditText);

/// The text without a double-byte character whose lead byte is byte `size` (a string field cuts
/// longer texts at its size and would keep half a character); unchanged when it fits.
std::string WithoutSplitCharacter(const std::string& text, int size);

}  // namespace framework
