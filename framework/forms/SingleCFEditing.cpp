// Adding, editing, saving and cancelling a record of the single-table window, the states the
// commands and pages follow, and the records the shell hands over values for.
#include "framework/controls/FDBGrid.h"
#include "framework/data/Brokers.h"
#include "framework/data/ControlHelpers.h"
#include "framework/data/DisabledControls.h"
#include "framework/data/EventSuspension.h"
#include "framework/data/SingleCD.h"
#include "framework/display/libColormanage.h"
#include "framework/forms/SingleCF.h"
#include "platform/core/AnsiString.h"
#include "platform/core/DesignText.h"
#include "platform/core/Exceptions.h"
#include "platform/db/Field.h"
#include "platform/db/wwClientDataSet.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/PageControl.h"
#include "platform/vcl/Panel.h"
#include "platform/vcl/Strings.h"
#include "platform/vcl/ToolBar.h"

namespace framework {
namespace {

using namespace platform::literals;
using platform::TDataSet;

bool IsEditing(const TDataSet& dataSet) {
    return dataSet.State() == platform::dsEdit || dataSet.State() == platform::dsInsert;
}

// Glyph buttons lie on the detail pages beside their edits and follow the editing state.
void EnableGlyphButtons(platform::TWinControl& parent, bool enabled) {
    for (int i = 0; i < parent.ControlCount(); ++i) {
        platform::TControl* control = parent.Controls(i);
        if (control->ClassType().InheritsFrom("TBitBtn") || control->ClassType().InheritsFrom("TSpeedButton"))
            control->SetEnabled(enabled);
    }
}

}  // namespace

// ---- commands

bool TfrmSingle::DoAdd(bool resetCarried) {
    TdmSingle* module = SingleModule();
    if (!module) return false;
    if (resetCarried) module->ResetKeptValues();
    ShowPage(pgHead->Pages(0));
    const bool added = TfrmBase::DoAdd(resetCarried);
    FocusIfPossible(FirstAddControl);
    return added;
}

std::vector<platform::Variant> TfrmSingle::NewRecordValues() {
    TdmSingle* module = SingleModule();
    if (!module) return {};
    platform::TwwClientDataSet* main = module->cdsMain;
    if (IsEditing(*main)) throw platform::Exception("NewRecordValues: " + main->Name() + " is being edited");
    // The add's own new record: cdsMain's OnNewRecord fills it as it fills one the user adds, with
    // the values carried from the last record reset as DoAdd(true) resets them, and is cancelled
    // again. Views and scroll handlers do not see it come and go.
    platform::TStringList& kept = module->KeptValues();
    const std::string keptText = kept.Text();
    struct KeptBack {
        platform::TStringList& kept;
        const std::string& text;
        ~KeptBack() { kept.SetText(text); }
    } keptBack{kept, keptText};
    module->ResetKeptValues();
    module->RefreshToday();
    if (!main->Active()) SetQuery(main, "1=2", module->KeyFields());
    const EventSuspension quiet = SuspendDataSourceEvents(module->dsMain);
    const DisabledControls controls(*main);
    std::vector<platform::Variant> values;
    main->Append();
    try {
        for (int i = 0; i < main->FieldCount(); ++i) values.push_back(main->Fields(i)->Value());
    } catch (...) {
        main->Cancel();
        throw;
    }
    main->Cancel();
    return values;
}

bool TfrmSingle::DoEdit() {
    if (!SingleModule()) return false;
    if (FocusPageOne || pgHead->ActivePage() == tbsBrowse) ShowPage(pgHead->Pages(0));
    if (ColorManage && ColorComponents) ColorComponents->RestoreLooks();
    const bool editing = TfrmBase::DoEdit();
    FocusIfPossible(FirstEditControl);
    return editing;
}

bool TfrmSingle::DoSave() {
    TdmSingle* module = SingleModule();
    if (!module) return false;
    bool result = false;
    // The outcome is recorded on every way out, the silent abort of a missing field included.
    struct RecordOutcome {
        TfrmSingle& form;
        const bool& result;
        ~RecordOutcome() { form.SaveFailed = !result; }
    } outcome{*this, result};

    platform::TwwClientDataSet* main = module->cdsMain;
    if (IsEditing(*main)) main->Post();
    if (EditState == esInsert) module->BeforeInsertApply();
    result = ApplyMainChanges();
    if (!result) {
        ReturnToEdit();
        return false;
    }
    if (CloseAfterSave) {
        SetEditState(esBrowse);
        Close();
    } else if (KeepOnAdd && EditState == esInsert) {
        DoAdd(false);
    } else {
        SetEditState(esBrowse);
    }
    return true;
}

bool TfrmSingle::ApplyMainChanges() {
    TdmSingle* module = SingleModule();
    if (!module) return false;
    bool applied = false;
    std::string failure;
    try {
        applied = module->ApplyDataSet(module->cdsMain);
    } catch (const platform::EAbort&) {
        throw;
    } catch (const platform::Exception& error) {
        failure = error.Message();
    } catch (const std::exception& error) {
        failure = error.what();
    }
    if (!applied) {
        // A save the server could not make at all (the database busy, the disk full) says why, as
        // a refused row does, before the general message.
        if (!failure.empty()) ShowHostMessage(DesignToScreen(failure), platform::mtError, {platform::mbOK});
        Broker->ShowMsg("E", "000008");
    }
    return applied;
}

void TfrmSingle::ReturnToEdit() {
    // The record stays with the user for correction.
    platform::TwwClientDataSet* main = MainDataSet();
    if (main && main->Active() && !IsEditing(*main) && !main->IsEmpty()) main->Edit();
}

bool TfrmSingle::DoCancel(bool confirm) {
    const bool cancelled = TfrmBase::DoCancel(confirm);
    if (cancelled) CurrentWhere = "1=1";
    if (TdmSingle* module = SingleModule()) module->RefreshRowColour();
    return cancelled;
}

bool TfrmSingle::CheckRequiredFields(TDataSet* dataSet) {
    TdmSingle* module = SingleModule();
    if (module && dataSet == module->cdsMain && IsEditing(*dataSet)) {
        // The key fields come first, through the same check with a list of their own.
        struct RestoreList {
            std::string& list;
            std::string saved;
            ~RestoreList() { list = std::move(saved); }
        } restore{RequiredFields, RequiredFields};
        RequiredFields = "cdsMain:" + module->KeyFields();
        const bool keysFilled = TfrmBase::CheckRequiredFields(dataSet);
        if (!keysFilled) return false;
    }
    return TfrmBase::CheckRequiredFields(dataSet);
}

void TfrmSingle::AddWithPresets(const platform::Variant& param) {
    CloseAfterSave = true;
    if (TdmSingle* module = SingleModule()) module->ShellDefaults = param;
    DoAdd(true);
}

void TfrmSingle::EditWithPresets(const platform::Variant& param) {
    TdmSingle* module = SingleModule();
    if (!module) return;
    // The shell's values change the record in hand; they may not make it another record.
    if (const platform::TField* key = module->KeyFieldChangedBy(param)) {
        std::string text;
        GetLangText("TfrmSingle", "sPresetChangesKey", text, true, "键值栏位(%s)不可更改，资料保持不变！"_gb);
        Broker->ShowMsg("E", "000032",
                        {platform::Variant(platform::StringReplaceAll(text, "%s", key->DisplayLabel()))});
        return;
    }
    CloseAfterSave = true;
    module->ShellDefaults = param;
    // The shell's values apply to the record being changed as they would to a new one, its key and
    // audit columns aside.
    if (DoEdit()) module->ApplyShellDefaults();
}

// ---- states

void TfrmSingle::ShowState(int kind) {
    const bool editing = kind != 1;
    const int lastPage = pgHead->PageCount() - 1;
    for (int i = 0; i < lastPage; ++i) EnableGlyphButtons(*pgHead->Pages(i), editing);
    EnableGlyphButtons(*pnlHead, editing);

    // Key fields cannot change once a record exists.
    if (TdmSingle* module = SingleModule()) EnableControlsByField(*this, module->KeyFields(), ",", kind != 2);

    for (int i = 0; i <= 14 && i < lastPage; ++i) pgHead->Pages(i)->SetEnabled(HasRight(i) && editing);
    if (lastPage >= 0) pgHead->Pages(lastPage)->SetEnabled(!editing);
    pnlHead->SetEnabled(HasRight(0) && editing);
    TfrmBase::ShowState(kind);
}

void TfrmSingle::UpdateActions() {
    TfrmBase::UpdateActions();
    const platform::TwwClientDataSet* main = MainDataSet();
    const bool browsing = EditState == esBrowse;
    const bool hasRows = main && main->Active() && !main->IsEmpty();
    btnPrint->SetEnabled(btnPrint->Enabled() && !VoucherFormatKey.empty() && browsing && hasRows &&
                         CanPrint && (RunFlags & kRunFlagPrint) != 0);
    for (platform::TMenuItem* item : {miPrint, miPreview, miVoucherFormats})
        item->SetEnabled(btnPrint->Enabled());
    btnOK->SetEnabled(!browsing);
    miOK->SetEnabled(!browsing);
    btnCancel->SetEnabled(!browsing);
    miCancel->SetEnabled(!browsing);
    const bool exportable = hasRows && !MainEditing() && CanPrint;
    miTable2Excel->SetEnabled(exportable);
    miTable2Excel2->SetEnabled(exportable);
    miOptions->SetEnabled(OptionsDialogClass != nullptr);
    miImport->SetVisible(SpreadsheetImportCommands.showDialog != nullptr);
    miImport->SetEnabled(browsing && !MainEditing() && (MayEnter(esInsert) || (RunFlags & kRunFlagEdit) != 0));
    miHistory->SetVisible(ShowRecordHistory != nullptr);
    miHistory->SetEnabled(ShowRecordHistory && !MainEditing() && CanQuery && (RunFlags & kRunFlagQuery) != 0);
    UpdateBatchMenu();
    tbsBrowse->SetTabVisible(browsing);
    if (ColorButton) ColorButton->SetEnabled(btnQuery->Enabled() && btnQuery->Visible());
}

void TfrmSingle::HighlightFields() {
    if (TdmSingle* module = SingleModule()) {
        ColourControlsByField(*this, RequiredFieldsOf("cdsMain"), ",", kRequiredFieldColor);
        ColourControlsByField(*this, module->KeyFields(), ",", kKeyFieldColor);
    }
    gdHead->LayoutChanged();
}

// ---- handlers

void TfrmSingle::miOKClick(platform::TObject*) {
    DoSave();
}

void TfrmSingle::miCancelClick(platform::TObject*) {
    DoCancel(true);
}

}  // namespace framework
