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
/// The cell of a 1-based (row, column) index; EOleError unless it is two whole positive numbers.
CellRef CellOf(const std::shared_ptr<XlsxBook>& book, int sheet, std::span<Variant> index);

DispatchPtr MakeWorksheet(std::shared_ptr<XlsxBook> book, int sheet);
DispatchPtr MakeRange(CellRef cell);
DispatchPtr MakeFont(CellRef cell);

/// The look of a cell: the cell's own while its row is being written, else the default.
const CellStyle& StyleOf(const CellRef& cell);
/// Changes the look of a cell (in the row being written) by `change`, which `what` names.
template <class Change>
void ChangeStyle(const CellRef& cell, std::string_view what, Change change) {
    Cell& target = cell.book->CellAt(cell.sheet, cell.row, cell.column);
    target.style = cell.book->Styles().Changed(target.style, what, change);
}

}  // namespace platform::spreadsheet
