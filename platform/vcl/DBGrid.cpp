/*
 * Shows a dataset's records as grid rows through a private data link. The link's callbacks rebuild
 * the columns (LayoutChanged, then ColumnsChanged) or the rows (RecordsChanged); RecordsChanged
 * sizes the link's buffer to the visible rows and moves the current cell to the active record.
 * Drawing reads each row's record by moving the link's active record for a moment. Typed text
 * waits in editText_, flagged by pendingText_, until WritePendingText puts it into the selected
 * field. That happens before another record is selected, when the editor closes and when the link
 * asks for data. Grid columns below IndicatorOffset() and rows below TitleOffset() are the
 * indicator and title cells.
 */
#include "platform/vcl/DBGrid.h"

#include "platform/db/DataLink.h"
#include "platform/db/DataSet.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/vcl/Canvas.h"
#include "platform/vcl/PropertyBuilder.h"
#include "platform/vcl/ScopedFlag.h"
#include "platform/vcl/UiBackend.h"

#include <algorithm>

namespace platform {
namespace {

// Pixel width of the indicator column that marks the active record.
constexpr int32_t kIndicatorWidth = 11;

// Line options turn on both the data-cell and the fixed-cell lines. Options with no base-grid
// counterpart, such as titles, indicator or confirm delete, set nothing here.
TGridOptions GridOptionsOf(TDBGridOptions options) {
    TGridOptions grid;
    if (options.Contains(dgColLines)) grid = grid + TGridOptions{goVertLine, goFixedVertLine};
    if (options.Contains(dgRowLines)) grid = grid + TGridOptions{goHorzLine, goFixedHorzLine};
    if (options.Contains(dgEditing)) grid.Include(goEditing);
    if (options.Contains(dgAlwaysShowEditor)) grid.Include(goAlwaysShowEditor);
    if (options.Contains(dgTabs)) grid.Include(goTabs);
    if (options.Contains(dgRowSelect)) grid.Include(goRowSelect);
    if (options.Contains(dgColumnResize)) grid.Include(goColSizing);
    return grid;
}

// Gives the x of text that is width pixels wide, with a 2-pixel margin on the aligned side.
// Example: rect 10..110 and width 40: right gives 110-40-2 = 68, centre gives 10+60/2 = 40, left
// gives 12.
int32_t TextLeft(const TRect& rect, int32_t width, TAlignment alignment) {
    switch (alignment) {
        case taRightJustify:
            return rect.Right - width - 2;
        case taCenter:
            return rect.Left + (rect.Width() - width) / 2;
        default:
            return rect.Left + 2;
    }
}

}  // namespace

/// The grid's window on its data source's records.
class TGridDataLink : public TDataLink {
  public:
    explicit TGridDataLink(TCustomDBGrid& grid) : grid_(&grid) {}
    /// The grid is going away: its link calls nothing back any more.
    void ForgetGrid() { grid_ = nullptr; }

  protected:
    void ActiveChanged() override {
        if (grid_) grid_->LayoutChanged();
    }
    void DataSetChanged() override {
        if (grid_) grid_->RecordsChanged();
    }
    void DataSetScrolled(int) override {
        if (grid_) grid_->RecordsChanged();
    }
    void LayoutChanged() override {
        if (grid_) grid_->LayoutChanged();
    }
    void RecordChanged(TField*) override {
        if (grid_) grid_->Invalidate();
    }
    void EditingChanged() override {
        if (grid_) grid_->Invalidate();
    }
    void UpdateData() override {
        // When the link asks for data, the grid's unwritten cell text goes into the field.
        if (grid_) grid_->WritePendingText();
    }

