// The commands of the maintenance window: add, edit, delete, cancel and exit, navigation, queries of
// the main dataset and of its colour rows, grid views and the menu switches.
#include "framework/data/BaseCD.h"
#include "framework/data/CascadeDelete.h"
#include "framework/data/DataSetQueries.h"
#include "framework/data/EventSuspension.h"
#include "framework/data/GridViews.h"
#include "framework/forms/BaseCF.h"
#include "framework/kernel/LibStrs.h"
#include "framework/language/CodeConverter.h"
#include "platform/core/AnsiString.h"
#include "platform/db/Field.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/ToolBar.h"
#include "platform/vcl/wwDBGrid.h"

#include <functional>

namespace framework {
namespace {

using platform::TDataSet;

}  // namespace

// ---- editing states

void TfrmBase::EnterEditState(TEditState state, const std::function<void()>& startRow) {
    SetEditState(state);
    try {
        startRow();
    } catch (...) {
        // A row that could not be started leaves nothing to edit.
        SetEditState(esBrowse);
        throw;
    }
    SetEditState(state);
}

bool TfrmBase::DoAdd(bool) {
    TdmBase* module = BaseModule();
    if (!module) return false;
    module->RefreshToday();
    if (AddToPendingRows && EditState == esInsert && module->cdsMain->Active()) {
        // The window stays in Insert over the rows posted before.
        module->cdsMain->Append();
        return true;
    }
    SetQuery(module->cdsMain, "1=2", module->KeyFields());
    EnterEditState(esInsert, [module] { module->cdsMain->Append(); });
    return true;
}

bool TfrmBase::DoEdit() {
    TdmBase* module = BaseModule();
    if (!module || !IsBrowsingWithRows(module->cdsMain) || !module->CanEdit()) return false;
    module->RefreshToday();
    EnterEditState(esEdit, [module] { module->cdsMain->Edit(); });
    return true;
}

bool TfrmBase::DoDelete(bool confirm) {
    TdmBase* module = BaseModule();
    if (!module || !IsBrowsingWithRows(module->cdsMain) || !module->CanEdit()) return false;
    platform::TwwClientDataSet* dataSet = module->cdsMain;
    if (confirm && Broker->ShowMsg("C", "000001") != platform::mrOk) {
        SetEditState(esBrowse);
        return false;
    }
    const platform::TBookmark row = dataSet->GetBookmark();
    bool deleted = false;
    try {
        DeleteCascade(dataSet, true, true);
        deleted = dataSet->ApplyUpdates(0) == 0;
    } catch (const std::exception& error) {
        WriteAlertLog("BaseCF-484", error.what(), "D");
    }
    if (!deleted) {
        // A delete the server did not take must not linger in the change log, where the next save
        // would apply it unasked: the row comes back, and the user is on it again.
        if (dataSet->Active() && dataSet->UpdatesPending()) {
            dataSet->CancelUpdates();
            if (dataSet->BookmarkValid(row)) dataSet->GotoBookmark(row);
        }
        Broker->ShowMsg("E", "000007");
    }
    SetEditState(esBrowse);
    RecordChanged(dataSet);
    return deleted;
}

bool TfrmBase::DoCancel(bool confirm) {
    const platform::TClientDataSet* dataSet = MainDataSet();
    bool result = true;
    if (confirm && dataSet && dataSet->Active() && (dataSet->UpdatesPending() || dataSet->Modified()))
        result = Broker->ShowMsg("C", EditState == esInsert ? "000004" : "000002") == platform::mrOk;
    if (result) {
        DiscardChanges();
        if (CloseAfterSave) {
            ReturnValue = platform::Variant();
            if (auto* main = MainDataSet()) main->Close();
        }
    } else if (EditState == esEdit && SaveFailed && !KeepEditAfterFailedSave()) {
        DiscardChanges();
    }
    return result;
}

void TfrmBase::DiscardChanges() {
    if (platform::TClientDataSet* dataSet = MainDataSet()) {
        if (MainEditing()) dataSet->Cancel();
        if (dataSet->Active() && dataSet->UpdatesPending()) dataSet->CancelUpdates();
    }
    SetEditState(esBrowse);
}

bool TfrmBase::DoExitForm() {
    Close();
    return true;
}

// ---- queries

void TfrmBase::SetQuery(platform::TClientDataSet* dataSet, const std::string& where,
                        const std::string& order) {
    if (!dataSet) return;
    if (dataSet == MainDataSet()) {
        CurrentWhere = where;
        CurrentOrder = order;
        ApplyColorQuery(where, order);
    }
    const std::optional<std::string> failure =
        RunQuery(dataSet, QvConverter->ScreenToData(platform::Variant(where)).ToStr(), order);
    if (dataSet == MainDataSet()) LastQueryFailure = failure;
}

void TfrmBase::RequeryFromQBE() {
    SetQuery(MainDataSet(), QueryDialogWhere(), QueryDialogOrder());
}

bool TfrmBase::ApplyColorQuery(const std::string& where, const std::string& order) {
    TdmBase* module = BaseModule();
    if (!module) return false;
    // Nothing reads the colour rows while colour management is off; querying them would run the
    // main select a second time for every query.
    if (!ColorManagementActive()) {
        module->cdsMainColor->Close();
        AfterColorQuery();
        return true;
    }
    try {
        RunQuery(module->cdsMainColor, QvConverter->ScreenToData(platform::Variant(where)).ToStr(), order);
        AfterColorQuery();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool TfrmBase::ApplyColorQueryForKey() {
    TdmBase* module = BaseModule();
    if (!module) return false;
    try {
        std::string condition;
        module->BuildKeyCondition(module->cdsMain, module->KeyFields(), condition,
                                  Broker->ServerValue("M11_TABLE"), "");
        CurrentWhere = condition;
        RunQuery(module->cdsMainColor, condition, "");
        AfterColorQuery();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// ---- grid views

void TfrmBase::SaveGridViews() {
    TdmBase* module = BaseModule();
    if (!module) return;
    std::string code;
    GetProgramCode(code);
    for (int i = 0; i < module->ComponentCount(); ++i)
        if (auto* dataSet = dynamic_cast<TDataSet*>(module->Components(i)))
            SaveGridView(Broker->UserID, code + "C", dataSet, -1);
}

void TfrmBase::LoadGridViews() {
    TdmBase* module = BaseModule();
    if (!module) return;
    std::string code;
    GetProgramCode(code);
    for (int i = 0; i < module->ComponentCount(); ++i)
        if (auto* dataSet = dynamic_cast<TDataSet*>(module->Components(i)))
            LoadGridView(Broker->UserID, code + "C", dataSet, -1);
}

// ---- menu and tool-bar handlers

void TfrmBase::miAddClick(platform::TObject*) {
    DoAdd(true);
}

void TfrmBase::miQueryClick(platform::TObject*) {
    DoQuery();
}

void TfrmBase::miEditClick(platform::TObject*) {
    DoEdit();
}

void TfrmBase::miDeleteClick(platform::TObject*) {
    DoDelete(true);
}

void TfrmBase::miFirstClick(platform::TObject*) {
    if (auto* dataSet = MainDataSet()) dataSet->First();
}

void TfrmBase::miPriorClick(platform::TObject*) {
    if (auto* dataSet = MainDataSet(); dataSet && !dataSet->Bof()) dataSet->Prior();
}

void TfrmBase::miNextClick(platform::TObject*) {
    auto* dataSet = MainDataSet();
    if (!dataSet) return;
    dataSet->Next();
    // At the end of the fetched rows a second step fetches the next packet.
    if (dataSet->Eof()) dataSet->Next();
}

void TfrmBase::miLastClick(platform::TObject*) {
    auto* dataSet = MainDataSet();
    if (!dataSet) return;
    if (dataSet->Eof()) {
        // The new rows take their places in the order shown, which may move the current row.
        if (dataSet->GetNextPacket() > 0) ShowRecordCounter(*dataSet);
    } else {
        dataSet->Last();
    }
}

void TfrmBase::miExitClick(platform::TObject*) {
    Close();
}

void TfrmBase::miToolBarClick(platform::TObject*) {
    miToolBar->SetChecked(!miToolBar->Checked());
    ToolBar1->SetVisible(miToolBar->Checked());
}

void TfrmBase::miManagerClick(platform::TObject*) {
    miManager->SetChecked(!miManager->Checked());
    if (TdmBase* module = BaseModule()) module->ShowMainAuditFields(miManager->Checked());
}

void TfrmBase::miViewItemClick(platform::TObject*) {
    ViewDocument();
}

void TfrmBase::NGClick(platform::TObject*) {
    SaveGridViews();
}

}  // namespace framework
