#pragma once
// The automation objects of the spreadsheet engine (SpreadsheetEngine.h) and what they share.

#include "platform/automation/Dispatch.h"
#include "platform/spreadsheet/XlsxBook.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform::spreadsheet {

/// One running engine: what its application object and every object reached from it share.
struct EngineState {
    bool visible = false;
    int32_t sheetsInNewWorkbook = 1;
    /// Open workbooks in the order they were added; the last is the active one.
    std::vector<std::shared_ptr<XlsxBook>> books;
    /// The active window's split (rows above, columns left of it) and whether it is frozen there.
    uint32_t splitRow = 0;
    uint32_t splitColumn = 0;
    bool frozen = false;
};

/// One cell: what a Range or its Font stands for.
struct CellRef {
    std::shared_ptr<XlsxBook> book;
    int sheet = 0;
    uint32_t row = 0;
    uint16_t column = 0;
};

/// UTF-8 of a text variant (ANSI text in the process code page).
std::string Utf8Of(const Variant& value);
/// The value of a cell from a variant: text stays text only in a cell formatted "@" or when it does
/// not read as a number.
CellValue CellValueOf(const Variant& value, const CellStyle& style);
/// A cell value as a variant (text as wide text).
Variant VariantOf(const CellValue& value);
/// A cell's row and column, counted from 0.
struct CellPosition {
    uint32_t row = 0;
    uint16_t column = 0;
};
/// The cell of a 1-based (row, column) index; EOleError unless it is two whole positive numbers
/// within a sheet.
CellPosition CellOf(std::span<Variant> index);

/// An automation object that stands for one cell: a Range or its Font.
class CellObject : public Dispatch {
  public:
    explicit CellObject(CellRef cell) : cell_(std::move(cell)) {}
    const CellRef& Ref() const { return cell_; }
    bool StandsFor(CellPosition cell) const { return cell_.row == cell.row && cell_.column == cell.column; }
    void MoveTo(CellPosition cell) {
        cell_.row = cell.row;
        cell_.column = cell.column;
    }

  protected:
    CellRef cell_;
};
using CellObjectPtr = std::shared_ptr<CellObject>;

DispatchPtr MakeWorksheet(std::shared_ptr<XlsxBook> book, int sheet);
CellObjectPtr MakeRange(CellRef cell);
CellObjectPtr MakeFont(CellRef cell);

/// The object for `cell` (of the sheet `kept` belongs to), made by `make()` and kept in `kept`. A cell
/// is asked for a few times in a row (its format, then its font) and every cell of an export once:
/// the kept object serves again when it stands for the cell, and when nobody else holds it, it is
/// moved to the cell instead of a new one being made (no caller can tell the difference).
template <class Make>
const CellObjectPtr& CellObjectFor(CellObjectPtr& kept, CellPosition cell, Make make) {
    if (kept && kept.use_count() == 1)
        kept->MoveTo(cell);
    else if (!kept || !kept->StandsFor(cell))
        kept = make();
    return kept;
}

/// The look of a cell: the cell's own while its row is being written, else the default.
const CellStyle& StyleOf(const CellRef& cell);
/// Changes the look of a cell (in the row being written) by `change`, which sets `property` to the
/// value whose bytes are `value`.
template <class Change>
void ChangeStyle(const CellRef& cell, std::string_view property, std::string_view value, Change change) {
    Cell& target = cell.book->CellAt(cell.sheet, cell.row, cell.column);
    target.style = cell.book->Styles().Changed(target.style, property, value, change);
}

}  // namespace platform::spreadsheet
