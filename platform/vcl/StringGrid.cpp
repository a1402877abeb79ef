/*
 * Keeps cell texts and objects in a ragged vector of rows that grows only when a cell is written,
 * so a never-written cell reads as an empty text and a null object. At throws on writes outside
 * the grid, while Find returns null for reads there. SizeChanged and RowDeleting trim or shift the
 * storage to match the grid's shape.
 */
#include "platform/vcl/StringGrid.h"

#include "platform/vcl/Canvas.h"
#include "platform/vcl/PropertyBuilder.h"

namespace platform {

QVR_PUBLISHED(TStringGrid, p) {}

std::string TStringGrid::Cells(int32_t col, int32_t row) const {
    const Cell* cell = Find(col, row);
    return cell ? cell->text : std::string();
}

void TStringGrid::SetCells(int32_t col, int32_t row, const std::string& text) {
    At(col, row).text = text;
    Invalidate();
}

TObject* TStringGrid::Objects(int32_t col, int32_t row) const {
    const Cell* cell = Find(col, row);
    return cell ? cell->object : nullptr;
}

void TStringGrid::SetObjects(int32_t col, int32_t row, TObject* object) {
    At(col, row).object = object;
}

// PaintCellText runs before TDrawGrid::DrawCell, so anything the base paints lands on top of the
// text.
void TStringGrid::DrawCell(int32_t col, int32_t row, const TRect& rect, TGridDrawState state) {
    if (DefaultDrawing()) PaintCellText(col, row, rect);
    TDrawGrid::DrawCell(col, row, rect, state);
}

// OnGetEditText may change the text the editor starts with; the cell itself keeps its stored text.
std::string TStringGrid::GetEditText(int32_t col, int32_t row) {
    std::string text = Cells(col, row);
    OnGetEditText(this, col, row, text);
    return text;
}

void TStringGrid::SetEditText(int32_t col, int32_t row, const std::string& text) {
    SetCells(col, row, text);
    TDrawGrid::SetEditText(col, row, text);
}

void TStringGrid::PaintCellText(int32_t col, int32_t row, const TRect& rect) {
    Canvas()->TextRect(rect, rect.Left + 2, rect.Top + 2, Cells(col, row));
}

// Only shrinks the storage; growth waits for At on the next write.
void TStringGrid::SizeChanged(int32_t, int32_t) {
    if (cells_.size() > static_cast<size_t>(RowCount())) cells_.resize(static_cast<size_t>(RowCount()));
    for (auto& cells : cells_)
        if (cells.size() > static_cast<size_t>(ColCount())) cells.resize(static_cast<size_t>(ColCount()));
}

// Erasing the vector row shifts every later stored row up one; a row beyond the stored ones holds
// only empty cells, so nothing needs removing.
void TStringGrid::RowDeleting(int32_t row) {
    if (static_cast<size_t>(row) < cells_.size()) cells_.erase(cells_.begin() + row);
}

// Grows the storage to row+1 rows and that row to col+1 cells: writing (3,5) into empty storage
// makes 6 rows, with 4 cells in row 5 and the earlier rows still empty.
TStringGrid::Cell& TStringGrid::At(int32_t col, int32_t row) {
    if (col < 0 || row < 0 || col >= ColCount() || row >= RowCount())
        throw EInvalidGridOperation("Grid index out of range");
    if (cells_.size() <= static_cast<size_t>(row)) cells_.resize(static_cast<size_t>(row) + 1);
    auto& cells = cells_[row];
    if (cells.size() <= static_cast<size_t>(col)) cells.resize(static_cast<size_t>(col) + 1);
    return cells[col];
}

const TStringGrid::Cell* TStringGrid::Find(int32_t col, int32_t row) const {
    if (col < 0 || row < 0 || col >= ColCount() || row >= RowCount()) return nullptr;
    if (static_cast<size_t>(row) >= cells_.size() || static_cast<size_t>(col) >= cells_[row].size())
        return nullptr;
    return &cells_[row][col];
}

}  // namespace platform
