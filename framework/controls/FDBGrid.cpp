/*
 * TFDBGrid's setup, cell colouring, cell drawing and clicks below the records. The constructor
 * owns the colour set and the currency style and draws both check glyphs once. DoCalcCellColors
 * stripes data cells by record number and stores the stripe in lastRowColor_, which the empty rows
 * continue. DrawDataCell draws a check box or the base cell, then lays the ledger boxes of the
 * currency style over it. MouseDown hands a click in the empty area to ClickInBlank, which may
 * append a record.
 */
#include "framework/controls/FDBGrid.h"

#include "framework/controls/CheckGlyphs.h"
#include "framework/controls/CurrencyStyle.h"
#include "framework/controls/FDBGridColors.h"
#include "platform/core/NumberText.h"
#include "platform/db/DataLink.h"
#include "platform/db/DataSet.h"
#include "platform/db/Field.h"
#include "platform/vcl/Canvas.h"
#include "platform/vcl/PropertyBuilder.h"

namespace framework {

using namespace platform;

QVR_PUBLISHED(TFDBGrid, p) {
    p.Object("GridColors", &TFDBGrid::GridColors, &TFDBGrid::SetGridColors);
    // Published read-only: there is no setter, the style object lives as long as the grid.
    p.Object("CHNCurrencyFields", &TFDBGrid::CHNCurrencyFields, nullptr);
    p.Property("GrawGridInBlank", &TFDBGrid::GrawGridInBlank, &TFDBGrid::SetGrawGridInBlank);
}

TFDBGrid::TFDBGrid(TComponent* owner)
    : TwwDBGrid(owner),
      gridColors_(std::make_unique<TFDBGridColors>(*this)),
      currencyFields_(std::make_unique<TCurrencyStyle>(*this)) {
    DrawCheckGlyph(checkedGlyph_, true);
    DrawCheckGlyph(uncheckedGlyph_, false);
}

TFDBGrid::~TFDBGrid() = default;

// Copies the three colours into the owned set rather than taking the pointer; null is ignored.
void TFDBGrid::SetGridColors(TFDBGridColors* colors) {
    if (!colors) return;
    gridColors_->SetOddRecColor(colors->OddRecColor());
    gridColors_->SetEvenRecColor(colors->EvenRecColor());
    gridColors_->SetFocusRecColor(colors->FocusRecColor());
}

void TFDBGrid::SetGrawGridInBlank(bool paint) {
    // An unchanged value does not trigger a relayout.
    if (grawGridInBlank_ == paint) return;
    grawGridInBlank_ = paint;
    LayoutChanged();
}

void TFDBGrid::DoCalcCellColors(TField* field, TGridDrawState state, bool highlight, TFont& font,
                                TBrush& brush) {
    const TDataSet* dataSet = DataSet();
    if (dataSet) {
        // Title and indicator cells keep the base grid's look and reach no handler.
        if (state == TGridDrawState{gdFixed}) return;
        // E.g. record 3 takes the odd colour and record 4 the even one.
        lastRowColor_ = dataSet->RecNo() % 2 != 0 ? gridColors_->OddRecColor() : gridColors_->EvenRecColor();
        const bool currentRow = dataSet->ActiveRow() == dataSet->CurrentBufferRow();
        brush.SetColor(currentRow ? gridColors_->FocusRecColor() : lastRowColor_);
        // Resets the font colour to the grid's own, so a colour left by another cell does not
        // carry over.
        font.SetColor(Font()->Color());
    }
    TwwDBGrid::DoCalcCellColors(field, state, highlight, font, brush);
}

void TFDBGrid::DrawDataCell(const TRect& rect, TField* field, TGridDrawState state) {
    const std::optional<bool> checkBox = field ? CheckBoxState(*field) : std::nullopt;
    // Boolean fields always get a check box; other fields only when CheckBoxState gives a state.
    if (field && field->DataType() == ftBoolean)
        DrawCheckBoxCell(rect, field->AsBoolean());
    else if (checkBox)
        DrawCheckBoxCell(rect, *checkBox);
    else
        TwwDBGrid::DrawDataCell(rect, field, state);
    if (!field) return;
    double value = 0;
    // Text that is not a number is painted as 0.
    if (!TryStrToFloat(field->AsString(), value)) value = 0;
    // Runs for every data cell; PaintField does nothing unless the field has a decimal count, and
    // lineRise of one grid line lets the separators join the line above.
    currencyFields_->PaintField(*Canvas(), rect, field->FieldName(), value, GridLineWidth(), false);
}

void TFDBGrid::DrawCheckBoxCell(const TRect& rect, bool checked) {
    TCanvas& canvas = *Canvas();
    canvas.Brush()->SetStyle(bsSolid);
    canvas.FillRect(rect);
    // Both glyphs centre by the checked glyph's size.
    const int32_t left = rect.Left + (rect.Width() - checkedGlyph_.Width()) / 2 + 2;
    const int32_t top = rect.Top + (rect.Height() - checkedGlyph_.Height()) / 2 + 1;
    canvas.Draw(left, top, checked ? checkedGlyph_ : uncheckedGlyph_);
}

void TFDBGrid::MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
    // Taken before the base handler, which may move records, so the test uses the layout as it was
    // when clicked.
    const int32_t usedHeight = UsedHeight();
    const auto alive = Alive();
    TwwDBGrid::MouseDown(button, shift, x, y);
    if (!*alive || !DataSet()) return;
    // Only clicks inside the data columns and between the last record and the bottom limit count.
    if (x > FixedWidth() && x < ColumnsEnd() && y > usedHeight && y < BlankLimit())
        ClickInBlank(x, usedHeight);
}

void TFDBGrid::ClickInBlank(int32_t x, int32_t usedHeight) {
    TDataSet& dataSet = *DataSet();
    // An untouched insert row at the end is just entered; one elsewhere is cancelled before
    // appending.
    if (dataSet.State() == dsInsert && !dataSet.Modified() && !EditorMode()) {
        const bool atEnd = dataSet.CurrentBufferRow() == dataSet.BufferRowCount() - 1;
        if (atEnd) {
            // usedHeight - 1 is on the last row shown, the insert row.
            if (!Options().Contains(dgRowSelect)) SelectColumnAt(x, usedHeight - 1);
            return;
        }
        dataSet.Cancel();
    }
    // Appends only when the data set can be modified and the grid allows editing and inserting.
    if (!dataSet.CanModify() || !Options().Contains(dgEditing) || !KeyOptions().Contains(dgAllowInsert))
        return;
    SetEditorMode(false);
    dataSet.Append();
    // usedHeight + 1 lands on the row just below the old records, where the appended one appears.
    if (!Options().Contains(dgRowSelect)) SelectColumnAt(x, usedHeight + 1);
}

void TFDBGrid::SelectColumnAt(int32_t x, int32_t y) {
    const TGridCoord cell = MouseCoord(x, y);
    // Fixed columns are ignored; SelectedIndex counts without the indicator column.
    if (cell.X >= FixedCols()) SetSelectedIndex(cell.X - IndicatorOffset());
}

}  // namespace framework
