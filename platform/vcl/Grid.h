#pragma once
// Grids, Delphi's TCustomGrid: rows and columns of cells, the first FixedRows and FixedCols of them
// fixed (titles, indicator), a current cell (Col, Row) and a selection, painted cell by cell through
// DrawCell. Subclasses say what a cell shows (DrawCell) and holds (GetEditText, SetEditText).
//
// Moving the current cell, by the program (Col, Row) or the user (arrow keys, Tab with goTabs, a click),
// asks SelectCell, which may refuse; the cell then scrolls into view. The cell editor is part of the
// grid: with goEditing, F2 or Enter opens it (unless goAlwaysShowEditor keeps it open), a typed
// character opens it with that character as the new text, and while it is open the keys edit the
// cell's text, which reaches SetEditText at every change. Esc closes it. A cell with an edit mask
// (GetEditMask) is edited by the mask's rules (EditMask.h). Leaving a cell whose editor is open asks
// ValidateEdit first, which may keep the current cell where it is.

#include "platform/vcl/CustomControl.h"
#include "platform/vcl/EditBuffer.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

class EditMask;

using EInvalidGridOperation = NamedException<"EInvalidGridOperation">;

enum TGridOption {
    goFixedVertLine,
    goFixedHorzLine,
    goVertLine,
    goHorzLine,
    goRangeSelect,
    goDrawFocusSelected,
    goRowSizing,
    goColSizing,
    goRowMoving,
    goColMoving,
    goEditing,
    goTabs,
    goRowSelect,
    goAlwaysShowEditor,
    goThumbTracking,
};
using TGridOptions = TSet<TGridOption>;
enum TGridDrawStateElement { gdSelected, gdFocused, gdFixed };
using TGridDrawState = TSet<TGridDrawStateElement>;

/// A cell; -1 for "none".
struct TGridCoord {
    int32_t X = -1;
    int32_t Y = -1;
    friend bool operator==(const TGridCoord&, const TGridCoord&) = default;
};
/// A block of cells, corners included.
struct TGridRect {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = 0;
    int32_t Bottom = 0;
    bool Contains(int32_t col, int32_t row) const {
        return col >= Left && col <= Right && row >= Top && row <= Bottom;
    }
    friend bool operator==(const TGridRect&, const TGridRect&) = default;
};

const TypeInfo& GridOptionsType();  ///< "TGridOptions"

class TCustomGrid : public TCustomControl {
    QVR_CLASS(TCustomGrid, TCustomControl)

  public:
    /// 5 by 5 cells of 64 by 24 pixels, one fixed row and column, window colour, a tab stop.
    explicit TCustomGrid(TComponent* owner);

    int32_t ColCount() const { return static_cast<int32_t>(colWidths_.size()); }
    /// At least 1; fixed columns shrink to fit.
    void SetColCount(int32_t count);
    int32_t RowCount() const { return static_cast<int32_t>(rowHeights_.size()); }
    void SetRowCount(int32_t count);
    int32_t FixedCols() const { return fixedCols_; }
    /// EInvalidGridOperation unless below ColCount; the first data cell becomes current.
    void SetFixedCols(int32_t count);
    int32_t FixedRows() const { return fixedRows_; }
    void SetFixedRows(int32_t count);
    int32_t DefaultColWidth() const { return defaultColWidth_; }
    /// Gives every column that width.
    void SetDefaultColWidth(int32_t width);
    int32_t DefaultRowHeight() const { return defaultRowHeight_; }
    void SetDefaultRowHeight(int32_t height);
    /// The default for an index outside the grid; setting one raises EInvalidGridOperation.
    int32_t ColWidths(int32_t col) const;
    void SetColWidths(int32_t col, int32_t width);
    int32_t RowHeights(int32_t row) const;
    void SetRowHeights(int32_t row, int32_t height);
    /// Removes a data row: the rows below move up, the current cell stays in the grid. A grid keeps
    /// at least one row after its fixed ones; a row outside the data rows changes nothing.
    void DeleteRow(int32_t row);
    int32_t GridLineWidth() const { return gridLineWidth_; }
    void SetGridLineWidth(int32_t width);
    TGridOptions Options() const { return options_; }
    void SetOptions(TGridOptions options);
    TColor FixedColor() const { return fixedColor_; }
    void SetFixedColor(TColor color);
    bool DefaultDrawing() const { return defaultDrawing_; }
    void SetDefaultDrawing(bool defaultDrawing) { defaultDrawing_ = defaultDrawing; }
    TScrollStyle ScrollBars() const { return scrollBars_; }
    void SetScrollBars(TScrollStyle scrollBars) { scrollBars_ = scrollBars; }

