#pragma once
// Spreadsheet files read back by readers that have nothing to do with the writers under test
// (read_workbook.py: openpyxl for ".xlsx", xlrd for BIFF8 ".xls"), so a test sees what a spreadsheet
// program would.

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

struct ReadCell {
    /// 's' text, 'n' number, 'b' Boolean.
    char type = 0;
    /// Text as UTF-8; numbers as Python writes a float ("1234.5", "-0.01").
    std::string value;
    std::string numberFormat;
    std::string fontName;
    bool bold = false;
    bool italic = false;
    /// "" or "single", "double" ...
    std::string underline;
    bool strikethrough = false;
    std::string size;
    /// RRGGBB, or empty for the automatic colour.
    std::string color;
};

struct ReadSheet {
    std::string name;
    /// By (row, column), both counted from 1.
    std::map<std::pair<int, int>, ReadCell> cells;
    /// The columns (from 1) given a width of their own, in characters.
    std::map<int, double> widths;
    /// Rows and columns frozen above and left of the split.
    int frozenRows = 0;
    int frozenColumns = 0;
    /// The autofilter's range ("A1:F96"), empty without one.
    std::string autoFilter;

    const ReadCell* At(int row, int column) const;
    /// The text or number of a cell; empty when the cell is empty.
    std::string Value(int row, int column) const;
    /// The highest row holding a cell.
    int LastRow() const;
};

struct ReadWorkbook {
    std::vector<ReadSheet> sheets;
};

/// The workbook as the reader sees it; nullopt (with the reader's complaint in `error`) when it
/// cannot be read.
std::optional<ReadWorkbook> ReadWorkbookFile(const std::string& path, std::string* error = nullptr);

}  // namespace testsupport
