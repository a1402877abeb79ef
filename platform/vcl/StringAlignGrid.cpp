/*
 * Implements the grid's layered settings, held in three maps keyed by cell, column and row
 * position. Every ...Of query goes through Lookup, which tries the cell's entry, then the
 * column's, then the row's, and takes the first that has the wanted setting; otherwise it falls
 * back to a grid-wide default. Painting, mouse and key handling use CheckBoxOf to draw check-box
 * cells as a box and to toggle them through SetEditText. SizeChanged and RowDeleting keep the maps
 * in step with the grid's shape. ValidateEdit and DoExit let OnValidateEdit rewrite or refuse the
 * current cell's text. After calls that can run handlers, the code checks the flag from Alive()
 * and stops when it is false.
 */
#include "platform/vcl/StringAlignGrid.h"

#include "platform/core/Exceptions.h"
#include "platform/vcl/Canvas.h"
#include "platform/vcl/Font.h"
#include "platform/vcl/GraphicsObjects.h"
#include "platform/vcl/PropertyBuilder.h"
#include "platform/vcl/StringList.h"

#include <algorithm>

namespace platform {

// Defaulted here, where TFont and TStringList are complete, so the unique_ptr members of these
// forward-declared types can be moved and destroyed; with no copy members declared, CellFormat is
// move-only.
CellFormat::CellFormat() = default;
CellFormat::CellFormat(CellFormat&&) noexcept = default;
CellFormat& CellFormat::operator=(CellFormat&&) noexcept = default;
CellFormat::~CellFormat() = default;

// Made lazily: the first call copies `base` into a new font, and later calls return that same font
// and ignore `base`, so later changes to the grid's font no longer reach it.
TFont& CellFormat::Font(const TFont& base) {
    if (!font_) {
        font_ = std::make_unique<TFont>();
        font_->Assign(base);
    }
    return *font_;
}

// Just calling this makes the pick list count as set, so PickListOf reports it for the cell even
// while it stays empty.
TStrings& CellFormat::PickList() {
    if (!pickList_) pickList_ = std::make_unique<TStringList>();
    return *pickList_;
}

TStrings* CellFormat::PickListIfSet() const {
    return pickList_.get();
}

QVR_PUBLISHED(TStringAlignGrid, p) {
    p.Event("OnPickListSelect", &TStringAlignGrid::OnPickListSelect);
    p.Event("OnValidateEdit", &TStringAlignGrid::OnValidateEdit);
}

TStringAlignGrid::~TStringAlignGrid() = default;

// operator[] creates an empty entry on first access; an empty entry changes no lookup, since its
// optionals are empty, its strings are empty and its font and pick list are null.
CellFormat& TStringAlignGrid::CellSettings(int32_t col, int32_t row) {
    return cells_[{col, row}];
}

CellFormat& TStringAlignGrid::ColSettings(int32_t col) {
    return cols_[col];
}

CellFormat& TStringAlignGrid::RowSettings(int32_t row) {
    return rows_[row];
}

// Erasing the entry leaves any reference obtained earlier from CellSettings for this cell
// dangling.
void TStringAlignGrid::ResetCell(int32_t col, int32_t row) {
    cells_.erase({col, row});
    Invalidate();
}

// The pointers stay valid across later insertions, but not across ResetCell, the pruning in
// SizeChanged or the map rebuild in RowDeleting.
std::vector<CellFormat*> TStringAlignGrid::AllSettings() {
    std::vector<CellFormat*> all;
    for (auto& [cell, format] : cells_) all.push_back(&format);
    for (auto& [col, format] : cols_) all.push_back(&format);
    for (auto& [row, format] : rows_) all.push_back(&format);
    return all;
}

// Precedence applies per setting: if cell (2,3) has only a colour and column 2 has only an
// alignment, the cell uses its own colour and the column's alignment.
template <class Has>
const CellFormat* TStringAlignGrid::Lookup(int32_t col, int32_t row, Has has) const {
    if (const auto cell = cells_.find({col, row}); cell != cells_.end() && has(cell->second))
        return &cell->second;
    if (const auto column = cols_.find(col); column != cols_.end() && has(column->second))
        return &column->second;
    if (const auto line = rows_.find(row); line != rows_.end() && has(line->second)) return &line->second;
    return nullptr;
}

TAlignment TStringAlignGrid::AlignmentOf(int32_t col, int32_t row) const {
    const CellFormat* format = Lookup(col, row, [](const CellFormat& f) { return f.alignment.has_value(); });
    return format ? *format->alignment : taLeftJustify;
}

TColor TStringAlignGrid::ColorOf(int32_t col, int32_t row) const {
    const CellFormat* format = Lookup(col, row, [](const CellFormat& f) { return f.color.has_value(); });
    if (format) return *format->color;
    // With nothing set, a fixed cell (left of FixedCols or above FixedRows) uses FixedColor and
    // any other cell uses Color.
    return col < FixedCols() || row < FixedRows() ? FixedColor() : Color();
}

const TFont& TStringAlignGrid::FontOf(int32_t col, int32_t row) const {
    const CellFormat* format = Lookup(col, row, [](const CellFormat& f) { return f.FontIfSet() != nullptr; });
    return format ? *format->FontIfSet() : *Font();
}

std::string TStringAlignGrid::HintOf(int32_t col, int32_t row) const {
    // An empty hint counts as unset, so a cell cannot hide its column's hint with an empty one;
    // the last fallback is the grid's Hint.
    const CellFormat* format = Lookup(col, row, [](const CellFormat& f) { return !f.hint.empty(); });
    return format ? format->hint : Hint();
}

std::string TStringAlignGrid::EditMaskOf(int32_t col, int32_t row) const {
    const CellFormat* format = Lookup(col, row, [](const CellFormat& f) { return !f.editMask.empty(); });
    return format ? format->editMask : std::string();
}

TStrings* TStringAlignGrid::PickListOf(int32_t col, int32_t row) const {
    const CellFormat* format =
        Lookup(col, row, [](const CellFormat& f) { return f.PickListIfSet() != nullptr; });
    return format ? format->PickListIfSet() : nullptr;
}

const CheckBoxValues* TStringAlignGrid::CheckBoxOf(int32_t col, int32_t row) const {
    const CellFormat* format = Lookup(col, row, [](const CellFormat& f) { return f.checkBox.has_value(); });
    return format ? &*format->checkBox : nullptr;
}

// Fails with no side effect when the list is missing or the index is out of range. Otherwise it
// opens the editor and fails if the editor did not open. Only the text before the first Tab is
// used: "Red\tff" puts "Red", and a line without a Tab is used whole. The event fires only if the
// grid still exists afterwards.
bool TStringAlignGrid::PickListSelect(int index) {
    const TStrings* list = PickListOf(Col(), Row());
    if (!list || index < 0 || index >= list->Count()) return false;
    SetEditorMode(true);
    if (!EditorMode()) return false;
    const auto alive = Alive();
    const std::string line = list->Strings(index);
    ReplaceEditText(line.substr(0, line.find('\t')));
    if (*alive) OnPickListSelect(this);
    return true;
}

// Font and brush are set before the check-box branch, so PaintCheckBox's FillRect uses the cell's
// colour. For a rect from 10 to 110 and a text 40 wide, left alignment gives x 12, right gives
// 110-40-2 = 68, and centre gives 10+(100-40)/2 = 40, which has no 2-pixel inset.
void TStringAlignGrid::PaintCellText(int32_t col, int32_t row, const TRect& rect) {
    TCanvas& canvas = *Canvas();
    canvas.Font()->Assign(FontOf(col, row));
    canvas.Brush()->SetColor(ColorOf(col, row));
    if (const CheckBoxValues* values = CheckBoxOf(col, row)) {
        PaintCheckBox(rect, Cells(col, row) == values->checked);
        return;
    }
    const std::string text = Cells(col, row);
    const int32_t width = canvas.TextWidth(text);
    int32_t x = rect.Left + 2;
    switch (AlignmentOf(col, row)) {
        case taRightJustify:
            x = rect.Right - width - 2;
            break;
        case taCenter:
            x = rect.Left + (rect.Width() - width) / 2;
            break;
        default:
            break;
    }
    canvas.TextRect(rect, x, rect.Top + 2, text);
}

// The box is 13 pixels, 3 pixels in from the left and centred vertically but never above the top:
// in a 10-pixel row, (10-13)/2 is -1 in integer division, and max clamps it to 0. The brush
// switches to clWindow only after the fill, so only the box's inside gets that colour.
void TStringAlignGrid::PaintCheckBox(const TRect& rect, bool checked) {
    TCanvas& canvas = *Canvas();
    canvas.FillRect(rect);
    constexpr int32_t kBox = 13;
    const int32_t left = rect.Left + 3;
    const int32_t top = rect.Top + std::max((rect.Height() - kBox) / 2, 0);
    canvas.Brush()->SetColor(clWindow);
    canvas.Pen()->SetColor(clBlack);
    canvas.Rectangle(left, top, left + kBox, top + kBox);
    if (checked) canvas.Polyline({{left + 3, top + 6}, {left + 5, top + 9}, {left + 10, top + 3}});
}

// The toggle compares with Col() and Row() as they are after the base handler has run, and toggles
// only a left press on that current cell while the grid still exists.
void TStringAlignGrid::MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
    const auto alive = Alive();
    TStringGrid::MouseDown(button, shift, x, y);
    const TGridCoord cell = MouseCoord(x, y);
    if (*alive && button == mbLeft && cell.X == Col() && cell.Y == Row()) ToggleCheckBox(cell.X, cell.Y);
}