    /// The current cell. Setting it asks SelectCell; a refused or out-of-range cell changes nothing.
    int32_t Col() const { return col_; }
    void SetCol(int32_t col) { MoveCurrent(col, row_, false); }
    int32_t Row() const { return row_; }
    void SetRow(int32_t row) { MoveCurrent(col_, row, false); }
    TGridRect Selection() const { return selection_; }
    /// The first scrolling column and row in view.
    int32_t LeftCol() const { return leftCol_; }
    void SetLeftCol(int32_t col);
    int32_t TopRow() const { return topRow_; }
    void SetTopRow(int32_t row);
    /// Scrolling columns and rows wholly in view (at least 1).
    int32_t VisibleColCount() const;
    int32_t VisibleRowCount() const;

    /// Where a cell is painted; an empty rectangle when it is out of view.
    TRect CellRect(int32_t col, int32_t row) const;
    /// The cell at a point of the client area.
    TGridCoord MouseCoord(int32_t x, int32_t y) const;

    bool EditorMode() const { return editorMode_; }
    /// Opens or closes the cell editor (opening needs goEditing and CanEditModify).
    void SetEditorMode(bool editorMode);
    /// The text in the cell editor.
    const std::string& EditText() const { return editText_; }
    /// The editor's selection (the caret where it is empty), in bytes of EditText.
    int32_t EditSelStart() const { return editor_.SelStart(); }
    int32_t EditSelLength() const { return editor_.SelLength(); }

  protected:
    virtual void DrawCell(int32_t col, int32_t row, const TRect& rect, TGridDrawState state) = 0;
    /// Whether the cell may become current.
    virtual bool SelectCell(int32_t col, int32_t row) { return true; }
    virtual std::string GetEditText(int32_t col, int32_t row) { return {}; }
    /// The edit mask of a cell's editor; empty for none.
    virtual std::string GetEditMask(int32_t col, int32_t row) { return {}; }
    /// Before the current cell moves away while its editor is open: false keeps it.
    virtual bool ValidateEdit() { return true; }
    virtual void SetEditText(int32_t col, int32_t row, const std::string& text) {}
    virtual bool CanEditModify() { return true; }
    virtual void TopLeftChanged() {}
    /// ColCount or RowCount changed.
    virtual void SizeChanged(int32_t oldColCount, int32_t oldRowCount) {}
    /// A row is about to go (DeleteRow): what a class keeps per row moves up.
    virtual void RowDeleting(int32_t row) {}
    /// Paints every cell in view: fixed ones on FixedColor, selected ones highlighted, the others on Color.
    void Paint() override;
    void MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override;
    void KeyDown(uint16_t& key, TShiftState shift) override;
    void KeyPress(char& key) override;
    uint32_t DialogCodes() const override;
    /// Makes (col, row) current when SelectCell agrees; with `extend` (goRangeSelect and Shift) the
    /// selection grows to it. False when nothing moved.
    bool MoveCurrent(int32_t col, int32_t row, bool extend);
    /// Whether a cell of that state is painted highlighted: selected, and not the focused cell unless
    /// goDrawFocusSelected or goRowSelect.
    bool Highlighted(TGridDrawState state) const;
    /// Puts text into the open cell editor as the user's typing does (SetEditText follows).
    void ReplaceEditText(const std::string& text);
    /// Makes (col, row) current without asking SelectCell: for grids whose current row follows their
    /// data. Out-of-range values are clamped.
    void FollowCurrent(int32_t col, int32_t row);
    /// The cell editor is about to close; `cancelled` when the user pressed Esc.
    virtual void EditorClosing(bool cancelled) {}
    /// The current cell moved away from (oldCol, oldRow).
    virtual void CurrentChanged(int32_t oldCol, int32_t oldRow) {}

  private:
    void FitCurrentCell();
    /// New fixed cells: the first data cell becomes current and the grid scrolls to the top left.
    void MoveToFirstCell();
    void ScrollInView(int32_t col, int32_t row);
    void UpdateSelection(bool extend);
    bool NavigationKey(uint16_t key, TShiftState shift);
    /// Backspace or Delete in a masked cell.
    void MaskedErase(const EditMask& mask, bool forward);
    /// The editor's text changed (its caret is already in place).
    void ApplyEditText(const std::string& text);
    void CloseEditor(bool cancelled);
    /// After the current cell moved: the editor follows it when always shown, else it closes.
    void ReopenEditor();

    std::vector<int32_t> colWidths_;
    std::vector<int32_t> rowHeights_;
    int32_t fixedCols_ = 1;
    int32_t fixedRows_ = 1;
    int32_t defaultColWidth_ = 64;
    int32_t defaultRowHeight_ = 24;
    int32_t gridLineWidth_ = 1;
    TGridOptions options_{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect};
    TColor fixedColor_ = clBtnFace;
    bool defaultDrawing_ = true;
    TScrollStyle scrollBars_ = ssBoth;
    int32_t col_ = 1;
    int32_t row_ = 1;
    int32_t anchorCol_ = 1;
    int32_t anchorRow_ = 1;
    TGridRect selection_{1, 1, 1, 1};
    int32_t leftCol_ = 1;
    int32_t topRow_ = 1;
    bool editorMode_ = false;
    std::string editText_;
    EditBuffer editor_;
};

}  // namespace platform