  private:
    TCustomDBGrid* grid_;
};

const TypeInfo& DBGridOptionsType() {
    static const TypeInfo option = EnumerationType(
        "TDBGridOption", {"dgEditing", "dgAlwaysShowEditor", "dgTitles", "dgIndicator", "dgColumnResize",
                          "dgColLines", "dgRowLines", "dgTabs", "dgRowSelect", "dgAlwaysShowSelection",
                          "dgConfirmDelete", "dgCancelOnExit", "dgMultiSelect"});
    static const TypeInfo type = SetType("TDBGridOptions", option);
    return type;
}

QVR_PUBLISHED(TCustomDBGrid, p) {
    p.Object("Columns", &TCustomDBGrid::Columns, &TCustomDBGrid::SetColumns);
    p.Object("DataSource", &TCustomDBGrid::DataSource, &TCustomDBGrid::SetDataSource);
    p.Property("Options", DBGridOptionsType(), &TCustomDBGrid::Options, &TCustomDBGrid::SetOptions);
    p.Property("ReadOnly", &TCustomDBGrid::ReadOnly, &TCustomDBGrid::SetReadOnly);
    p.Object("TitleFont", &TCustomDBGrid::TitleFont, &TCustomDBGrid::SetTitleFont);
    p.Event("OnCellClick", &TCustomDBGrid::OnCellClick);
    p.Event("OnColEnter", &TCustomDBGrid::OnColEnter);
    p.Event("OnColExit", &TCustomDBGrid::OnColExit);
    p.Event("OnTitleClick", &TCustomDBGrid::OnTitleClick);
}

TCustomDBGrid::TCustomDBGrid(TComponent* owner)
    : TCustomGrid(owner),
      dataLink_(std::make_unique<TGridDataLink>(*this)),
      columns_(std::make_unique<TDBGridColumns>(*this)),
      titleFont_(std::make_unique<TFont>()) {
    SetOptions({dgEditing, dgTitles, dgIndicator, dgColumnResize, dgColLines, dgRowLines, dgTabs,
                dgConfirmDelete, dgCancelOnExit});
}

TCustomDBGrid::~TCustomDBGrid() {
    // The grid is forgotten before it leaves the data source, so notifications raised while
    // detaching do not reach a grid that is being destroyed.
    dataLink_->ForgetGrid();
    dataLink_->SetDataSource(nullptr);
}

TDataSource* TCustomDBGrid::DataSource() const {
    return dataLink_->DataSource();
}

void TCustomDBGrid::SetDataSource(TDataSource* dataSource) {
    dataLink_->SetDataSource(dataSource);
    // The columns are rebuilt or re-laid out for the new source.
    LayoutChanged();
}

TDataSet* TCustomDBGrid::DataSet() const {
    return dataLink_->DataSet();
}

TDataSet* ScrolledDataSet(TCustomGrid& grid) {
    // Only a data grid with an active link yields its dataset; any other grid, or an inactive
    // link, gives nullptr.
    auto* dataGrid = dynamic_cast<TCustomDBGrid*>(&grid);
    return dataGrid && dataGrid->DataLink().Active() ? dataGrid->DataSet() : nullptr;
}

void TCustomDBGrid::SetOptions(TDBGridOptions options) {
    dbOptions_ = options;
    TCustomGrid::SetOptions(GridOptionsOf(options));
    LayoutChanged();
}

void TCustomDBGrid::SetTitleFont(TFont* font) {
    if (font) titleFont_->Assign(*font);
    Invalidate();
}

void TCustomDBGrid::SetColumns(TDBGridColumns* columns) {
    if (columns) columns_->Assign(*columns);
}

TColumn* TCustomDBGrid::ColumnOf(int32_t col) const {
    // Maps a grid column to a column object, counting only visible columns after the indicator.
    // Example: offset 1 and columns A (hidden), B and C: col 2 gives index 1; A is skipped, B
    // lowers index to 0 and C is returned. The indicator column and columns past the end give
    // nullptr.
    int32_t index = col - IndicatorOffset();
    if (index < 0) return nullptr;
    for (int i = 0; i < columns_->Count(); ++i)
        if (TColumn* column = columns_->Items(i); column->Visible() && index-- == 0) return column;
    return nullptr;
}

void TCustomDBGrid::SetSelectedIndex(int32_t index) {
    SetCol(index + IndicatorOffset());
}

TField* TCustomDBGrid::SelectedField() const {
    const TColumn* column = ColumnOf(Col());
    return column ? column->Field() : nullptr;
}

void TCustomDBGrid::SetSelectedField(TField* field) {
    const int32_t col = ColOfField(field);
    if (col >= 0) SetCol(col);
}

int32_t TCustomDBGrid::ColOfField(const TField* field) const {
    // Searches the grid columns linearly; -1 means the field is null or is not shown in any
    // visible column.
    if (!field) return -1;
    for (int32_t col = IndicatorOffset(); col < ColCount(); ++col)
        if (const TColumn* column = ColumnOf(col); column && column->Field() == field) return col;
    return -1;
}

TDataLink& TCustomDBGrid::DataLink() const {
    return *dataLink_;
}

int32_t TCustomDBGrid::CharsToPixels(int32_t chars) const {
    // Measures the width of a "0" in the control's font. If "0" is 7 pixels wide, 10 characters
    // give 74 pixels.
    return chars * CurrentBackend().TextExtent(*Font(), "0").cx + 4;
}

void TCustomDBGrid::LayoutChanged() {
    // The flag stops a nested layout pass while one runs. Default columns are rebuilt from the
    // data, while custom columns are only laid out again.
    if (layingOut_) return;
    ScopedFlag layingOut(layingOut_);
    if (columns_->Default())
        columns_->RebuildColumns();
    else
        ColumnsChanged();
}

void TCustomDBGrid::SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) {
    TCustomGrid::SetBounds(left, top, width, height);
    // A new height changes how many rows are visible, and with it the link's buffer count.
    RecordsChanged();
}

