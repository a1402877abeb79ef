#pragma once
// The template workbook of an import: one heading per field with its size in the heading's comment,
// and for a field with a list of values a drop-down (data validation) on every row below, fed by a
// hidden sheet of the values.

#include <string>
#include <vector>

namespace platform::spreadsheet {

/// Texts in UTF-8.
struct TemplateColumn {
    std::string heading;
    std::string comment;
    /// The values a cell may take; empty: any.
    std::vector<std::string> choices;
    int width = 12;
};

/// Writes the workbook to `path` (under a temporary name beside it, renamed when complete); false
/// when it cannot be written.
bool WriteTemplateBook(const std::string& path, const std::string& sheetName, const std::vector<TemplateColumn>& columns);

}  // namespace platform::spreadsheet
