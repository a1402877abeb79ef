#include "platform/vcl/StringAlignGrid.h"

#include "platform/vcl/Canvas.h"
#include "platform/vcl/Font.h"
#include "platform/vcl/PropertyBuilder.h"
#include "platform/vcl/StringList.h"

namespace platform {

CellFormat::CellFormat() = default;
CellFormat::CellFormat(CellFormat&&) noexcept = default;
CellFormat& CellFormat::operator=(CellFormat&&) noexcept = default;
CellFormat::~CellFormat() = default;

TFont& CellFormat::Font(const TFont& base) {
    if (!font_) {
        font_ = std::make_unique<TFont>();
        font_->Assign(base);
    }
    return *font_;
}

TStrings& CellFormat::PickList() {
    if (!pickList_) pickList_ = std::make_unique<TStringList>();
    return *pickList_;
}

TStrings* CellFormat::PickListIfSet() const {
    return pickList_.get();
}

QVR_PUBLISHED(TStringAlignGrid, p) {
    p.Event("OnPickListSelect", &TStringAlignGrid::OnPickListSelect);
}

TStringAlignGrid::~TStringAlignGrid() = default;

CellFormat& TStringAlignGrid::CellSettings(int32_t col, int32_t row) {
    return cells_[{col, row}];
}

CellFormat& TStringAlignGrid::ColSettings(int32_t col) {
    return cols_[col];
}

CellFormat& TStringAlignGrid::RowSettings(int32_t row) {
    return rows_[row];
}

void TStringAlignGrid::ResetCell(int32_t col, int32_t row) {
    cells_.erase({col, row});
    Invalidate();
}

std::vector<CellFormat*> TStringAlignGrid::AllSettings() {
    std::vector<CellFormat*> all;
    for (auto& [cell, format] : cells_) all.push_back(&format);
    for (auto& [col, format] : cols_) all.push_back(&format);
    for (auto& [row, format] : rows_) all.push_back(&format);
    return all;
}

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
    return col < FixedCols() || row < FixedRows() ? FixedColor() : Color();
}

const TFont& TStringAlignGrid::FontOf(int32_t col, int32_t row) const {
    const CellFormat* format = Lookup(col, row, [](const CellFormat& f) { return f.FontIfSet() != nullptr; });
    return format ? *format->FontIfSet() : *Font();
}

std::string TStringAlignGrid::HintOf(int32_t col, int32_t row) const {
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

bool TStringAlignGrid::PickListSelect(int index) {
    const TStrings* list = PickListOf(Col(), Row());
    if (!list || index < 0 || index >= list->Count()) return false;
    SetEditorMode(true);
    if (!EditorMode()) return false;
    const auto alive = Alive();
    ReplaceEditText(list->Strings(index));
    if (*alive) OnPickListSelect(this);
    return true;
}

void TStringAlignGrid::PaintCellText(int32_t col, int32_t row, const TRect& rect) {
    TCanvas& canvas = *Canvas();
    canvas.Font()->Assign(FontOf(col, row));
    canvas.Brush()->SetColor(ColorOf(col, row));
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

void TStringAlignGrid::MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
    const auto alive = Alive();
    TStringGrid::MouseDown(button, shift, x, y);
    const TGridCoord cell = MouseCoord(x, y);
    if (*alive && button == mbLeft && cell.X == Col() && cell.Y == Row()) ToggleCheckBox(cell.X, cell.Y);
}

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

void TStringAlignGrid::SizeChanged(int32_t oldColCount, int32_t oldRowCount) {
    TStringGrid::SizeChanged(oldColCount, oldRowCount);
    std::erase_if(cells_, [this](const auto& entry) {
        return entry.first.first >= ColCount() || entry.first.second >= RowCount();
    });
    std::erase_if(cols_, [this](const auto& entry) { return entry.first >= ColCount(); });
    std::erase_if(rows_, [this](const auto& entry) { return entry.first >= RowCount(); });
}

void TStringAlignGrid::ToggleCheckBox(int32_t col, int32_t row) {
    const CheckBoxValues* values = CheckBoxOf(col, row);
    if (!values || !Options().Contains(goEditing) || !CanEditModify()) return;
    SetEditText(col, row, Cells(col, row) == values->checked ? values->unchecked : values->checked);
}

}  // namespace platform