void TCustomDBGrid::ColumnsChanged() {
    int32_t visible = 0;
    for (int i = 0; i < columns_->Count(); ++i)
        if (columns_->Items(i)->Visible()) ++visible;
    // The grid keeps at least one data column even when no column is visible.
    SetColCount(IndicatorOffset() + std::max(visible, 1));
    // The fixed data columns are clamped so that one visible column can still scroll. Example: 3
    // visible columns and FixedDataColumns 5 clamp to 2, so with the indicator FixedCols is 3.
    // With 0 or 1 visible columns no data column is fixed.
    const int32_t fixed = IndicatorOffset() + std::clamp(FixedDataColumns(), 0, std::max(visible - 1, 0));
    if (FixedCols() != fixed) SetFixedCols(fixed);
    if (IndicatorOffset() > 0) SetColWidths(0, kIndicatorWidth);
    for (int32_t col = IndicatorOffset(); col < ColCount(); ++col)
        if (const TColumn* column = ColumnOf(col)) SetColWidths(col, column->Width());
    RecordsChanged();
}

void TCustomDBGrid::RecordsChanged() {
    // The buffer is sized first, so that RecordCount covers the current window of records. The
    // grid keeps at least one data row even when the data is empty or inactive.
    dataLink_->SetBufferCount(DataRowsInView());
    const int records = dataLink_->Active() ? dataLink_->RecordCount() : 0;
    SetRowCount(TitleOffset() + std::max(records, 1));
    if (FixedRows() != TitleOffset()) SetFixedRows(TitleOffset());
    if (TitleOffset() > 0 && RowHeights(0) != TitleRowHeight()) SetRowHeights(0, TitleRowHeight());
    // Example: one title row and active record 4 put the current row at 5. An ActiveRecord below 0
    // counts as 0.
    FollowCurrent(Col(), TitleOffset() + std::max(dataLink_->ActiveRecord(), 0));
    Invalidate();
}

int32_t TCustomDBGrid::DataRowsInView() const {
    // Example: client height 200, title height 20, line width 1 and default row height 18: titles
    // take 21, and (200-21)/19 gives 9 rows. The result is never below 1.
    const int32_t titles = TitleOffset() * (TitleRowHeight() + GridLineWidth());
    return std::max((ClientHeight() - titles) / (DefaultRowHeight() + GridLineWidth()), 1);
}

void TCustomDBGrid::DrawCell(int32_t col, int32_t row, const TRect& rect, TGridDrawState state) {
    TCanvas& canvas = *Canvas();
    const int32_t record = row - TitleOffset();
    if (col < IndicatorOffset()) {
        canvas.FillRect(rect);
        // In the indicator column only the active record's row gets the arrow-shaped polyline.
        if (record >= 0 && dataLink_->Active() && record == dataLink_->ActiveRecord())
            canvas.Polyline({{rect.Left + 3, rect.Top + 3},
                             {rect.Right - 3, rect.Top + rect.Height() / 2},
                             {rect.Left + 3, rect.Bottom - 3}});
        return;
    }
    TColumn* column = ColumnOf(col);
    if (!column) {
        canvas.FillRect(rect);
        return;
    }
    if (record < 0) {
        DrawTitleCell(rect, *column);
        return;
    }
    if (!dataLink_->Active() || record >= dataLink_->RecordCount()) {
        canvas.FillRect(rect);
        return;
    }
    const bool highlight = Highlighted(state);
    if (!highlight) canvas.Brush()->SetColor(column->Color());
    // The row's record is read in place; the cursor stays where it is.
    const int saved = dataLink_->ActiveRecord();
    dataLink_->SetActiveRecord(record);
    // The saved active record is restored whether drawing succeeds or throws, so the link's
    // position never changes because of a paint.
    try {
        DoCalcCellColors(column->Field(), state, highlight, *canvas.Font(), *canvas.Brush());
        DrawDataCell(rect, column->Field(), state);
    } catch (...) {
        dataLink_->SetActiveRecord(saved);
        throw;
    }
    dataLink_->SetActiveRecord(saved);
}

void TCustomDBGrid::DrawTitleCell(const TRect& rect, TColumn& column) {
    TCanvas& canvas = *Canvas();
    canvas.Font()->Assign(*titleFont_);
    const std::string caption = column.Title()->Caption();
    canvas.TextRect(rect, TextLeft(rect, canvas.TextWidth(caption), column.Title()->Alignment()),
                    rect.Top + 2, caption);
}

