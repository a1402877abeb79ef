// The single-table window's queries: the query dialog prepared for the main dataset, the query
// command, the refresh with the dialog's last conditions, and the user's saved schemes as entries of
// the query button's menu that run a scheme directly.
#include "framework/controls/FDBGrid.h"
#include "framework/data/Brokers.h"
#include "framework/data/ShellTexts.h"
#include "framework/data/SingleCD.h"
#include "framework/forms/SingleCF.h"
#include "framework/kernel/LibStrs.h"
#include "framework/language/CodeConverter.h"
#include "framework/query/QvQBE.h"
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

}  // namespace

void TfrmSingle::PrepareQueryDialog() {
    TdmSingle* module = SingleModule();
    if (!module) return;
    if (!QBEForm) QBEForm = platform::Create<TQBEForm>(this);
    QBEForm->Prepare(module->cdsMain, module->MainTable, module->KeyFields(), module->SelectColumns,
                     SqlType != 0);
}

bool TfrmSingle::DoQuery() {
    TdmSingle* module = SingleModule();
    if (!module) return false;
    PrepareQueryDialogOnce();
    int32_t rowLimit = 0;
    const std::string limit = Broker->GetSysValue("SYS151");
    if (!platform::TryStrToInt(limit, rowLimit))
        throw platform::EConvertError("'" + limit + "' is not a valid integer value");
    QBEForm->SetTopRows(rowLimit);
    std::string where;
    std::string order;
    if (QBEForm->Execute(where, order)) RunQuery(where, order, QBEForm->TopRows());
    ShowPage(tbsBrowse);
    FocusIfPossible(gdHead);
    return true;
}

void TfrmSingle::PrepareQueryDialogOnce() {
    if (!QBEForm) PrepareQueryDialog();
}

void TfrmSingle::RunQuery(const std::string& where, const std::string& order, int32_t topRows) {
    if (const std::optional<std::string> failure = TryQuery(where, order, topRows))
        ReportQueryFailure(*failure);
}

// Returns the failure text, or nullopt when the query ran. A failure can come back two ways: as
// LastQueryFailure, which SetQuery leaves without throwing, or as any thrown std::exception, whose
// message is returned. EAbort is rethrown rather than turned into a message.
std::optional<std::string> TfrmSingle::TryQuery(const std::string& where, const std::string& order,
                                                int32_t topRows) {
    TdmSingle* module = SingleModule();
    try {
        {
            // The hourglass lasts only while the limit, the condition and the query are set, so it
            // is gone before the edit state changes.
            const platform::ScopedCursor hourglass;
            SetTopRow(topRows);
            std::string prepared;
            PrepareWhere(where, prepared);
            SetQuery(module->cdsMain, prepared, order);
        }
        SetEditState(esBrowse);
        // Reached only when SetQuery returned normally, so a failure recorded without an exception
        // still reaches the caller.
        return LastQueryFailure;
    } catch (const platform::EAbort&) {
        throw;
    } catch (const std::exception& error) {
        return error.what();
    }
}

void TfrmSingle::SetTopRow(int32_t topRows) {
    // Only with SqlType 0 is the row limit passed to the application server over OLE; for any
    // other SqlType the call does nothing.
    if (SqlType == 0) platform::OleCall(SingleModule()->AppServer, "SetTopRow", {Variant(topRows)});
}

void TfrmSingle::ReportQueryFailure(const std::string& failure) {
    // The failure text is converted for the screen before the dialog; the broker's warning 000001
    // follows it.
    ShowMessageDialog(DesignToScreen(failure), platform::mtError, {platform::mbOK});
    Broker->ShowMsg("W", "000001", {}, false);
}

std::string TfrmSingle::QueryDialogWhere() const {
    // Both clause getters return empty text until the dialog has been created.
    return QBEForm ? QBEForm->CurrentWhere() : std::string();
}

std::string TfrmSingle::QueryDialogOrder() const {
    return QBEForm ? QBEForm->OrderClause() : std::string();
}

// ---- saved schemes

