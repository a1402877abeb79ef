/*
 * Implements the core of the single-table data module: new-row defaults, saving, refused-row
 * reports, the rights check before a change and row colours. Kept values go round in a cycle:
 * after a successful insert, StoreKeptValues records the current text of each listed field, and
 * WriteKeptValues writes it into the next new row. Shell defaults arrive as a two-dimensional
 * array, which ForEachPreset walks for both applying them and finding a changed key. Row colours
 * are found by locating the current row's key values in cdsMainColor, after a scroll or a save.
 */
#include "framework/data/SingleCD.h"

#include "framework/data/Brokers.h"
#include "framework/data/DataModuleHost.h"
#include "framework/data/FieldText.h"
#include "framework/data/RadicalCDSupport_p.h"
#include "framework/export/OLEExcel.h"
#include "framework/kernel/LibStrs.h"
#include "framework/kernel/Revision.h"
#include "framework/language/LangMessage.h"
#include "platform/core/AnsiString.h"
#include "platform/core/DesignText.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/DataSetField.h"
#include "platform/db/Field.h"
#include "platform/db/ReconcileError.h"
#include "platform/db/wwClientDataSet.h"
#include "platform/vcl/Font.h"
#include "platform/vcl/PropertyBuilder.h"
#include "platform/vcl/StringList.h"