// A check-box cell skips TStringGrid::KeyPress and goes straight to TWinControl's handler, so
// typing opens no editor there; `key` is tested after that handler, which receives it by
// reference.
void TStringAlignGrid::KeyPress(char& key) {
    if (!CheckBoxOf(Col(), Row())) {
        TStringGrid::KeyPress(key);
        return;
    }
    // A check-box cell has no editor: Space toggles it, other characters do nothing.
    const auto alive = Alive();
    TWinControl::KeyPress(key);
    if (!*alive) return;
    if (key == ' ') ToggleCheckBox(Col(), Row());
}

// After the base trims its text storage, settings for columns and rows beyond the new counts are
// dropped, so growing the grid again gives those cells defaults.
void TStringAlignGrid::SizeChanged(int32_t oldColCount, int32_t oldRowCount) {
    TStringGrid::SizeChanged(oldColCount, oldRowCount);
    std::erase_if(cells_, [this](const auto& entry) {
        return entry.first.first >= ColCount() || entry.first.second >= RowCount();
    });
    std::erase_if(cols_, [this](const auto& entry) { return entry.first >= ColCount(); });
    std::erase_if(rows_, [this](const auto& entry) { return entry.first >= RowCount(); });
}

// The maps are rebuilt because map keys cannot change in place. Entries on `row` are dropped and
// later keys move up one: deleting row 2 turns (1,5) into (1,4) and keeps (1,1). Column settings
// need no change.
void TStringAlignGrid::RowDeleting(int32_t row) {
    TStringGrid::RowDeleting(row);
    // Settings of the rows below move up with their rows.
    std::map<std::pair<int32_t, int32_t>, CellFormat> cells;
    for (auto& [cell, format] : cells_)
        if (cell.second != row)
            cells.emplace(std::pair{cell.first, cell.second > row ? cell.second - 1 : cell.second},
                          std::move(format));
    cells_ = std::move(cells);
    std::map<int32_t, CellFormat> rows;
    for (auto& [at, format] : rows_)
        if (at != row) rows.emplace(at > row ? at - 1 : at, std::move(format));
    rows_ = std::move(rows);
}

