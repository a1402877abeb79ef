// The browse grid of the single-table window: sorting by a title click, the selection column and the
// rows it marks, key titles in the key colour, and queries of the main dataset.
#include "framework/controls/FDBGrid.h"
#include "framework/data/SingleCD.h"
#include "framework/forms/SingleCF.h"
#include "framework/kernel/LibStrs.h"
#include "platform/core/AnsiString.h"
#include "platform/db/Field.h"
#include "platform/db/wwClientDataSet.h"
#include "platform/vcl/Cursors.h"
#include "platform/vcl/GraphicsObjects.h"
#include "platform/vcl/Keys.h"
#include "platform/vcl/PageControl.h"

namespace framework {

using platform::TField;
using platform::TObject;

// ---- the selection column

namespace {

// RowKey joins the key fields' values with this string and GoToRowKey splits on it, so the two
// must stay in step.
constexpr std::string_view kKeySeparator = "||";

// Takes names off the module's comma-separated KeyFields until nothing is left, trimming each one
// and dropping empty ones. For example, " A, ,B" gives {"A","B"}.
std::vector<std::string> KeyFieldNames(const TdmSingle& module) {
    std::vector<std::string> names;
    std::string rest = module.KeyFields();
    while (!rest.empty())
        if (std::string name = platform::Trim(PopToken(rest, ",")); !name.empty())
            names.push_back(std::move(name));
    return names;
}

}  // namespace

// Joins the text of each key field in KeyFields order. A field the dataset lacks adds an empty
// part, so parts never shift. With keys "A,B" holding 8 and EXP, the key is "8||EXP". Without a
// module the key is empty.
std::string TfrmSingle::RowKey(const platform::TDataSet& dataSet) const {
    const TdmSingle* module = SingleModule();
    if (!module) return {};
    std::string key;
    for (const std::string& name : KeyFieldNames(*module)) {
        const TField* field = dataSet.FindField(name);
        key += (key.empty() ? "" : std::string(kKeySeparator)) + (field ? field->AsString() : std::string());
    }
    return key;
}

bool TfrmSingle::IsRowSelected(const platform::TDataSet& dataSet) const {
    return selectedRows_.contains(RowKey(dataSet));
}

// Marks count only for the main dataset's current row, and only while it is open and has rows.
bool TfrmSingle::RowSelected() const {
    const platform::TDataSet* main = MainDataSet();
    return main && main->Active() && !main->IsEmpty() && IsRowSelected(*main);
}

void TfrmSingle::ToggleRowSelection() {
    const platform::TDataSet* main = MainDataSet();
    if (!main || !main->Active() || main->IsEmpty()) return;
    const std::string key = RowKey(*main);
    // If erase removes the key, the key also leaves the order list. Otherwise SelectRow adds it to
    // both. The repaint shows the mark's new state.
    if (selectedRows_.erase(key))
        std::erase(selectionOrder_, key);
    else
        SelectRow(key);
    gdHead->Invalidate();
}

void TfrmSingle::SelectRow(const std::string& key) {
    // A duplicate insert reports false, so selectionOrder_ holds each key once, in the order the
    // keys were first marked.
    if (selectedRows_.insert(key).second) selectionOrder_.push_back(key);
}

void TfrmSingle::ClearSelection() {
    // Both containers are always cleared together, so the order list never names an unmarked row.
    selectedRows_.clear();
    selectionOrder_.clear();
    gdHead->Invalidate();
}

// Reverses RowKey. The field names are joined with ";" for Locate, and the key is cut into one
// value per part. One key field passes a plain value; several pass an array. For example, "8||EXP"
// gives {"8","EXP"}. Returns false without a module or an open main dataset; otherwise returns
// Locate's result.
bool TfrmSingle::GoToRowKey(const std::string& key) {
    TdmSingle* module = SingleModule();
    platform::TwwClientDataSet* main = MainDataSet();
    if (!module || !main || !main->Active()) return false;
    std::string fields;
    for (const std::string& name : KeyFieldNames(*module)) fields += (fields.empty() ? "" : ";") + name;
    std::vector<platform::Variant> values;
    for (size_t start = 0;;) {
        const size_t end = key.find(kKeySeparator, start);
        // With no separator left, end is npos, so substr takes the rest of the key as the last
        // value.
        values.emplace_back(key.substr(start, end - start));
        if (end == std::string::npos) break;
        start = end + kKeySeparator.size();
    }
    return main->Locate(fields, values.size() == 1 ? values[0] : platform::Variant::ArrayOf(values));
}

void TfrmSingle::SelectionColumnChanged() {
    gdHead->LayoutChanged();
}

bool TfrmSingle::OnSelectionColumn() const {
    const TdmSingle* module = SingleModule();
    // True only when the module has a selection field and the grid's focused field is that field.
    return module && module->SelectionField() && gdHead->SelectedField() == module->SelectionField();
}

// ---- queries

void TfrmSingle::SetQuery(platform::TClientDataSet* dataSet, const std::string& where,
                          const std::string& order) {
    TdmSingle* module = SingleModule();
    const bool main = module && dataSet == module->cdsMain;
    // A new result has rows of its own; marks of the old one mean nothing there.
    if (main) ClearSelection();
    TfrmBase::SetQuery(dataSet, where, order);
    // A non-empty index order of the main dataset's new query becomes the module's DefaultOrder.
    if (main && !dataSet->IndexFieldNames().empty()) module->DefaultOrder = dataSet->IndexFieldNames();
}

// ---- grid handlers

void TfrmSingle::gdHeadDblClick(TObject*) {
    // A double click outside the selection column opens the first page.
    if (!OnSelectionColumn()) {
        ShowPage(pgHead->Pages(0));
        return;
    }
    const platform::TGridCoord cell = gdHead->MouseCoord(gridMouse_.X, gridMouse_.Y);
    // Only data cells toggle. Title rows and the indicator column are skipped.
    if (cell.Y >= gdHead->TitleOffset() && cell.X >= gdHead->IndicatorOffset()) ToggleRowSelection();
}

void TfrmSingle::gdHeadKeyDown(TObject*, uint16_t& key, platform::TShiftState shift) {
    // In browse mode with Ctrl held, the grid shows a hand cursor only when it has a hint.
    if (EditState == esBrowse && shift.Contains(platform::ssCtrl))
        gdHead->SetCursor(gdHead->Hint().empty() ? platform::crDefault : platform::crHandPoint);
    if (key == platform::VK_SPACE && OnSelectionColumn()) {
        ToggleRowSelection();
        // UpdateActions lets commands that depend on the marks follow the new state.
        UpdateActions();
    }
}

void TfrmSingle::gdHeadColEnter(TObject*) {
    const platform::TComponentState state = ComponentState();
    // The handler does nothing while the form is loading or being destroyed.
    if (state.Contains(platform::csLoading) || state.Contains(platform::csDestroying)) return;
    // Only the selection column can be changed in the grid.
    gdHead->SetReadOnly(!OnSelectionColumn());
}

void TfrmSingle::gdHeadTitleButtonClick(TObject*, const std::string& fieldName) {
    TdmSingle* module = SingleModule();
    // A click on the selection column's title does not sort.
    if (!module || platform::SameText(fieldName, TdmSingle::kSelectionField)) return;
    module->SortByColumn(fieldName);
}

void TfrmSingle::gdHeadCalcTitleImage(TObject*, TField* field, int32_t& index) {
    TdmSingle* module = SingleModule();
    if (module && field && field == module->SortField())
        index = module->IsAscendingOrder(module->cdsMain) ? 0 : 1;
}

void TfrmSingle::gdHeadCalcTitleAttributes(TObject*, const std::string& fieldName, platform::TFont*,
                                           platform::TBrush* brush, platform::TAlignment&) {
    const TdmSingle* module = SingleModule();
    // Titles of the fields listed in KeyFields get the key colour as background.
    if (module && brush && IsListed(module->KeyFields(), fieldName)) brush->SetColor(kKeyFieldColor);
}

}  // namespace framework