void TfrmSingle::ListQuerySchemes() {
    // The menu is rebuilt from scratch, so items from an earlier listing never linger.
    mnCondition->Items()->Clear();
    TdmSingle* module = SingleModule();
    int schemes = 0;
    // Without a dispatch application server no schemes are listed, and the button falls back to a
    // plain button below.
    if (module && module->AppServer.IsDispatch()) {
        // The server loads the schemes of this user and program; cdsSaveCondition is then closed
        // and reopened so it shows that load.
        platform::OleCall(module->AppServer, "LoadTable",
                          {brokers::ForShell(Variant::ArrayOf({Broker->UserID, Broker->ProgramID}))});
        platform::TwwClientDataSet* saved = module->cdsSaveCondition;
        saved->Close();
        saved->Open();
        for (saved->First(); !saved->Eof(); saved->Next()) {
            auto* item = new platform::TMenuItem(this);
            // Items are named mnu1, mnu2, … in row order; the caption is the NCONDITION text
            // converted for the screen.
            item->SetName("mnu" + std::to_string(++schemes));
            item->SetCaption(
                QvConverter->DataToScreen(Variant(saved->FieldByName("NCONDITION")->AsString())).ToStr());
            item->OnClick =
                platform::MakeMethod(this, "SavedConditionClick", &TfrmSingle::SavedConditionClick);
            mnCondition->Items()->Add(item);
        }
    }
    // The button becomes a drop-down only when at least one scheme was listed.
    btnQuery->SetStyle(schemes > 0 ? platform::tbsDropDown : platform::tbsButton);
    btnQuery->SetDropdownMenu(schemes > 0 ? mnCondition : nullptr);
}

void TfrmSingle::SavedConditionClick(platform::TObject* sender) {
    auto* item = dynamic_cast<platform::TMenuItem*>(sender);
    TdmSingle* module = SingleModule();
    if (!item || !module) return;
    PrepareQueryDialogOnce();
    platform::TwwClientDataSet& saved = *module->cdsSaveCondition;
    // Back the way the caption came: from the data's text to the screen's.
    const std::string name = QvConverter->ScreenToData(Variant(item->Caption())).ToStr();
    // The row limit of the query on screen, for when this scheme cannot take its place.
    const int32_t shownTopRows = QBEForm->TopRows();
    // A scheme that cannot be read runs nothing: the dialog's last conditions are not this scheme.
    if (!saved.Active() ||
        !saved.FindKey({Variant(name), Variant(Broker->UserID), Variant(Broker->ProgramID)}) ||
        !QBEForm->ApplyScheme(saved.FieldByName("ActivePage")->AsInteger(),
                              saved.FieldByName("VCONDITION")->AsString())) {
        // Reached when the saved dataset is closed, when no row matches this name, user and
        // program, or when the dialog rejects the scheme's page and conditions; no reason text is
        // given.
        ReportSchemeNotRun(item->Caption(), "");
    } else {
        std::string where;
        std::string order;
        // The clauses come from the scheme just applied to the dialog.
        QBEForm->BuildClauses(where, order);
        // The shown clauses are copied before TryQuery, so the query on screen can be restored if
        // the scheme's query is refused.
        const std::string shownWhere = CurrentWhere;
        const std::string shownOrder = CurrentOrder;
        if (const std::optional<std::string> failure = TryQuery(where, order, QBEForm->TopRows())) {
            // Refused by the server: the result goes back to the query it was.
            SetTopRow(shownTopRows);
            SetQuery(module->cdsMain, shownWhere, shownOrder);
            ReportSchemeNotRun(item->Caption(), *failure);
        }
    }
    ShowPage(tbsBrowse);
    FocusIfPossible(gdHead);
}

void TfrmSingle::ReportSchemeNotRun(const std::string& caption, const std::string& reason) {
    std::string text;
    // The language text has a built-in default; every "%s" in it becomes the scheme's caption.
    GetLangText("TfrmSingle", "sSchemeNotRun", text, true, "查询方案[%s]无法执行，查询结果保持不变。"_gb);
    text = platform::StringReplaceAll(text, "%s", caption);
    // A reason, when one is given, is added on its own line after the text; the whole message goes
    // out as error 000032.
    if (!reason.empty()) text += "\r\n" + DesignToScreen(reason);
    Broker->ShowMsg("E", "000032", {Variant(text)});
}

void TfrmSingle::QuerySchemesChanged() {
    // Any change to the saved schemes rebuilds the whole menu through ListQuerySchemes.
    ListQuerySchemes();
}

void TfrmSingle::QuerySchemeRenamed(const std::string& oldCaption, const std::string& newCaption) {
    for (int i = 0; i < mnCondition->Items()->Count(); ++i) {
        platform::TMenuItem* item = mnCondition->Items()->Items(i);
        // Only the first item whose caption matches is renamed. If no caption matches, nothing
        // changes.
        if (item->Caption() != oldCaption) continue;
        item->SetCaption(newCaption);
        return;
    }
}

}  // namespace framework
