#pragma once
// A workbook written with libxlsxwriter in its constant-memory mode: each sheet keeps only the row
// being written, and every finished row goes to the library, which keeps it in a temporary file. So
// rows are written in order: the cells of the current row in any order, each property before or
// after the value, but a row once left is finished, and a write to it is refused (EOleError).
//
// A sheet's name can change until a row of it (or of a sheet after it) is finished. The first Save
// finishes the workbook: its file is written once, in the temporary folder, and every Save copies it
// under a temporary name beside the target that is renamed over the target, so the target never
// holds half a workbook. Cells cannot change after the first Save. Nothing is left behind in the
// temporary folder.

#include "platform/spreadsheet/CellStyle.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

namespace platform::spreadsheet {

/// Nothing, a number, a Boolean or UTF-8 text.
using CellValue = std::variant<std::monostate, double, bool, std::string>;

struct Cell {
    CellValue value;
    uint16_t style = StyleTable::kDefault;
};

class XlsxBook {
  public:
    /// The largest row and column numbers (counted from 0) a sheet takes.
    static constexpr uint32_t kMaxRow = 1048575;
    static constexpr uint16_t kMaxColumn = 16383;

    /// A workbook of `sheetCount` sheets named "Sheet1", "Sheet2"...; EOleError when the library
    /// cannot start one.
    explicit XlsxBook(int sheetCount);
    ~XlsxBook();
    XlsxBook(const XlsxBook&) = delete;
    XlsxBook& operator=(const XlsxBook&) = delete;

    int SheetCount() const { return static_cast<int>(sheets_.size()); }
    /// UTF-8.
    const std::string& SheetName(int sheet) const;
    /// EOleError for a name the format refuses (empty, longer than 31 characters, with one of
    /// [ ] : * ? / \, or another sheet's), or once a row of the sheet is finished.
    void SetSheetName(int sheet, const std::string& utf8Name);

    /// The cell to write, in the current row of the sheet; a new row finishes the row before.
    /// EOleError for a finished row, a position outside the sheet or a saved workbook.
    Cell& CellAt(int sheet, uint32_t row, uint16_t column);
    /// Gives a cell its value; EOleError, leaving the cell as it was, for a value no sheet can hold
    /// (a number that is not finite, a text longer than 32,767 characters). Cells are checked here,
    /// when they are written, since the library gets them only when their row is finished.
    static void PutValue(Cell& cell, CellValue value);
    /// The cell when it is in the current row; nullptr otherwise.
    const Cell* FindCell(int sheet, uint32_t row, uint16_t column) const;

    StyleTable& Styles() { return styles_; }

    /// The look of a sheet beyond its cells; like them, fixed once the workbook is saved (EOleError).
    /// A column's width in characters of the default font; a negative width is refused.
    void SetColumnWidth(int sheet, uint16_t column, double width);
    /// The column's width; nullopt while it has the default.
    std::optional<double> ColumnWidth(int sheet, uint16_t column) const;
    /// Rows above and columns left of the split stay in view while the rest scrolls (0, 0: none).
    void FreezePanes(int sheet, uint32_t rows, uint16_t columns);
    /// Filter buttons on the cells of `row` from column `first` to `last`, filtering the rows below it
    /// down to the last row written.
    void SetAutoFilter(int sheet, uint32_t row, uint16_t first, uint16_t last);

    /// Writes the workbook to `path`, finishing it first; EOleError when that fails (the target stays
    /// as it was; a failed copy can be tried again), EOleSysError carrying the system's error number
    /// when the file could not be written.
    void Save(const std::string& path);
    bool Saved() const { return !savedPath_.empty(); }
    /// Where Save wrote the workbook; empty before.
    const std::string& SavedPath() const { return savedPath_; }

  private:
    struct Sheet {
        std::string name;
        lxw_worksheet* worksheet = nullptr;
        /// The row being written and its cells by column; rows below `open` are finished.
        uint32_t row = 0;
        uint32_t open = 0;
        std::vector<std::pair<uint16_t, Cell>> cells;
        std::vector<std::pair<uint16_t, double>> widths;
        uint32_t frozenRows = 0;
        uint16_t frozenColumns = 0;
        /// Row, first and last column; set when the sheet has an autofilter.
        std::optional<std::tuple<uint32_t, uint16_t, uint16_t>> autoFilter;
    };

    /// Hands the sheet's look to the library when the workbook is finished.
    void ApplyLook(Sheet& sheet);

    /// EOleError once the workbook is finished.
    void RequireOpen() const;
    /// Hands every sheet to the library and lets it write its file.
    void Finish();
    /// Creates the library's worksheet (whose name is then fixed).
    lxw_worksheet* WorksheetOf(Sheet& sheet);
    /// Hands the current row's cells to the library; the row is finished.
    void FinishRow(Sheet& sheet);
    void WriteCell(lxw_worksheet* worksheet, uint32_t row, uint16_t column, const Cell& cell);
    lxw_format* FormatOf(uint16_t style);

    /// The library's workbook until it is finished.
    lxw_workbook* workbook_ = nullptr;
    /// Where the library writes the workbook, in the temporary folder.
    std::string temporaryPath_;
    std::vector<Sheet> sheets_;
    StyleTable styles_;
    /// The library's format of each style, made when first needed.
    std::vector<lxw_format*> formats_;
    /// The cells of the row being finished.
    std::vector<std::pair<uint16_t, Cell>> finishing_;
    std::string savedPath_;
};

}  // namespace platform::spreadsheet
