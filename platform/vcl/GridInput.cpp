// What a grid does with the user's keys and clicks, and its cell editor.

#include "platform/vcl/Grid.h"

#include "platform/vcl/EditMask.h"

#include <algorithm>

namespace platform {

// Checks run in a fixed order: the range and same-cell tests, then ValidateEdit when the editor is
// open, then SelectCell. Any refusal returns false before col_, row_ or the selection change. Only
// after all of them pass is the move committed.
bool TCustomGrid::MoveCurrent(int32_t col, int32_t row, bool extend) {
    if (col < fixedCols_ || row < fixedRows_ || col >= ColCount() || row >= RowCount()) return false;
    if (col == col_ && row == row_) return false;
    // ValidateEdit and SelectCell are overridable and may run handler code, so *alive is read
    // after each. A false value returns at once without touching any member.
    const auto alive = Alive();
    if (editorMode_ && (!ValidateEdit() || !*alive)) return false;
    if (!SelectCell(col, row) || !*alive) return false;
    const int32_t oldCol = col_;
    const int32_t oldRow = row_;
    col_ = col;
    row_ = row;
    // Shift extends the selection only when goRangeSelect is set; otherwise `extend` is dropped
    // here.
    UpdateSelection(extend && options_.Contains(goRangeSelect));
    ScrollInView(col, row);
    ReopenEditor();
    Invalidate();
    // CurrentChanged comes last, so the subclass sees the new cell scrolled into view and the
    // editor already reopened or closed.
    CurrentChanged(oldCol, oldRow);
    return true;
}

void TCustomGrid::MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
    // The clicked cell is current before OnMouseDown runs, so the handler works on it.
    const auto alive = Alive();
    // Only a left click moves the current cell. A fixed cell, or a point that MouseCoord reports
    // as -1, is below the fixed counts and is ignored.
    if (button == mbLeft) {
        const TGridCoord cell = MouseCoord(x, y);
        if (cell.X >= fixedCols_ && cell.Y >= fixedRows_)
            MoveCurrent(cell.X, cell.Y, shift.Contains(ssShift));
    }
    // The base MouseDown runs only if the grid still exists after MoveCurrent's overridable calls.
    if (*alive) TCustomControl::MouseDown(button, shift, x, y);
}

void TCustomGrid::KeyDown(uint16_t& key, TShiftState shift) {
    const auto alive = Alive();
    // The base handler runs first and may set key to 0, which consumes the key before the grid
    // sees it.
    TCustomControl::KeyDown(key, shift);
    if (!*alive || key == 0) return;
    // In a masked cell, Delete erases forward by the mask's rules instead of the plain editor's.
    if (editorMode_ && key == VK_DELETE) {
        if (const std::string mask = GetEditMask(col_, row_); !mask.empty()) {
            MaskedErase(EditMask(mask), true);
            return;
        }
    }
    // While the editor is open these keys edit the text instead of moving the cell. They always
    // return here, so they never reach NavigationKey. A caret move alone updates editor_ but skips
    // ApplyEditText.
    if (editorMode_ &&
        (key == VK_LEFT || key == VK_RIGHT || key == VK_HOME || key == VK_END || key == VK_DELETE)) {
        std::string text = editText_;
        if (editor_.KeyDown(text, key, shift, false) && text != editText_) ApplyEditText(text);
        return;
    }
    if (key == VK_F2) {
        SetEditorMode(true);
        return;
    }
    NavigationKey(key, shift);
}

