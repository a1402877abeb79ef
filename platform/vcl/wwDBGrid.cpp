/*
 * Extends the data grid with columns listed in Selected, painted titles, title buttons and cell
 * text taken from combo boxes. Changing Selected, TitleLines or FixedCols runs LayoutChanged,
 * which rebuilds the columns from Selected before the base grid lays out. Painting calls
 * DrawTitleCell, DoCalcCellColors and CellText, where the handlers and the dataset's ControlType
 * lines decide colours, alignment, images and shown text. MouseDown turns left clicks on title
 * rows into OnTitleButtonClick, and Notification drops the title image list when that list is
 * freed.
 */
#include "platform/vcl/wwDBGrid.h"

#include "platform/core/AnsiString.h"
#include "platform/db/Field.h"
#include "platform/db/wwClientDataSet.h"
#include "platform/vcl/Canvas.h"
#include "platform/vcl/ImageList.h"
#include "platform/vcl/PropertyBuilder.h"
#include "platform/vcl/ScopedUpdate.h"
#include "platform/vcl/StringList.h"
#include "platform/vcl/wwDBComboBox.h"

#include <algorithm>

namespace platform {
namespace {

const TypeInfo& KeyOptionsType() {
    // Built once on first call and shared by every grid for the published KeyOptions property.
    static const TypeInfo option =
        EnumerationType("TwwDBGridKeyOption", {"dgEnterToTab", "dgAllowDelete", "dgAllowInsert"});
    static const TypeInfo type = SetType("TwwDBGridKeyOptions", option);
    return type;
}

// "MR001\t10\t代码": the field, then optionally its width in characters and its title.
struct SelectedLine {
    std::string fieldName;
    int32_t width = 0;
    std::string title;
};

SelectedLine ParseSelected(const std::string& line) {
    SelectedLine parsed;
    // Without a tab the whole line is the field name. Without a second tab the width runs to the
    // end of the line and there is no title.
    const size_t first = line.find('\t');
    parsed.fieldName = Trim(line.substr(0, first));
    if (first == std::string::npos) return parsed;
    const size_t second = line.find('\t', first + 1);
    int64_t width = 0;
    // A width that does not parse, as in "MR001\tabc", leaves 0, which keeps the column's own
    // width.
    if (TryStrToInt64(Trim(line.substr(first + 1, second - first - 1)), width))
        parsed.width = static_cast<int32_t>(width);
    if (second != std::string::npos) parsed.title = line.substr(second + 1);
    return parsed;
}

}  // namespace

QVR_PUBLISHED(TwwCustomDBGrid, p) {
    p.Property("FixedCols", &TwwCustomDBGrid::FixedDataCols, &TwwCustomDBGrid::SetFixedDataCols);
    p.Property("KeyOptions", KeyOptionsType(), &TwwCustomDBGrid::KeyOptions, &TwwCustomDBGrid::SetKeyOptions);
    p.Object("Selected", &TwwCustomDBGrid::Selected, &TwwCustomDBGrid::SetSelected);
    p.Property("TitleAlignment", AlignmentType(), &TwwCustomDBGrid::TitleAlignment,
               &TwwCustomDBGrid::SetTitleAlignment);
    p.Property("TitleButtons", &TwwCustomDBGrid::TitleButtons, &TwwCustomDBGrid::SetTitleButtons);
    p.Property("TitleColor", ColorType(), &TwwCustomDBGrid::TitleColor, &TwwCustomDBGrid::SetTitleColor);
    p.Object("TitleImageList", &TwwCustomDBGrid::TitleImageList, &TwwCustomDBGrid::SetTitleImageList);
    p.Property("TitleLines", &TwwCustomDBGrid::TitleLines, &TwwCustomDBGrid::SetTitleLines);
    p.Event("OnCalcCellColors", &TwwCustomDBGrid::OnCalcCellColors);
    p.Event("OnCalcTitleAttributes", &TwwCustomDBGrid::OnCalcTitleAttributes);
    p.Event("OnCalcTitleImage", &TwwCustomDBGrid::OnCalcTitleImage);
    p.Event("OnTitleButtonClick", &TwwCustomDBGrid::OnTitleButtonClick);
}

TwwCustomDBGrid::TwwCustomDBGrid(TComponent* owner)
    : TCustomDBGrid(owner), selected_(std::make_unique<TStringList>()) {
    // Any edit to the list lays the grid out again, so the columns follow Selected at once.
    selected_->OnChange = [this](TObject*) { LayoutChanged(); };
}

TwwCustomDBGrid::~TwwCustomDBGrid() {
    // Detached so the list, freed after this body, cannot run LayoutChanged on a grid that is
    // being destroyed.
    selected_->OnChange = TNotifyEvent();
}

TStrings* TwwCustomDBGrid::Selected() const {
    return selected_.get();
}

void TwwCustomDBGrid::SetSelected(TStrings* selected) {
    // Copies the lines; nullptr keeps the current list.
    if (selected) selected_->Assign(*selected);
}

void TwwCustomDBGrid::SetTitleColor(TColor color) {
    titleColor_ = color;
    Invalidate();
}

void TwwCustomDBGrid::SetTitleAlignment(TAlignment alignment) {
    titleAlignment_ = alignment;
    Invalidate();
}

void TwwCustomDBGrid::SetTitleLines(int32_t lines) {
    // A count of 0 or less becomes 1.
    titleLines_ = std::max(lines, 1);
    LayoutChanged();
}

void TwwCustomDBGrid::SetTitleImageList(TCustomImageList* images) {
    titleImageList_ = images;
    // Asks to be told when the list is freed, so that Notification can clear the pointer.
    if (images) images->FreeNotification(this);
    Invalidate();
}

void TwwCustomDBGrid::SetFixedDataCols(int32_t count) {
    // Negative counts become 0.
    fixedDataCols_ = std::max(count, 0);
    LayoutChanged();
}

void TwwCustomDBGrid::LayoutChanged() {
    // A non-empty Selected replaces all columns on each layout change. Otherwise columns that are
    // not default are rebuilt, and default ones are left to the base grid.
    if (selected_->Count() > 0)
        ColumnsFromSelected();
    else if (!Columns()->Default())
        Columns()->RebuildColumns();
    TCustomDBGrid::LayoutChanged();
}

int32_t TwwCustomDBGrid::FixedDataColumns() const {
    return fixedDataCols_;
}

int32_t TwwCustomDBGrid::TitleRowHeight() const {
    // Example: 2 lines with a default row height of 18 give a 36-pixel title row.
    return titleLines_ * DefaultRowHeight();
}

void TwwCustomDBGrid::DoCalcCellColors(TField* field, TGridDrawState state, bool highlight, TFont& font,
                                       TBrush& brush) {
    OnCalcCellColors(this, field, state, highlight, &font, &brush);
}

std::string TwwCustomDBGrid::CellText(const TField& field) const {
    // Only fields of a TwwClientDataSet, in a grid with an owner to look combo boxes up in, are
    // mapped; all others keep the base text.
    const auto* dataSet = dynamic_cast<const TwwClientDataSet*>(field.DataSet());
    if (!dataSet || !Owner()) return TCustomDBGrid::CellText(field);
    const TStringList& lines = *dataSet->ControlType();
    for (int i = 0; i < lines.Count(); ++i) {
        const std::string line = lines.Strings(i);
        const size_t first = line.find(';');
        // Example: "STATUS;CustomEdit;cboStatus" gives first 6 and second 17, so the field is
        // "STATUS", the kind "CustomEdit" and the component "cboStatus". The field and the kind
        // compare ignoring case.
        const size_t second = first == std::string::npos ? first : line.find(';', first + 1);
        if (second == std::string::npos || !SameText(line.substr(0, first), field.FieldName()) ||
            !SameText(line.substr(first + 1, second - first - 1), "CustomEdit"))
            continue;
        const auto* combo =
            dynamic_cast<const TwwDBCustomComboBox*>(Owner()->FindComponent(line.substr(second + 1)));
        // The first line for the field decides. A missing component, one that is not a combo box,
        // or one without MapList falls back to the base text.
        if (!combo || !combo->MapList()) break;
        const std::string value = field.AsString();
        for (int32_t item = 0; item < combo->Items()->Count(); ++item)
            if (combo->StoredValue(item) == value) return combo->ShownText(item);
        break;
    }
    return TCustomDBGrid::CellText(field);
}

std::optional<bool> TwwCustomDBGrid::CheckBoxState(const TField& field) const {
    const auto* dataSet = dynamic_cast<const TwwClientDataSet*>(field.DataSet());
    if (!dataSet) return std::nullopt;
    const TStringList& lines = *dataSet->ControlType();
    // Lines look like "ACTIVE;CheckBox;Y;N", and the prefix matches ignoring case.
    const std::string prefix = field.FieldName() + ";CheckBox;";
    for (int i = 0; i < lines.Count(); ++i) {
        const std::string line = lines.Strings(i);
        if (line.size() < prefix.size() || !SameText(line.substr(0, prefix.size()), prefix)) continue;
        const std::string rest = line.substr(prefix.size());
        // The checked value is the text after the prefix up to the next ';'. Example: "Y" gives
        // true and "N" false. The value compares case-sensitively, and only the first matching
        // line counts.
        return field.AsString() == rest.substr(0, rest.find(';'));
    }
    return std::nullopt;
}

void TwwCustomDBGrid::DrawTitleCell(const TRect& rect, TColumn& column) {
    TCanvas& canvas = *Canvas();
    // Font and brush are reset for each title, so a handler's changes to one cell do not carry
    // over to the next.
    canvas.Font()->Assign(*TitleFont());
    canvas.Brush()->SetColor(titleColor_);
    TAlignment alignment = titleAlignment_;
    // The handler may change font, brush and alignment, and its alignment places the caption.
    OnCalcTitleAttributes(this, column.FieldName(), canvas.Font(), canvas.Brush(), alignment);
    const std::string caption = column.Title()->Caption();
    const int32_t width = canvas.TextWidth(caption);
    // Example: a 100-pixel cell at Left 0 with a 40-pixel caption starts the text at 30 when
    // centred, at 58 when right-aligned and at 2 when left-aligned.
    const int32_t left = alignment == taCenter         ? rect.Left + (rect.Width() - width) / 2
                         : alignment == taRightJustify ? rect.Right - width - 2
                                                       : rect.Left + 2;
    canvas.TextRect(rect, left, rect.Top + 2, caption);
    int32_t image = -1;
    // Stays -1, meaning no image, unless the handler sets an index.
    OnCalcTitleImage(this, column.Field(), image);
    TBitmap bitmap;
    // The image is drawn only when a list is set and yields a bitmap for the index. It sits 2
    // pixels in from the cell's right edge and is centred vertically.
    if (titleImageList_ && titleImageList_->GetBitmap(image, bitmap))
        canvas.Draw(rect.Right - bitmap.Width() - 2, rect.Top + (rect.Height() - bitmap.Height()) / 2,
                    bitmap);
}

void TwwCustomDBGrid::MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
    const auto alive = Alive();
    // The base grid runs first; alive guards against handlers that free the grid.
    TCustomDBGrid::MouseDown(button, shift, x, y);
    // Only a single left click fires the title event; double clicks are left to the base grid.
    if (!*alive || !titleButtons_ || button != mbLeft || shift.Contains(ssDouble)) return;
    const TGridCoord cell = MouseCoord(x, y);
    const TColumn* column = ColumnOf(cell.X);
    // Title rows are the rows from 0 up to TitleOffset; a cell with no column fires nothing.
    if (column && cell.Y >= 0 && cell.Y < TitleOffset()) OnTitleButtonClick(this, column->FieldName());
}

void TwwCustomDBGrid::Notification(TComponent* component, TOperation operation) {
    TCustomDBGrid::Notification(component, operation);
    // Clears the pointer so painting never uses a freed list.
    if (operation == opRemove && component == titleImageList_) titleImageList_ = nullptr;
}

void TwwCustomDBGrid::ColumnsFromSelected() {
    TDBGridColumns& columns = *Columns();
    // Groups the changes into one update of the collection while the columns are replaced.
    ScopedUpdate<TCollection> update(columns);
    columns.Clear();
    for (int i = 0; i < selected_->Count(); ++i) {
        const SelectedLine line = ParseSelected(selected_->Strings(i));
        TColumn* column = columns.Add();
        column->SetFieldName(line.fieldName);
        // An empty title or a width of 0 keeps the column's defaults; widths in characters are
        // converted to pixels.
        if (!line.title.empty()) column->Title()->SetCaption(line.title);
        if (line.width > 0) column->SetWidth(CharsToPixels(line.width));
    }
}

QVR_PUBLISHED(TwwDBGrid, p) {}

}  // namespace platform
