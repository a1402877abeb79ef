/*
 * Implements the grid's layout, current cell, selection and in-place editing. The sizes of the
 * columns and rows are kept one per index in colWidths_ and rowHeights_, whose lengths are the
 * counts. The fixed columns and rows stay at the left and top, and the scrolling part begins at
 * leftCol_ and topRow_. CellRect, MouseCoord, Paint and the visible counts all walk this same
 * layout, each cell taking its size plus gridLineWidth_. Count and fixed-part changes end in
 * FitCurrentCell, which pulls the current cell, anchor and scroll position back into range; moves
 * go through FollowCurrent, which also scrolls and reopens the editor.
 */
#include "platform/vcl/Grid.h"

#include "platform/vcl/Canvas.h"
#include "platform/vcl/EditMask.h"
#include "platform/vcl/PropertyBuilder.h"

#include <algorithm>

namespace platform {
namespace {

[[noreturn]] void RaiseIndexOutOfRange() {
    throw EInvalidGridOperation("Grid index out of range");
}

}  // namespace

const TypeInfo& GridOptionsType() {
    // The option names follow the order of TGridOption, and the set type is built over them once.
    static const TypeInfo option = EnumerationType(
        "TGridOption", {"goFixedVertLine", "goFixedHorzLine", "goVertLine", "goHorzLine", "goRangeSelect",
                        "goDrawFocusSelected", "goRowSizing", "goColSizing", "goRowMoving", "goColMoving",
                        "goEditing", "goTabs", "goRowSelect", "goAlwaysShowEditor", "goThumbTracking"});
    static const TypeInfo type = SetType("TGridOptions", option);
    return type;
}

QVR_PUBLISHED(TCustomGrid, p) {
    p.Property("ColCount", &TCustomGrid::ColCount, &TCustomGrid::SetColCount);
    p.Property("DefaultColWidth", &TCustomGrid::DefaultColWidth, &TCustomGrid::SetDefaultColWidth);
    p.Property("DefaultDrawing", &TCustomGrid::DefaultDrawing, &TCustomGrid::SetDefaultDrawing);
    p.Property("DefaultRowHeight", &TCustomGrid::DefaultRowHeight, &TCustomGrid::SetDefaultRowHeight);
    p.Property("FixedColor", ColorType(), &TCustomGrid::FixedColor, &TCustomGrid::SetFixedColor);
    p.Property("FixedCols", &TCustomGrid::FixedCols, &TCustomGrid::SetFixedCols);
    p.Property("FixedRows", &TCustomGrid::FixedRows, &TCustomGrid::SetFixedRows);
    p.Property("GridLineWidth", &TCustomGrid::GridLineWidth, &TCustomGrid::SetGridLineWidth);
    p.Property("Options", GridOptionsType(), &TCustomGrid::Options, &TCustomGrid::SetOptions);
    p.Property("RowCount", &TCustomGrid::RowCount, &TCustomGrid::SetRowCount);
    p.Property("ScrollBars", ScrollStyleType(), &TCustomGrid::ScrollBars, &TCustomGrid::SetScrollBars);
}

TCustomGrid::TCustomGrid(TComponent* owner) : TCustomControl(owner) {
    // A new grid has 5 columns and 5 rows at the default sizes.
    colWidths_.assign(5, defaultColWidth_);
    rowHeights_.assign(5, defaultRowHeight_);
    SetBounds(0, 0, 320, 120);
    SetColor(clWindow);
    SetTabStop(true);
}

void TCustomGrid::SetColCount(int32_t count) {
    count = std::max(count, 1);
    const int32_t old = ColCount();
    if (count == old) return;
    // The fixed columns always leave at least one scrolling column: with 3 fixed, a count of 2
    // leaves 1 fixed.
    if (count <= fixedCols_) fixedCols_ = count - 1;
    // New columns get the default width; shrinking drops the widths at the end.
    colWidths_.resize(static_cast<size_t>(count), defaultColWidth_);
    // The current cell is back in range before SizeChanged hears of the old counts.
    FitCurrentCell();
    SizeChanged(old, RowCount());
}

void TCustomGrid::SetRowCount(int32_t count) {
    count = std::max(count, 1);
    const int32_t old = RowCount();
    if (count == old) return;
    if (count <= fixedRows_) fixedRows_ = count - 1;
    rowHeights_.resize(static_cast<size_t>(count), defaultRowHeight_);
    FitCurrentCell();
    SizeChanged(ColCount(), old);
}

void TCustomGrid::SetFixedCols(int32_t count) {
    if (count < 0) RaiseIndexOutOfRange();
    // At least one column must stay scrollable.
    if (count >= ColCount()) throw EInvalidGridOperation("Fixed column count must be less than column count");
    fixedCols_ = count;
    // Changing the fixed part sends the current cell and the scroll position to the first
    // non-fixed cell.
    MoveToFirstCell();
}

void TCustomGrid::SetFixedRows(int32_t count) {
    if (count < 0) RaiseIndexOutOfRange();
    if (count >= RowCount()) throw EInvalidGridOperation("Fixed row count must be less than row count");
    fixedRows_ = count;
    MoveToFirstCell();
}

void TCustomGrid::SetDefaultColWidth(int32_t width) {
    defaultColWidth_ = width;
    // Every width set by hand is overwritten too.
    std::fill(colWidths_.begin(), colWidths_.end(), width);
    Invalidate();
}

void TCustomGrid::SetDefaultRowHeight(int32_t height) {
    defaultRowHeight_ = height;
    std::fill(rowHeights_.begin(), rowHeights_.end(), height);
    Invalidate();
}

int32_t TCustomGrid::ColWidths(int32_t col) const {
    // Out-of-range reads give the default width, while SetColWidths raises for the same index.
    return col >= 0 && col < ColCount() ? colWidths_[col] : defaultColWidth_;
}

void TCustomGrid::SetColWidths(int32_t col, int32_t width) {
    if (col < 0 || col >= ColCount()) RaiseIndexOutOfRange();
    colWidths_[col] = width;
    Invalidate();
}

int32_t TCustomGrid::RowHeights(int32_t row) const {
    return row >= 0 && row < RowCount() ? rowHeights_[row] : defaultRowHeight_;
}

void TCustomGrid::SetRowHeights(int32_t row, int32_t height) {
    if (row < 0 || row >= RowCount()) RaiseIndexOutOfRange();
    rowHeights_[row] = height;
    Invalidate();
}

void TCustomGrid::DeleteRow(int32_t row) {
    // Fixed rows, indexes past the end, and the last non-fixed row are ignored: with 1 fixed row
    // and 2 rows, nothing is deleted.
    if (row < fixedRows_ || row >= RowCount() || RowCount() - 1 <= fixedRows_) return;
    // The editor is closed before the row goes. It is reopened afterwards only when it was open
    // and goAlwaysShowEditor is set.
    const bool reopen = editorMode_;
    CloseEditor(false);
    // RowDeleting runs while the row still exists.
    RowDeleting(row);
    const int32_t old = RowCount();
    rowHeights_.erase(rowHeights_.begin() + row);
    // A current row below the deleted one moves up, so it stays on the same data.
    if (row_ > row) --row_;
    FitCurrentCell();
    SizeChanged(ColCount(), old);
    if (reopen && options_.Contains(goAlwaysShowEditor)) SetEditorMode(true);
}

void TCustomGrid::SetGridLineWidth(int32_t width) {
    // A negative width counts as no line.
    gridLineWidth_ = std::max(width, 0);
    Invalidate();
}

void TCustomGrid::SetOptions(TGridOptions options) {
    options_ = options;
    // goAlwaysShowEditor opens the editor only together with goEditing, and taking goEditing away
    // closes it.
    if (options_.Contains(goAlwaysShowEditor) && options_.Contains(goEditing))
        SetEditorMode(true);
    else if (!options_.Contains(goEditing))
        CloseEditor(false);
    // goRowSelect may have changed, so the selection is rebuilt around the current cell.
    UpdateSelection(false);
    Invalidate();
}

void TCustomGrid::SetFixedColor(TColor color) {
    fixedColor_ = color;
    Invalidate();
}

void TCustomGrid::SetLeftCol(int32_t col) {
    // The first scrolled column is never a fixed one and never past the last column.
    col = std::clamp(col, fixedCols_, ColCount() - 1);
    if (col == leftCol_) return;
    leftCol_ = col;
    Invalidate();
    TopLeftChanged();
}

void TCustomGrid::SetTopRow(int32_t row) {
    row = std::clamp(row, fixedRows_, RowCount() - 1);
    if (row == topRow_) return;
    topRow_ = row;
    Invalidate();
    TopLeftChanged();
}

int32_t TCustomGrid::VisibleColCount() const {
    // The fixed columns are taken off first, then whole scrolled columns are counted while they
    // fit. With a client width of 200, one fixed column and 64-pixel columns with a 1-pixel line:
    // 135 are left after the fixed column, 70 after one scrolled column and 5 after a second, so
    // the count is 2.
    int32_t width = ClientWidth();
    for (int32_t col = 0; col < fixedCols_; ++col) width -= ColWidths(col) + gridLineWidth_;
    int32_t count = 0;
    for (int32_t col = leftCol_; col < ColCount(); ++col) {
        width -= ColWidths(col) + gridLineWidth_;
        if (width < 0) break;
        ++count;
    }
    // At least 1 is reported even when no column fits, which lets ScrollInView keep advancing.
    return std::max(count, 1);
}

int32_t TCustomGrid::VisibleRowCount() const {
    // Rows are counted the same way as columns, from topRow_.
    int32_t height = ClientHeight();
    for (int32_t row = 0; row < fixedRows_; ++row) height -= RowHeights(row) + gridLineWidth_;
    int32_t count = 0;
    for (int32_t row = topRow_; row < RowCount(); ++row) {
        height -= RowHeights(row) + gridLineWidth_;
        if (height < 0) break;
        ++count;
    }
    return std::max(count, 1);
}

TRect TCustomGrid::CellRect(int32_t col, int32_t row) const {
    // A cell outside the grid, or one scrolled out to the left or top, has an empty rectangle.
    if (col < 0 || row < 0 || col >= ColCount() || row >= RowCount()) return {};
    if ((col >= fixedCols_ && col < leftCol_) || (row >= fixedRows_ && row < topRow_)) return {};
    int32_t x = 0;
    // Only the fixed columns before `col` count. For a fixed `col`, the second loop never runs,
    // because leftCol_ is never below fixedCols_.
    for (int32_t i = 0; i < std::min(col, fixedCols_); ++i) x += ColWidths(i) + gridLineWidth_;
    for (int32_t i = leftCol_; i < col; ++i) x += ColWidths(i) + gridLineWidth_;
    int32_t y = 0;
    for (int32_t i = 0; i < std::min(row, fixedRows_); ++i) y += RowHeights(i) + gridLineWidth_;
    for (int32_t i = topRow_; i < row; ++i) y += RowHeights(i) + gridLineWidth_;
    // A cell starting past the client area is empty; one cut off by the edge keeps its full size.
    if (x >= ClientWidth() || y >= ClientHeight()) return {};
    // With 64-pixel columns, a 1-pixel line, 1 fixed column and leftCol_ 3, column 4 starts at x =
    // 65 + 65 = 130.
    return Bounds(x, y, ColWidths(col), RowHeights(row));
}

TGridCoord TCustomGrid::MouseCoord(int32_t x, int32_t y) const {
    TGridCoord cell;
    // Walks the same layout as CellRect, jumping from the last fixed index to the first scrolled
    // one. Each span includes the line after the cell, so a click on a grid line belongs to the
    // cell before it.
    auto find = [](int32_t at, int32_t fixed, int32_t first, int32_t count, int32_t line, auto size) {
        int32_t start = 0;
        for (int32_t i = 0; i < count; ++i) {
            if (i == fixed) i = first;
            if (i >= count) break;
            const int32_t end = start + size(i) + line;
            if (at >= start && at < end) return i;
            start = end;
        }
        return -1;
    };
    // A point outside the client area gives a default TGridCoord.
    if (x < 0 || y < 0 || x >= ClientWidth() || y >= ClientHeight()) return cell;
    cell.X =
        find(x, fixedCols_, leftCol_, ColCount(), gridLineWidth_, [this](int32_t i) { return ColWidths(i); });
    cell.Y =
        find(y, fixedRows_, topRow_, RowCount(), gridLineWidth_, [this](int32_t i) { return RowHeights(i); });
    // A point past the last column or row on either axis also gives the default coordinate.
    if (cell.X < 0 || cell.Y < 0) return {};
    return cell;
}

void TCustomGrid::SetEditorMode(bool editorMode) {
    if (editorMode == editorMode_) return;
    if (!editorMode) {
        CloseEditor(false);
        return;
    }
    // With editing off, or CanEditModify refusing, the editor stays closed.
    if (!options_.Contains(goEditing) || !CanEditModify()) return;
    editorMode_ = true;
    editText_ = GetEditText(col_, row_);
    // A masked cell shows its literals and blanks even while it holds nothing.
    if (const std::string mask = GetEditMask(col_, row_); !mask.empty())
        editText_ = EditMask(mask).Format(editText_);
    // The editor opens with all of its text selected.
    editor_.Select(editText_, 0, static_cast<int32_t>(editText_.size()));
}

void TCustomGrid::CloseEditor(bool cancelled) {
    if (!editorMode_) return;
    // EditorClosing runs while editorMode_ is still true.
    EditorClosing(cancelled);
    editorMode_ = false;
}

void TCustomGrid::ReopenEditor() {
    // An open editor is closed so it can be reloaded for the new cell; it is opened again only
    // with goAlwaysShowEditor.
    if (!editorMode_) return;
    CloseEditor(false);
    if (options_.Contains(goAlwaysShowEditor)) SetEditorMode(true);
}

void TCustomGrid::Paint() {
    TCanvas& canvas = *Canvas();
    const bool focused = Focused();
    for (int32_t row = 0; row < RowCount(); ++row) {
        // After the fixed rows, painting jumps to topRow_. It stops at the first row whose cell
        // has no height, meaning the row lies beyond the client area.
        if (row == fixedRows_) row = topRow_;
        if (row >= RowCount() || CellRect(fixedCols_ > 0 ? 0 : leftCol_, row).Height() == 0) break;
        for (int32_t col = 0; col < ColCount(); ++col) {
            if (col == fixedCols_) col = leftCol_;
            if (col >= ColCount()) break;
            const TRect rect = CellRect(col, row);
            // A column past the right edge ends the row.
            if (rect.Width() == 0) break;
            TGridDrawState state;
            const bool fixed = col < fixedCols_ || row < fixedRows_;
            if (fixed) state.Include(gdFixed);
            if (!fixed && selection_.Contains(col, row)) state.Include(gdSelected);
            if (focused && col == col_ && row == row_) state.Include(gdFocused);
            // The font and brush are reset before each cell, so one DrawCell's changes do not
            // reach the next cell.
            canvas.Font()->Assign(*Font());
            canvas.Brush()->SetStyle(bsSolid);
            canvas.Brush()->SetColor(fixed ? fixedColor_ : Color());
            if (defaultDrawing_ && Highlighted(state)) {
                canvas.Brush()->SetColor(clHighlight);
                canvas.Font()->SetColor(clHighlightText);
            }
            DrawCell(col, row, rect, state);
        }
    }
}

bool TCustomGrid::Highlighted(TGridDrawState state) const {
    // A selected cell is highlighted unless it is the focused one, which is highlighted only with
    // goDrawFocusSelected or goRowSelect.
    return state.Contains(gdSelected) &&
           (!state.Contains(gdFocused) || options_.Contains(goDrawFocusSelected) ||
            options_.Contains(goRowSelect));
}

void TCustomGrid::FitCurrentCell() {
    col_ = std::clamp(col_, fixedCols_, ColCount() - 1);
    row_ = std::clamp(row_, fixedRows_, RowCount() - 1);
    // Resetting the anchor collapses any range selection to the current cell.
    anchorCol_ = col_;
    anchorRow_ = row_;
    leftCol_ = std::clamp(leftCol_, fixedCols_, ColCount() - 1);
    topRow_ = std::clamp(topRow_, fixedRows_, RowCount() - 1);
    UpdateSelection(false);
    Invalidate();
}

void TCustomGrid::FollowCurrent(int32_t col, int32_t row) {
    col = std::clamp(col, fixedCols_, ColCount() - 1);
    row = std::clamp(row, fixedRows_, RowCount() - 1);
    // Staying on the same cell fires nothing.
    if (col == col_ && row == row_) return;
    const int32_t oldCol = col_;
    const int32_t oldRow = row_;
    col_ = col;
    row_ = row;
    UpdateSelection(false);
    ScrollInView(col, row);
    ReopenEditor();
    Invalidate();
    // CurrentChanged gets the old cell only after the selection, scroll and editor follow the new
    // one.
    CurrentChanged(oldCol, oldRow);
}

void TCustomGrid::MoveToFirstCell() {
    col_ = leftCol_ = fixedCols_;
    row_ = topRow_ = fixedRows_;
    FitCurrentCell();
}

void TCustomGrid::ScrollInView(int32_t col, int32_t row) {
    if (col < leftCol_)
        SetLeftCol(col);
    else
        while (col >= leftCol_ + VisibleColCount() && leftCol_ < col) SetLeftCol(leftCol_ + 1);
    if (row < topRow_)
        SetTopRow(row);
    else
        while (row >= topRow_ + VisibleRowCount() && topRow_ < row) SetTopRow(topRow_ + 1);
}

void TCustomGrid::UpdateSelection(bool extend) {
    if (!extend) {
        anchorCol_ = col_;
        anchorRow_ = row_;
    }
    // The selection holds inclusive cell indexes spanning the anchor and the current cell, in
    // either order.
    selection_ = {std::min(anchorCol_, col_), std::min(anchorRow_, row_), std::max(anchorCol_, col_),
                  std::max(anchorRow_, row_)};
    // Row selection covers every non-fixed column, up to ColCount() - 1.
    if (options_.Contains(goRowSelect)) {
        selection_.Left = fixedCols_;
        selection_.Right = ColCount() - 1;
    }
}

}  // namespace platform
