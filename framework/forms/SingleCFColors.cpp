// Colour rules in the single-table window: the program's colour document read when the window shows,
// the controls and grid cells coloured per record, the colour button with its filter dialog and its
// owner-drawn menu that filter the browse by colour conditions.
#include "framework/controls/FDBGrid.h"
#include "framework/data/Brokers.h"
#include "framework/data/SingleCD.h"
#include "framework/display/QvColorQBE.h"
#include "framework/display/libColormanage.h"
#include "framework/forms/SingleCF.h"
#include "framework/kernel/LibStrs.h"
#include "framework/query/QvQBE.h"
#include "platform/automation/Dispatch.h"
#include "platform/core/AnsiString.h"
#include "platform/core/DesignText.h"
#include "platform/core/Exceptions.h"
#include "platform/db/Field.h"
#include "platform/db/wwClientDataSet.h"
#include "platform/vcl/Canvas.h"
#include "platform/vcl/GraphicsObjects.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/PageControl.h"
#include "platform/vcl/Screen.h"
#include "platform/vcl/ToolBar.h"

namespace framework {
namespace {

using namespace platform::literals;
using platform::TObject;
using platform::Variant;

/// Link cells: pure blue, underlined.
constexpr platform::TColor kLinkColor = 0xFF0000;  // RGB (0, 0, 255)

}  // namespace

// ---- the rules

void TfrmSingle::LoadColorRules() {
    // Without ColorManage nothing is read and ColorComponents stays null, so ColorManagementActive
    // stays false and cells keep only the link style. Otherwise the rules come from NH003 of the
    // row whose NH001 is the upper-cased program ID.
    if (!ColorManage) return;
    const Variant rows = Broker->CallService(
        "SimpleSql", Variant::ArrayOf({"SELECT NH003 FROM $$ADMNH WHERE NH001 = " +
                                           QuotedSqlText(platform::AnsiUpperCase(Broker->ProgramID)),
                                       "NH003", Broker->CompanyDB, "N"}));
    // Only the first column of the first row is used; with no array or no rows the document stays
    // empty and TColorComponents is still built from it.
    std::string document;
    if (rows.IsArray() && rows.HighBound() >= rows.LowBound()) {
        const Variant& row = rows.GetElement({rows.LowBound()});
        if (row.IsArray() && row.HighBound() >= row.LowBound())
            document = row.GetElement({row.LowBound()}).ToStr();
    }
    // The menu and the filter dialog both read the conditions of the "gdHead" component, so they
    // can only be built after ColorComponents exists. BuildColorMenu's false, for no conditions,
    // is not acted on here.
    ColorComponents = std::make_unique<TColorComponents>(*this, document, "head");
    BuildColorMenu();
    // The dialog is created only when the grid has a colour component; btnColorQueryClick returns
    // early while ColorQBEForm is null.
    if (const std::vector<TColorCondition>* conditions = GridColorConditions()) {
        ColorQBEForm = platform::Create<TColorQBEForm>(this);
        ColorQBEForm->BuildBoxes(*conditions);
    }
}

// Returns a pointer into the grid component held by ColorComponents, or null when there are no
// components or no "gdHead" entry. Callers change conditions through it, for example Checked in
// ColorConditionClick.
std::vector<TColorCondition>* TfrmSingle::GridColorConditions() const {
    TColorComponent* grid = ColorComponents ? ColorComponents->FindColorComponent("gdHead", "") : nullptr;
    return grid ? &grid->Conditions : nullptr;
}

// Key names are split on commas and blanks skipped; one key gives its bare value, several give an
// array in list order, so "A, B" yields [value of A, value of B]. No module gives an empty array.
Variant TfrmSingle::CurrentKeyValues() const {
    const TdmSingle* module = SingleModule();
    std::vector<Variant> values;
    std::string names = module ? module->KeyFields() : std::string();
    while (!names.empty()) {
        const std::string name = platform::Trim(PopToken(names, ","));
        if (!name.empty()) values.push_back(module->cdsMain->FieldByName(name)->Value());
    }
    return values.size() == 1 ? values.front() : Variant::ArrayOf(std::move(values));
}

bool TfrmSingle::ColorManagementActive() const {
    return ColorManage && ColorComponents;
}

// After an insert only the new key's colour row is queried; otherwise the colour query reruns with
// the browse's current where and order.
void TfrmSingle::RefreshColorRows(bool afterInsert) {
    if (afterInsert)
        ApplyColorQueryForKey();
    else
        ApplyColorQuery(CurrentWhere, CurrentOrder);
}

void TfrmSingle::ResetRowColors() {
    if (ColorComponents) ColorComponents->RestoreLooks();
}

void TfrmSingle::ApplyRowColors(platform::TDataSet& colorDataSet) {
    if (ColorComponents) ColorComponents->ApplyToControls(colorDataSet);
}

// ---- the grid's cells

void TfrmSingle::gdHeadCalcCellColors(TObject*, platform::TField* field, platform::TGridDrawState, bool,
                                      platform::TFont* font, platform::TBrush* brush) {
    // Each cell starts from black and no style; outside browse that default is all it gets.
    if (!font || !brush || !field) return;
    font->SetColor(platform::clBlack);
    font->SetStyle({});
    if (EditState != esBrowse) return;
    // LinkFields is copied because PopToken consumes it; names are separated by character 3 and
    // compared without case, and the first match gives the link style.
    std::string links = LinkFields;
    while (!links.empty()) {
        if (!platform::SameText(PopToken(links, "\3"), field->FieldName())) continue;
        font->SetColor(kLinkColor);
        font->SetStyle({platform::fsUnderline});
        break;
    }
    TdmSingle* module = SingleModule();
    // Rule colours need the colour dataset open as well as active colour management.
    if (!ColorManagementActive() || !module || !module->cdsMainColor->Active()) return;
    // The key values are compared as stored: a key holding a quote is a key like any other.
    ColorComponents->PaintCell(*gdHead, *field, module->KeyFields(), CurrentKeyValues(),
                               *module->cdsMainColor, *font, *brush);
}

// ---- the colour filter

void TfrmSingle::btnColorQueryClick(TObject*) {
    // Execute gets a copy of ColorManage; if the dialog turns it off, the button is hidden, and
    // the filter is applied in both cases.
    std::vector<TColorCondition>* conditions = GridColorConditions();
    if (!ColorQBEForm || !conditions) return;
    bool colorManage = ColorManage;
    if (!ColorQBEForm->Execute(colorManage, *conditions)) return;
    if (!colorManage) StopColorManagement();
    ApplyColorFilter();
}

// The toolbar is rearranged so the hidden colour button leaves no gap.
void TfrmSingle::StopColorManagement() {
    if (!ColorComponents) return;
    ColorComponents->RestoreLooks();
    ColorButton->SetVisible(false);
    ColorManage = false;
    ArrangeToolButtons(ToolBar1);
}

void TfrmSingle::ApplyColorFilter() {
    TdmSingle* module = SingleModule();
    std::vector<TColorCondition>* conditions = GridColorConditions();
    if (!module || !conditions) return;
    try {
        {
            // The hourglass ends at the inner block's close, before the edit state changes.
            const platform::ScopedCursor hourglass;
            const std::string storedWhere = CurrentWhere;
            const std::string storedOrder = CurrentOrder;
            // The filtered result holds no more rows than the query it filters asked for.
            if (QBEForm) SetTopRow(QBEForm->TopRows());
            SetQuery(module->cdsMain, ColorFilterWhere(*conditions, storedWhere, Broker->CompanyDB),
                     storedOrder);
            // The failure is read right after the filtered query; on failure the plain query is
            // rerun with the saved where and order.
            const bool failed = LastQueryFailure.has_value();
            // A refresh returns to the query without the colour filter.
            CurrentWhere = storedWhere;
            if (failed) {
                Broker->ShowMsg("E", "000032", {Variant("颜色筛选出错！！"_gb)});
                SetQuery(module->cdsMain, storedWhere, storedOrder);
            }
        }
        SetEditState(esBrowse);
    } catch (const platform::EAbort&) {
        throw;
    } catch (const std::exception& error) {
        ShowMessageDialog(DesignToScreen(error.what()), platform::mtError, {platform::mbOK});
        Broker->ShowMsg("W", "000001", {}, false);
    }
    ShowPage(tbsBrowse);
    FocusIfPossible(gdHead);
}

// ---- the colour menu

bool TfrmSingle::BuildColorMenu() {
    const std::vector<TColorCondition>* conditions = GridColorConditions();
    if (!conditions || conditions->empty()) return false;
    // Items are named mnuColor0, mnuColor1 and so on in condition order, so an item's menu index
    // is its condition's index, which the click and draw handlers rely on.
    pmColorCondition->Items()->Clear();
    pmColorCondition->SetOwnerDraw(true);
    for (size_t i = 0; i < conditions->size(); ++i) {
        auto* item = new platform::TMenuItem(this);
        item->SetName("mnuColor" + std::to_string(i));
        item->SetCaption(DesignToScreen((*conditions)[i].Msg));
        item->OnClick = platform::MakeMethod(this, "ColorConditionClick", &TfrmSingle::ColorConditionClick);
        item->OnDrawItem = platform::MakeMethod(this, "ColorMenuDrawItem", &TfrmSingle::ColorMenuDrawItem);
        pmColorCondition->Items()->Add(item);
    }
    return true;
}

void TfrmSingle::ColorConditionClick(TObject* sender) {
    std::vector<TColorCondition>* conditions = GridColorConditions();
    if (!conditions) return;
    platform::TMenuItem* items = pmColorCondition->Items();
    // Checked ends true only for the clicked item's condition; the loop stops at the shorter of
    // the two counts.
    for (int i = 0; i < items->Count() && i < static_cast<int>(conditions->size()); ++i)
        (*conditions)[i].Checked = items->Items(i) == sender;
    ApplyColorFilter();
}

void TfrmSingle::ColorMenuDrawItem(TObject* sender, platform::TCanvas* canvas, const platform::TRect& rect,
                                   bool selected) {
    const auto* item = dynamic_cast<platform::TMenuItem*>(sender);
    const std::vector<TColorCondition>* conditions = GridColorConditions();
    // Items whose index has no matching condition are left undrawn.
    if (!item || !canvas || !conditions || item->MenuIndex() < 0 ||
        item->MenuIndex() >= static_cast<int>(conditions->size()))
        return;
    const TColorCondition& condition = (*conditions)[item->MenuIndex()];
    platform::TColor color = platform::clBlack;
    // An empty or unreadable Colorx gives black text, since a failed read may have changed color.
    if (!condition.Colorx.empty() && !ReadColorValue(condition.Colorx, color)) color = platform::clBlack;
    canvas->Font()->SetColor(color);
    // A selected item always takes the highlight colour; otherwise a readable BkColor wins over
    // the menu colour, reusing color.
    platform::TColor back = selected ? platform::clHighlight : platform::clMenu;
    if (!selected && !condition.BkColor.empty() && ReadColorValue(condition.BkColor, color)) back = color;
    canvas->Brush()->SetColor(back);
    canvas->FillRect(rect);
    // The caption is the condition's caption as the screen shows it.
    const std::string& text = item->Caption();
    // A clear brush keeps the text from painting its own background over the fill; centring puts
    // text 40 wide in a rect 120 wide at Left plus 40.
    canvas->Brush()->SetStyle(platform::bsClear);
    canvas->TextOut(rect.Left + (rect.Width() - canvas->TextWidth(text)) / 2,
                    rect.Top + (rect.Height() - canvas->TextHeight(text)) / 2, text);
}

}  // namespace framework