void TCustomDBGrid::DrawDataCell(const TRect& rect, TField* field, TGridDrawState state) {
    TCanvas& canvas = *Canvas();
    const std::string text = field ? CellText(*field) : std::string();
    const TColumn* column = ColumnOf(ColOfField(field));
    const TAlignment alignment = column ? column->Alignment() : taLeftJustify;
    canvas.TextRect(rect, TextLeft(rect, canvas.TextWidth(text), alignment), rect.Top + 2, text);
}

std::string TCustomDBGrid::CellText(const TField& field) const {
    return field.DisplayText();
}

bool TCustomDBGrid::SelectCell(int32_t col, int32_t row) {
    if (!dataLink_->Active()) return true;
    // Pending text is written first, so it goes to the record being left.
    WritePendingText();
    if (col != Col()) OnColExit(this);
    if (row == Row()) return true;
    // Moving the dataset reports a scroll, and RecordsChanged moves the grid's row. The requested
    // row is taken only when the grid already sits on it.
    DataSet()->MoveBy(row - Row());
    if (Row() == row) return true;
    // The dataset went elsewhere (an end, or the window scrolled): the grid follows the dataset.
    FollowCurrent(col, Row());
    return false;
}

std::string TCustomDBGrid::GetEditText(int32_t col, int32_t) {
    const TColumn* column = ColumnOf(col);
    const TField* field = column ? column->Field() : nullptr;
    return field ? field->Text() : std::string();
}

void TCustomDBGrid::SetEditText(int32_t, int32_t, const std::string& text) {
    // The text is only stored here; WritePendingText later puts it into the field.
    editText_ = text;
    pendingText_ = true;
}

bool TCustomDBGrid::CanEditModify() {
    const TColumn* column = ColumnOf(Col());
    const TField* field = column ? column->Field() : nullptr;
    // Editing needs the grid, the column and the field all to be writable, and the link to enter
    // edit state.
    if (readOnly_ || !column || column->ReadOnly() || !field || !field->CanModify()) return false;
    return dataLink_->Edit();
}

void TCustomDBGrid::EditorClosing(bool cancelled) {
    if (cancelled)
        pendingText_ = false;
    else
        WritePendingText();
}

void TCustomDBGrid::CurrentChanged(int32_t oldCol, int32_t) {
    if (Col() != oldCol) OnColEnter(this);
}

void TCustomDBGrid::KeyDown(uint16_t& key, TShiftState shift) {
    // Up, Down, Page Up, Page Down, Ctrl+Home and Ctrl+End move the dataset while the link is
    // active. TCustomControl's KeyDown still runs for handlers and skips the grid's own
    // navigation. A handler that destroys the grid or clears the key stops the move. The default
    // case can only be Ctrl+End.
    const bool recordKey = key == VK_UP || key == VK_DOWN || key == VK_PRIOR || key == VK_NEXT ||
                           ((key == VK_HOME || key == VK_END) && shift.Contains(ssCtrl));
    if (!recordKey || !dataLink_->Active()) {
        TCustomGrid::KeyDown(key, shift);
        return;
    }
    const auto alive = Alive();
    TCustomControl::KeyDown(key, shift);
    if (!*alive || key == 0) return;
    WritePendingText();
    TDataSet* dataSet = DataSet();
    switch (key) {
        case VK_UP:
            dataSet->MoveBy(-1);
            break;
        case VK_DOWN:
            dataSet->MoveBy(1);
            break;
        case VK_PRIOR:
            dataSet->MoveBy(-DataRowsInView());
            break;
        case VK_NEXT:
            dataSet->MoveBy(DataRowsInView());
            break;
        case VK_HOME:
            dataSet->First();
            break;
        default:
            dataSet->Last();
            break;
    }
}

void TCustomDBGrid::MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
    const auto alive = Alive();
    TCustomGrid::MouseDown(button, shift, x, y);
    // Only a single left click counts, and only after the base handling has left the grid alive.
    // Clicks outside a column or above the first row are ignored. A title-row click fires
    // OnTitleClick and a data-row click fires OnCellClick.
    if (!*alive || button != mbLeft || shift.Contains(ssDouble)) return;
    const TGridCoord cell = MouseCoord(x, y);
    TColumn* column = ColumnOf(cell.X);
    if (!column || cell.Y < 0) return;
    if (cell.Y < TitleOffset())
        OnTitleClick(this, column);
    else
        OnCellClick(this, column);
}

void TCustomDBGrid::WritePendingText() {
    if (!pendingText_) return;
    // The flag is cleared before SetText, so the text is written at most once. Without a selected
    // field the text is dropped.
    pendingText_ = false;
    if (TField* field = SelectedField()) field->SetText(editText_);
}

QVR_PUBLISHED(TDBGrid, p) {}

}  // namespace platform
