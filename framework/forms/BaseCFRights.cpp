// Who may do what: right flags from the user's rights, rights that follow each record's creator,
// the enabling of every command and the server's per-component overrides.
#include "framework/data/BaseCD.h"
#include "framework/data/Brokers.h"
#include "framework/data/PropertyAccess.h"
#include "framework/forms/BaseCF.h"
#include "framework/kernel/LibStrs.h"
#include "platform/core/AnsiString.h"
#include "platform/core/DesignText.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/db/SocketConnection.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StatusBar.h"
#include "platform/vcl/ToolBar.h"

#include <algorithm>
#include <initializer_list>

namespace framework {

// The rights on a record, by whose record it is: edit, delete and the three further flags.
struct RecordRights {
    // Each field holds a right number that is passed to HasRight.
    uint8_t edit, remove, extra40, extra41, extra45;
};

namespace {

using namespace platform::literals;

// RightsOfRecord picks one of these three rows. kOwnRecords is also used for everyone when rights
// do not follow the creator.
constexpr RecordRights kOwnRecords{38, 39, 40, 41, 45};
constexpr RecordRights kGroupRecords{47, 48, 49, 50, 52};
constexpr RecordRights kOtherRecords{54, 55, 56, 57, 59};

// When the user holds this right, edit, delete and the extra flags are decided per record in
// ApplyRecordRights instead of once in ApplyRights.
constexpr uint8_t kRightsByCreator = 31;

// Returns the trimmed text, or an empty string when the field is missing; an empty creator then
// counts as the user's own record.
std::string FieldText(const platform::TDataSet& dataSet, const char* name) {
    const platform::TField* field = dataSet.FindField(name);
    return field ? platform::Trim(field->AsString()) : std::string();
}

void Enable(std::initializer_list<platform::TControl*> controls, bool enabled) {
    for (platform::TControl* control : controls) control->SetEnabled(enabled);
}

// This is a second overload because one initializer_list cannot mix controls and menu items.
void Enable(std::initializer_list<platform::TMenuItem*> items, bool enabled) {
    for (platform::TMenuItem* item : items) item->SetEnabled(enabled);
}

}  // namespace

// Every flag is set before UpdateActions reads them. Under rights by creator, CanEdit, CanDelete
// and the three extras keep the values from the last ApplyRecordRights.
void TfrmBase::ApplyRights() {
    CanQuery = HasRight(37);
    CanAdd = HasRight(36);
    GroupAVisible = HasRight(32);
    GroupBVisible = HasRight(33);
    GroupAReadOnly = HasRight(34);
    GroupBReadOnly = HasRight(35);
    CanPrint = HasRight(42);
    // With rights by creator, RecordChanged sets these per record.
    if (!HasRight(kRightsByCreator)) {
        CanEdit = HasRight(kOwnRecords.edit);
        CanDelete = HasRight(kOwnRecords.remove);
        CanExtra40 = HasRight(kOwnRecords.extra40);
        CanExtra41 = HasRight(kOwnRecords.extra41);
        CanExtra45 = HasRight(kOwnRecords.extra45);
    }
    CanExtra43 = HasRight(43);
    CanExtra44 = HasRight(44);
    UpdateActions();
}

void TfrmBase::RecordChanged(platform::TDataSet* dataSet) {
    if (!dataSet) return;
    // Per-record flags are set first, so the UpdateActions reached through ApplyRights enables
    // commands for the new record.
    if (HasRight(kRightsByCreator)) ApplyRecordRights(*dataSet);
    ApplyRights();
    ShowRecordCounter(*dataSet);
}

const RecordRights& TfrmBase::RightsOfRecord(const std::string& creator, const std::string& group) const {
    // The group matches when GroupList contains it wrapped in single or double quotes. For
    // example, GroupList "'A','B'" and group "B" find "'B'". A record that belongs to the user
    // wins over a group match.
    const bool groupRecord = GroupList.find("'" + group + "'") != std::string::npos ||
                             GroupList.find("\"" + group + "\"") != std::string::npos;
    return creator.empty() || creator == Broker->UserID ? kOwnRecords
           : groupRecord                                ? kGroupRecords
                                                        : kOtherRecords;
}

void TfrmBase::ApplyRecordRights(platform::TDataSet& dataSet) {
    // With a closed or empty dataset, the creator is empty, so the user's own-record rights apply.
    const bool onRecord = dataSet.Active() && !dataSet.IsEmpty();
    const RecordRights& rights = RightsOfRecord(onRecord ? FieldText(dataSet, "CREATOR") : std::string(),
                                                onRecord ? FieldText(dataSet, "USR_GROUP") : std::string());
    CanEdit = HasRight(rights.edit);
    CanDelete = HasRight(rights.remove);
    CanExtra40 = HasRight(rights.extra40);
    CanExtra41 = HasRight(rights.extra41);
    CanExtra45 = HasRight(rights.extra45);
}

bool TfrmBase::MayChangeRecordOf(const std::string& creator, const std::string& group) const {
    // Without the edit run flag, no record may change, whatever the rights.
    if ((RunFlags & kRunFlagEdit) == 0) return false;
    if (!HasRight(kRightsByCreator)) return CanEdit;
    return HasRight(RightsOfRecord(creator, group).edit);
}

void TfrmBase::UpdateActions() {
    const platform::TDataSet* dataSet = MainDataSet();
    const bool editing = MainEditing();
    // A dataset positioned at both Bof and Eof has no rows.
    const bool filled = dataSet && dataSet->Active() && !(dataSet->Bof() && dataSet->Eof());
    const bool usable = filled && !editing;
    const auto allowed = [this](uint16_t flag) { return (RunFlags & flag) != 0; };

    // Adding and querying need only that no edit is open. Edit, delete, print and navigation also
    // need a row.
    const bool add = !editing && MayEnter(esInsert);
    const bool query = !editing && CanQuery && allowed(kRunFlagQuery);
    const bool edit = usable && MayEnter(esEdit);
    const bool remove = usable && CanDelete && allowed(kRunFlagDelete);
    btnAdd->SetEnabled(add);
    miAdd->SetEnabled(add);
    btnQuery->SetEnabled(query);
    miQuery->SetEnabled(query);
    btnEdit->SetEnabled(edit);
    miEdit->SetEnabled(edit);
    btnDelete->SetEnabled(remove);
    miDelete->SetEnabled(remove);
    btnPrint->SetEnabled(usable && CanPrint && allowed(kRunFlagPrint));
    Enable({btnFirst, btnPrior, btnNext, btnLast}, usable);
    Enable({miFirst, miPrior, miNext, miLast}, usable);
    // Exit stays disabled while a record is being edited.
    miExit->SetEnabled(!editing);
    const bool documents = filled && !DocumentSpec.empty();
    miViewItem->SetVisible(documents);
    miViewItem->SetEnabled(documents);

    SaveFailed = false;
    // Runs last, so the server's per-component settings override the enabled states computed
    // above.
    ApplyExtraPowers();
}

bool TfrmBase::MayEnter(TEditState state) const {
    switch (state) {
        case esInsert:
            // Browse, and any other state, may always be entered.
            return CanAdd && (RunFlags & kRunFlagAdd) != 0;
        case esEdit:
            return CanEdit && (RunFlags & kRunFlagEdit) != 0;
        default:
            return true;
    }
}

bool TfrmBase::CheckMayEnter(TEditState state) {
    if (MayEnter(state)) return true;
    std::string text;
    if (state == esInsert)
        GetLangText("TfrmBase", "sNoAddRight", text, true, "您没有新增此资料的权限"_gb);
    else
        GetLangText("TfrmBase", "sNoEditRight", text, true, "您没有修改此资料的权限"_gb);
    Broker->ShowMsg("E", "000032", {platform::Variant(text)});
    return false;
}

void TfrmBase::ApplyExtraPowers() {
    // ExtraPowers is split on ";" into name=value parts. For example, "btnEdit=N" disables
    // btnEdit. Only "Y" enables a component; any other value, or a part without "=", disables it.
    // Unknown names and components without an Enabled property are skipped.
    std::string rest = ExtraPowers;
    while (!rest.empty()) {
        const std::string part = PopToken(rest, ";");
        const size_t equals = part.find('=');
        const std::string name = part.substr(0, equals);
        if (name.empty()) continue;
        const std::string value = equals == std::string::npos ? std::string() : part.substr(equals + 1);
        platform::TComponent* component = FindComponent(name);
        if (component && HasProperty(component, "Enabled"))
            SetOrdinalProperty(component, "Enabled", value == "Y" ? 1 : 0);
    }
}

void TfrmBase::LoadUserRights() {
    TdmBase* module = BaseModule();
    // The connection opens the main dataset, whose first scroll already asks this form.
    if (module) module->SetFormHost(this);
    TfrmRadical::LoadUserRights();
    if (!module) return;
    miManager->SetChecked(false);
    // Audit fields start hidden, matching miManager's unchecked state set just above.
    module->ShowMainAuditFields(false);
    for (int i = 0; i < module->ComponentCount(); ++i)
        if (auto* source = dynamic_cast<platform::TDataSource*>(module->Components(i)))
            RebindDataSources(source);
    module->AfterRightsLoaded();
    ShowState(1);
    // Applies the current row's per-record rights and refreshes the commands for it.
    RecordChanged(module->cdsMain);
    // For example, an address "srv" and port 211 show as "srv - 211".
    Status->Panels()->Items(4)->SetText(module->MIDAS->Address() + " - " +
                                        std::to_string(module->MIDAS->Port()));
}

}  // namespace framework