namespace framework {

using platform::TDataSet;
using platform::TField;
using platform::Variant;
using radical_detail::SplitNames;

QVR_PUBLISHED(TdmSingle, p) {}

TdmSingle::TdmSingle(platform::TComponent* owner)
    : TdmBase(owner), keptValues_(std::make_unique<platform::TStringList>()) {
    // The spreadsheet writer is created with this module as its owner, so the exports can use it
    // without creating their own.
    OLEExcel1 = new TOLEExcel(this);
    OLEExcel1->SetName("OLEExcel1");
    // Wired here so that every row of cdsMain the server refuses reaches cdsMainReconcileError.
    cdsMain->OnReconcileError =
        platform::MakeMethod(this, "cdsMainReconcileError", &TdmSingle::cdsMainReconcileError);
}

TdmSingle::~TdmSingle() = default;

void TdmSingle::Notification(platform::TComponent* component, platform::TOperation operation) {
    TdmBase::Notification(component, operation);
    // Only a removal matters: the cached sort and selection fields are cleared so SortField and
    // SelectionField never return a freed field.
    if (operation != platform::opRemove) return;
    if (component == sortField_) sortField_ = nullptr;
    if (component == selectionField_) selectionField_ = nullptr;
}

// Example: KeyFields "CO,NO" gives DefaultOrder "CO;NO", but only when no order is set yet.
void TdmSingle::SetKeyFields(const std::string& keyFields) {
    TdmBase::SetKeyFields(keyFields);
    // Until a query says otherwise, the rows come in key order.
    if (DefaultOrder.empty()) DefaultOrder = platform::StringReplaceAll(KeyFields(), ",", ";");
}

// ---- new rows

void TdmSingle::InitNewRecord() {
    // Order matters, because a later step overwrites an earlier one on the same field: kept
    // values, then shell defaults, then layout defaults, then user-defined field defaults last.
    TdmBase::InitNewRecord();
    WriteKeptValues();
    ApplyShellDefaults();
    if (FormHost()) FormHost()->ApplyLayoutDefaults();
    // User-defined field defaults apply only when kCurrentRevision is nonzero.
    if (kCurrentRevision && FormHost()) FormHost()->ApplyUserFieldDefaults();
}

void TdmSingle::WriteKeptValues() {
    for (int i = 0; i < keptValues_->Count(); ++i) {
        try {
            SetFieldText(cdsMain->FindField(keptValues_->Names(i)),
                         platform::Trim(keptValues_->ValueFromIndex(i)), true);
        } catch (const platform::Exception&) {
            // A value that no longer fits its field is simply not carried over.
        }
    }
}

// Each entry is rewritten as "NAME=current text"; for example "CUST=" becomes "CUST=A01". A name
// with no field in cdsMain gets an empty value.
void TdmSingle::StoreKeptValues() {
    for (int i = 0; i < keptValues_->Count(); ++i) {
        const std::string name = keptValues_->Names(i);
        const TField* field = cdsMain->FindField(name);
        keptValues_->SetStrings(i, name + "=" + (field ? field->AsString() : std::string()));
    }
}

void TdmSingle::ResetKeptValues() {
    // Keeps the names and empties their values, so StoreKeptValues still knows which fields to
    // record.
    for (int i = 0; i < keptValues_->Count(); ++i) keptValues_->SetStrings(i, keptValues_->Names(i) + "=");
}

void TdmSingle::ForEachPreset(const Variant& presets,
                              const std::function<void(TField&, const Variant&)>& visit) const {
    // Anything but a two-dimensional array is ignored without a visit.
    if (!presets.IsArray() || presets.DimCount() != 2) return;
    // Names sit in the lowest row and values in the row after it. With names [QTY, NOTE] and
    // values [5, "x"], visit gets (QTY, 5) and then (NOTE, "x"); a name with no field is skipped.
    const int names = presets.LowBound(1);
    for (int i = presets.LowBound(2); i <= presets.HighBound(2); ++i)
        if (TField* field = cdsMain->FindField(presets.GetElement({names, i}).ToStr()))
            visit(*field, presets.GetElement({names + 1, i}));
}

void TdmSingle::ApplyShellDefaults() {
    // The shell's values apply whole or not at all; refused ones are not offered again.
    if (!ShellDefaultsFit()) {
        // Clearing the defaults keeps the next new row from meeting the same refusal.
        ShellDefaults = Variant();
        return;
    }
    // The audit columns record who wrote the row, and the key of a row being changed names it on the
    // server: the shell's values write neither.
    const bool changing = cdsMain->State() == platform::dsEdit;
    ForEachPreset(ShellDefaults, [&](TField& field, const Variant& value) {
        if (IsAuditField(field.FieldName()) || (changing && IsKeyColumn(field))) return;
        field.SetValue(value);
    });
}

TField* TdmSingle::KeyFieldChangedBy(const Variant& presets) const {
    TField* changed = nullptr;
    // With no open row there is no key to compare, so the result is nullptr.
    if (!cdsMain->Active() || cdsMain->IsEmpty()) return changed;
    ForEachPreset(presets, [&](TField& field, const Variant& value) {
        // Only the first differing key is kept, and values are compared as text.
        if (!changed && IsKeyColumn(field) && field.AsString() != value.ToStr()) changed = &field;
    });
    return changed;
}

// ---- saving

bool TdmSingle::ApplyDataSet(platform::TClientDataSet* dataSet) {
    const bool applied = TdmBase::ApplyDataSet(dataSet);
    const bool inserting = FormEditState() == esInsert;
    // Values are recorded only after an insert that the server accepted, so a failed save carries
    // nothing over.
    if (inserting && applied) StoreKeptValues();
    if (FormHost() && FormHost()->ColorManagementActive() && cdsMainColor->Active()) {
        try {
            FormHost()->RefreshColorRows(inserting);
        } catch (const platform::Exception&) {
            // The save stands; the rows show their old colours until the next query.
        }
        // Runs even when RefreshColorRows failed, so the current row shows whatever colour data is
        // loaded.
        RefreshRowColour();
    }
    return applied;
}

void TdmSingle::cdsMainReconcileError(platform::TClientDataSet* dataSet, platform::EReconcileError* error,
                                      platform::TUpdateKind updateKind, platform::TReconcileAction& action) {
    // The row stays in the change log as the platform leaves it, so the user's edit survives for a
    // retry; the server's message says why it was refused.
    const std::string text = ToScreen(error->Message());
    if (FormHost())
        FormHost()->ShowHostMessage(text, platform::mtError, {platform::mbOK});
    else
        platform::MessageDlg(text, platform::mtError, {platform::mbOK});
    // The log label is "Single" followed by the translated failure text, for both entries.
    const std::string label =
        "Single" + GetLangMessage(dtClient, "TdmSingle", "sFailedSave", platform::DesignText("保存失败"));
    try {
        WriteAlertLog(ProgramCode(), label + "Context :" + error->Context());
        WriteAlertLog(ProgramCode(), label + "PreviousError :" + std::to_string(error->PreviousError()));
    } catch (...) {
        // The user has been told; a log that cannot be written changes nothing.
    }
}

// ---- rights and colours

bool TdmSingle::CanEdit() {
    if (!TdmBase::CanEdit()) return false;
    // Without a broker, or with an empty H11_KEY on the server, no base-data rights apply.
    if (!Broker || Broker->ServerValue("H11_KEY").empty()) return true;
    TDataSet* details = nullptr;
    // The detail checked is the first nested client dataset that belongs to cdsMain, other than
    // cdsBody1.
    for (int i = 0; i < ComponentCount() && !details; ++i) {
        auto* dataSet = dynamic_cast<platform::TClientDataSet*>(Components(i));
        if (dataSet && dataSet->DataSetField() && dataSet->DataSetField()->DataSet() == cdsMain &&
            !platform::SameText(dataSet->Name(), "cdsBody1"))
            details = dataSet;
    }
    if (!details) return true;
    std::string refused;
    if (CheckBaseDataRights(details, "H11", refused)) return true;
    // "ALL" gets its own message. Otherwise the refused list goes one item per line, so "A;B" is
    // shown as "\r\n\r\nA\r\nB".
    if (refused == "ALL")
        Broker->ShowMsg("E", "200570");
    else
        Broker->ShowMsg("E", "200571",
                        {Variant("\r\n\r\n" + platform::StringReplaceAll(refused, ";", "\r\n"))});
    return false;
}

void TdmSingle::RefreshRowColour() {
    if (!FormHost() || !FormHost()->ColorManagementActive()) return;
    try {
        // Fetches at most one more packet per call when the colour rows are fewer than the main
        // rows.
        if (cdsMainColor->Active() && cdsMainColor->RecordCount() < cdsMain->RecordCount())
            cdsMainColor->GetNextPacket();
        // Colours are reset first, so a row with no match shows none rather than the previous
        // row's.
        FormHost()->ResetRowColors();
        if (!cdsMainColor->Active() || !cdsMain->Active() || cdsMain->IsEmpty()) return;
        const std::vector<std::string> keys = SplitNames(KeyFields());
        if (keys.empty()) return;
        std::vector<Variant> values;
        for (const std::string& key : keys) values.push_back(cdsMain->FieldByName(key)->Value());
        // A single key is passed as a plain value; several are passed as an array in key order,
        // matching the names ";"-separated in the Locate below.
        const Variant keyValues = values.size() == 1 ? values.front() : Variant::ArrayOf(values);
        if (cdsMainColor->Locate(platform::StringReplaceAll(KeyFields(), ",", ";"), keyValues))
            FormHost()->ApplyRowColors(*cdsMainColor);
    } catch (const platform::Exception&) {
        // Colours are a help to the eye; a row without them is still the right row.
    }
}

void TdmSingle::cdsMainAfterScroll(TDataSet* dataSet) {
    // The colour refresh is skipped while the form holds start-parameter text; the base handler
    // always runs afterwards.
    if (!FormHost() || !FormHost()->HasStartParameterText()) RefreshRowColour();
    TdmBase::cdsMainAfterScroll(dataSet);
}

void TdmSingle::ApplyCompanyCurrency() {
    // Without a broker, an empty value is passed.
    ApplyCurrencyFormats("SYS003", Broker ? Broker->GetSysValue("SYS003") : std::string());
}

}  // namespace framework