bool TCustomGrid::NavigationKey(uint16_t key, TShiftState shift) {
    const bool rowSelect = options_.Contains(goRowSelect);
    int32_t col = col_;
    int32_t row = row_;
    switch (key) {
        case VK_UP:
            --row;
            break;
        case VK_DOWN:
            ++row;
            break;
        case VK_LEFT:
            if (!rowSelect) --col;
            break;
        case VK_RIGHT:
            if (!rowSelect) ++col;
            break;
        // PgUp and PgDn move by the scrolling rows in view; the clamp below stops them at the
        // first or last data row.
        case VK_PRIOR:
            row -= VisibleRowCount();
            break;
        case VK_NEXT:
            row += VisibleRowCount();
            break;
        case VK_HOME:
            if (shift.Contains(ssCtrl))
                row = fixedRows_;
            else
                col = fixedCols_;
            break;
        case VK_END:
            if (shift.Contains(ssCtrl))
                row = RowCount() - 1;
            else
                col = ColCount() - 1;
            break;
        // Example with ColCount 5 and FixedCols 1: Tab at column 4 gives 5, so it wraps to column
        // 1 of the next row. Shift+Tab at column 1 gives 0, so it wraps to column 4 of the row
        // above. On the last row, the clamp keeps the row, so Tab at its last cell goes to its
        // first data cell.
        case VK_TAB:
            // Tab walks the cells row by row.
            if (!options_.Contains(goTabs)) return false;
            col += shift.Contains(ssShift) ? -1 : 1;
            if (col < fixedCols_) {
                col = ColCount() - 1;
                --row;
            } else if (col >= ColCount()) {
                col = fixedCols_;
                ++row;
            }
            break;
        default:
            return false;
    }
    // Both bounds keep the target in the data cells, so MoveCurrent's range test never refuses a
    // navigation key.
    col = std::clamp(col, fixedCols_, ColCount() - 1);
    row = std::clamp(row, fixedRows_, RowCount() - 1);
    // Tab never extends the selection, since Shift reverses its direction. The result is true even
    // when MoveCurrent refuses, because the key was still handled.
    MoveCurrent(col, row, shift.Contains(ssShift) && key != VK_TAB);
    return true;
}

void TCustomGrid::KeyPress(char& key) {
    const auto alive = Alive();
    TCustomControl::KeyPress(key);
    if (!*alive) return;
    if (key == 0 || !options_.Contains(goEditing)) return;
    const bool alwaysShown = options_.Contains(goAlwaysShowEditor);
    // Enter toggles the editor and Esc cancels it, but neither does anything with
    // goAlwaysShowEditor.
    if (key == '\r') {
        if (!alwaysShown) SetEditorMode(!editorMode_);
        return;
    }
    if (key == 0x1B) {
        if (!alwaysShown) CloseEditor(true);
        return;
    }
    if (!editorMode_) {
        if (static_cast<unsigned char>(key) < ' ') return;
        // A typed character opens the editor and replaces the cell's text.
        SetEditorMode(true);
        // SetEditorMode can refuse (for example, CanEditModify), and then the character is
        // dropped.
        if (!editorMode_) return;
    }
    // The mask may reject the character or move the caret without changing the text. The selection
    // is stored either way, but SetEditText is reached only on a real change.
    if (const std::string mask = GetEditMask(col_, row_); !mask.empty()) {
        const EditMask editMask(mask);
        if (key == '\b') {
            MaskedErase(editMask, false);
            return;
        }
        std::string text = editText_;
        int32_t start = editor_.SelStart();
        int32_t length = editor_.SelLength();
        const bool typed = editMask.Type(text, start, length, key);
        editor_.Select(text, start, length);
        if (typed && text != editText_) ApplyEditText(text);
        return;
    }
    std::string text = editText_;
    if (editor_.Type(text, key, 0, false) && text != editText_) ApplyEditText(text);
}

void TCustomGrid::MaskedErase(const EditMask& mask, bool forward) {
    std::string text = editText_;
    int32_t start = editor_.SelStart();
    int32_t length = editor_.SelLength();
    mask.Erase(text, start, length, forward);
    // After an erase the selection collapses to a caret at the start the mask returned.
    editor_.Select(text, start, 0);
    if (text != editText_) ApplyEditText(text);
}

uint32_t TCustomGrid::DialogCodes() const {
    // With goRowSelect the grid never asks for Tab, even when goTabs is set.
    if (options_.Contains(goRowSelect)) return DLGC_WANTARROWS;
    return DLGC_WANTARROWS | (options_.Contains(goTabs) ? DLGC_WANTTAB : 0);
}

void TCustomGrid::ReplaceEditText(const std::string& text) {
    // The caret goes to the end of the new text, with nothing selected.
    editor_.Select(text, static_cast<int32_t>(text.size()), 0);
    ApplyEditText(text);
}

void TCustomGrid::ApplyEditText(const std::string& text) {
    // editText_ is set before SetEditText, so a subclass that reads EditText there sees the new
    // value.
    editText_ = text;
    SetEditText(col_, row_, text);
    Invalidate();
}

}  // namespace platform
