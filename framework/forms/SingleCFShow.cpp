// Showing the single-table window: the start condition, the run modes the shell set and the link
// columns of the grid.
#include "framework/controls/FDBGrid.h"
#include "framework/data/Brokers.h"
#include "framework/data/SingleCD.h"
#include "framework/display/libColormanage.h"
#include "framework/forms/SingleCF.h"
#include "framework/kernel/LibStrs.h"
#include "framework/language/CodeConverter.h"
#include "platform/automation/Dispatch.h"
#include "platform/core/AnsiString.h"
#include "platform/core/DesignText.h"
#include "platform/core/Exceptions.h"
#include "platform/core/NumberText.h"
#include "platform/db/Field.h"
#include "platform/db/wwClientDataSet.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/PageControl.h"
#include "platform/vcl/Screen.h"
#include "platform/vcl/ToolBar.h"

namespace framework {
namespace {

using namespace platform::literals;
using platform::Variant;

// The first text of an answer row; empty for anything else.
std::string RowText(const Variant& row, int column) {
    if (!row.IsArray() || row.HighBound() - row.LowBound() < column) return {};
    return row.GetElement({row.LowBound() + column}).ToStr();
}

}  // namespace

void TfrmSingle::FormShow(platform::TObject* sender) {
    StartQueryApplied = false;
    LoadColorRules();
    ColorButton->SetVisible(ColorManage && btnQuery->Visible() && ColorQBEForm);
    ArrangeToolButtons(ToolBar1);
    TfrmBase::FormShow(sender);
    ListQuerySchemes();
    if (ColorComponents) ColorComponents->SaveLooks();
    if (StartQueryApplied) {
        if (TdmSingle* module = SingleModule()) module->RefreshRowColour();
    }
    ColorButton->SetHint(DesignToScreen("颜色筛选"_gb));
    CalcButton->SetHint(DesignToScreen("计算器"_gb));
    if (CloseAfterShow) Close();
    LoadLinkFields();
}

void TfrmSingle::AfterShow() {
    TfrmBase::AfterShow();
    if (!InitialWhere.empty() && RunMode != 11) {
        StartQueryApplied = true;
        ApplyStartCondition(InitialWhere);
    }
    PrepareQueryDialog();
    AfterPrepareQuery();
    const std::string startCondition = InitialWhere;
    InitialWhere.clear();
    RunStartMode();
    // Run mode 10 goes without the layout, and so without the lookups it sets up.
    if (RunMode != 10) SetUDFHints();
    if (RunMode == 11) ImportXml(startCondition);
    if (RunMode == 12) ImportUnattended();
    // The voucher-format key arrives at the end of the start, after the rights set the commands.
    UpdateActions();
}

// The shell's condition is the window's first query. One the server refuses fails the start: it is
// logged and raised to the shell's show call, which reports it (the window shows nothing itself, so
// the reason is said once). One that finds nothing says so, and the status bar counts what the grid
// shows.
void TfrmSingle::ApplyStartCondition(const std::string& condition) {
    platform::TwwClientDataSet* main = MainDataSet();
    std::optional<std::string> failure;
    try {
        SetQuery(main, condition, "");
        failure = LastQueryFailure;
    } catch (const platform::EAbort&) {
        throw;
    } catch (const std::exception& error) {
        failure = error.what();
    }
    if (failure) {
        WriteAlertLog("Class BaseCF-476", *failure, "D");
        throw platform::Exception(*failure);
    }
    if (!main) return;
    RecordChanged(main);
    if (main->Active() && main->IsEmpty())
        Broker->ShowMsg("I", "000032", {Variant(DesignToScreen("没有符合启动条件的资料!"_gb))});
}

// Run mode 12: the import of a spreadsheet without a window (qvtool import); the window closes
// with the report as its ReturnValue.
void TfrmSingle::ImportUnattended() {
    CloseAfterShow = true;
    ReturnValue = SpreadsheetImportCommands.runUnattended ? SpreadsheetImportCommands.runUnattended(*this, ModeParam)
                                                  : platform::Variant();
}

void TfrmSingle::RunStartMode() {
    // A mode that adds or changes a record starts only with the right to do so: the user would
    // otherwise type a whole record for the server to refuse.
    switch (RunMode) {
        case 1:
            if (CheckMayEnter(esInsert)) DoAdd(true);
            break;
        case 3:
            if (CheckMayEnter(esEdit)) DoEdit();
            break;
        case 5:
            PreviewMode = false;
            DoPrint();
            break;
        case 7:
            if (CheckMayEnter(esInsert)) AddWithPresets(ModeParam);
            break;
        case 8:
            if (CheckMayEnter(esEdit)) EditWithPresets(ModeParam);
            break;
        default:
            break;
    }
}

// ---- links

void TfrmSingle::LoadLinkFields() {
    LinkFields.clear();
    LinkArmed = false;
    const Variant rows = Broker->CallService(
        "SimpleSql",
        Variant::ArrayOf({"SELECT MR004,MR005 FROM ADMMR WHERE MR001= " + QuotedSqlText(Broker->ProgramID),
                          "MR004,MR005", Broker->CompanyDB, "N"}));
    if (!rows.IsArray()) return;
    const std::string separator(1, '\3');
    for (int i = rows.LowBound(); i <= rows.HighBound(); ++i) {
        const Variant& row = rows.GetElement({i});
        for (int column : {0, 1}) {
            const std::string name = RowText(row, column);
            // A name already part of the collected text is not added again.
            if (name.empty() || LinkFields.find(name) != std::string::npos) continue;
            LinkFields += (LinkFields.empty() ? "" : separator) + name;
        }
    }
}

}  // namespace framework