// With no handler, every edit is accepted. The handler works on a copy of the cell text, and the
// cell is rewritten only if the handler changed that copy. If the grid is gone after the handler,
// false is returned without touching any member.
bool TStringAlignGrid::ValidateEdit() {
    if (!OnValidateEdit) return true;
    const int32_t col = Col();
    const int32_t row = Row();
    std::string value = Cells(col, row);
    bool accept = true;
    const auto alive = Alive();
    OnValidateEdit(this, col, row, value, accept);
    if (!*alive) return false;
    if (value != Cells(col, row)) {
        SetCells(col, row, value);
        // The open editor shows what the cell keeps now.
        if (EditorMode()) {
            SetEditorMode(false);
            SetEditorMode(true);
        }
    }
    return accept;
}

// TStringGrid::DoExit runs only when no editor is open or validation accepts; EAbort unwinds past
// it otherwise.
void TStringAlignGrid::DoExit() {
    if (EditorMode() && !ValidateEdit()) {
        // The focus stays where the user has something to correct.
        if (CanFocus()) SetFocus();
        throw EAbort();
    }
    TStringGrid::DoExit();
}

// Needs goEditing and CanEditModify. Any text other than `checked` counts as unchecked, so a cell
// holding neither value toggles to checked. Going through SetEditText stores the text and then
// runs the base edit handling.
void TStringAlignGrid::ToggleCheckBox(int32_t col, int32_t row) {
    const CheckBoxValues* values = CheckBoxOf(col, row);
    if (!values || !Options().Contains(goEditing) || !CanEditModify()) return;
    SetEditText(col, row, Cells(col, row) == values->checked ? values->unchecked : values->checked);
}

}  // namespace platform
