// Links from the browse grid to other jobs: a cell of a link column arms under the mouse with Ctrl
// held, and a click starts the linked job through the shell with a condition made of the record's
// values. Beside links, the grid's hint shows the colour rule the current record meets.
#include "framework/controls/FDBGrid.h"
#include "framework/data/Brokers.h"
#include "framework/data/SingleCD.h"
#include "framework/display/libColormanage.h"
#include "framework/forms/LinkCondition.h"
#include "framework/forms/SingleCF.h"
#include "framework/kernel/LibStrs.h"
#include "platform/core/AnsiString.h"
#include "platform/core/DesignText.h"
#include "platform/db/Field.h"
#include "platform/db/wwClientDataSet.h"
#include "platform/vcl/Cursors.h"
#include "platform/vcl/DBGridColumns.h"
#include "platform/vcl/Screen.h"

namespace framework {
namespace {

using namespace platform::literals;
using platform::TObject;
using platform::Variant;

}  // namespace

void TfrmSingle::gdHeadMouseMove(TObject*, platform::TShiftState shift, int32_t x, int32_t y) {
    gridMouse_ = {x, y};
    if (EditState != esBrowse) return;
    const bool ctrl = shift.Contains(platform::ssCtrl);
    if (!ctrl) gdHead->SetCursor(platform::crDefault);
    const auto disarm = [this] {
        gdHead->SetHint("");
        gdHead->SetCursor(platform::crDefault);
        LinkArmed = false;
        gdHead->SetShowHint(false);
    };
    const platform::TGridCoord cell = gdHead->MouseCoord(x, y);
    const platform::TColumn* column = cell.X < gdHead->IndicatorOffset() ? nullptr : gdHead->ColumnOf(cell.X);
    const platform::TField* field = column ? column->Field() : nullptr;
    if (!field || field->Text().empty()) {
        disarm();
    } else if (IsLinkField(field->FieldName()) && cell.Y >= gdHead->TitleOffset()) {
        std::string hint;
        GetLangText("TfrmSingle", "sGridHint", hint, true, "按住CTRL并单击鼠标以跟踪链接"_gb);
        gdHead->SetHint(hint);
        gdHead->SetShowHint(true);
        gdHead->SetCursor(ctrl ? platform::crHandPoint : platform::crDefault);
        LinkArmed = ctrl;
    } else {
        disarm();
    }
    ShowColorHint();
}

void TfrmSingle::ShowColorHint() {
    TdmSingle* module = SingleModule();
    if (!gdHead->Hint().empty() || !ColorManagementActive() || !module || !module->cdsMainColor->Active() ||
        !module->cdsMainColor->FindField("gdHead") || !module->cdsMain->Active() ||
        module->cdsMain->IsEmpty())
        return;
    // The hint belongs to the record the dataset stands on, not to the one under the mouse.
    if (!module->cdsMainColor->Locate(platform::StringReplaceAll(module->KeyFields(), ",", ";"),
                                      CurrentKeyValues()))
        return;
    const std::string message =
        ColorAttribute(module->cdsMainColor->FieldByName("gdHead")->AsString(), "msg");
    if (message.empty()) return;
    gdHead->SetHint(DesignToScreen(message));
    gdHead->SetShowHint(true);
}

bool TfrmSingle::IsLinkField(const std::string& fieldName) const {
    std::string links = LinkFields;
    while (!links.empty())
        if (platform::SameText(PopToken(links, "\3"), fieldName)) return true;
    return false;
}

void TfrmSingle::gdHeadMouseDown(TObject*, platform::TMouseButton button, platform::TShiftState, int32_t x,
                                 int32_t y) {
    gridMouse_ = {x, y};
    if (button != platform::mbLeft || !LinkArmed) return;
    LinkArmed = false;
    FollowLink(gdHead, MainDataSet());
}

void TfrmSingle::gdHeadKeyUp(TObject*, uint16_t&, platform::TShiftState) {
    LinkArmed = false;
    gdHead->SetCursor(platform::crDefault);
}

void TfrmSingle::FollowLink(platform::TwwCustomDBGrid* grid, platform::TDataSet* dataSet) {
    if (!grid || !dataSet || !grid->SelectedField()) return;
    std::optional<TLinkRow> row;
    std::optional<std::string> condition;
    {
        const platform::ScopedCursor hourglass;
        FindLink(*grid, *dataSet, row, condition);
    }
    // The other job runs with the pointer of its own window.
    if (row && condition) RunOtherJob(row->Program, *condition);
}

void TfrmSingle::FindLink(platform::TwwCustomDBGrid& grid, platform::TDataSet& dataSet,
                          std::optional<TLinkRow>& row, std::optional<std::string>& condition) {
    const std::string fieldName = grid.SelectedField()->FieldName();
    if (platform::TrimmedView(dataSet.FieldByName(fieldName)->AsString()).empty()) return;
    // The program and the field go in as texts with their quotes doubled, as every value does.
    const Variant rows = Broker->CallService(
        "SimpleSql",
        Variant::ArrayOf({"SELECT * FROM ADMMR AS ADMMR  WHERE MR001=" + QuotedSqlText(Broker->ProgramID) +
                              " and (MR004=" + QuotedSqlText(fieldName) +
                              " or MR005=" + QuotedSqlText(fieldName) + ")  order by MR011",
                          "MR002,MR003,MR004,MR005,MR006,MR007,MR008,MR009,MR010,MR011", Broker->CompanyDB,
                          "N"}));
    const auto text = [&dataSet](const std::string& name) { return dataSet.FieldByName(name)->AsString(); };
    row = ChooseLinkRow(rows, text);
    if (row) condition = BuildLinkCondition(*row, text(row->SourceA), text(row->SourceB), SqlType);
}

}  // namespace framework
