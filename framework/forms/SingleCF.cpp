// The single-table window's life: creation, the start steps it adds (rights, pages, user-defined
// fields, input settings), closing and the fields of the main table by name.
#include "framework/forms/SingleCF.h"

#include "framework/controls/FDBGrid.h"
#include "framework/data/Brokers.h"
#include "framework/data/SingleCD.h"
#include "framework/kernel/LibStrs.h"
#include "framework/kernel/Revision.h"
#include "platform/core/AnsiString.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/db/wwClientDataSet.h"
#include "platform/vcl/PageControl.h"
#include "platform/vcl/StatusBar.h"
#include "platform/vcl/StringList.h"
#include "platform/vcl/ToolBar.h"
#include "platform/vcl/wwDBComboBox.h"

namespace framework {

using platform::TField;
using platform::TObject;

// The result is nullptr when there is no data module or it is not a TdmSingle.
TdmSingle* TfrmSingle::SingleModule() const {
    return dynamic_cast<TdmSingle*>(DataModule);
}

// ---- creation and the start

void TfrmSingle::FormCreate(TObject* sender) {
    // The run-time buttons, their layout and the grid's binding to dsMain are set up before the
    // base form's creation runs.
    CreateRunTimeButtons();
    ArrangeToolButtons(ToolBar1);
    if (TdmSingle* module = SingleModule()) gdHead->SetDataSource(module->dsMain);
    TfrmBase::FormCreate(sender);
}

// The base defaults come first and are then overridden. The grid loses its own multi-select.
void TfrmSingle::InitVariables() {
    TfrmBase::InitVariables();
    AttachmentsEnabled = false;
    SortByTitle = true;
    platform::TDBGridOptions options = gdHead->Options();
    options.Exclude(platform::dgMultiSelect);
    gdHead->SetOptions(options);
}

// Order matters here. The page ends are found after the first page is shown, and the user-field
// sources are hooked before the user fields are set up.
void TfrmSingle::LoadUserRights() {
    TfrmBase::LoadUserRights();
    ShowPage(pgHead->Pages(0));
    FindPageEnds();
    HookUserFieldSources();
    SetupUserFields();
}

void TfrmSingle::AfterInitialize() {
    TfrmBase::AfterInitialize();
    if (!SingleModule()) return;
    RequireEditableCombos();
    PrepareQueryDialog();
    tbsUDF->SetTabVisible(false);
    // Colour management needs a nonzero kCurrentRevision and the setting, whose default is false.
    // Fast input defaults to true.
    ColorManage = kCurrentRevision && GetInputSetting("InputSettings003", "IsColorManage", false);
    FastInput = GetInputSetting("InputSettings004", "FastInputEnabled", true);
}

void TfrmSingle::RequireEditableCombos() {
    TdmSingle* module = SingleModule();
    // The step is skipped only when both the system and the interface code page are "936".
    if (!module || (SystemCodePage() == "936" && UICodePage() == "936")) return;
    std::string required;
    for (int i = 0; i < ComponentCount(); ++i) {
        const auto* combo = dynamic_cast<const platform::TwwDBCustomComboBox*>(Components(i));
        if (!combo || !combo->Visible() || combo->ReadOnly() || !combo->Enabled() ||
            combo->Name().find("cboUDF") != std::string::npos || !combo->DataSource() ||
            combo->DataSource()->DataSet() != module->cdsMain)
            continue;
        const TField* field = module->cdsMain->FindField(combo->DataField());
        if (!field || field->ReadOnly() || IsListed(RequiredFieldsOf("cdsMain"), field->FieldName()))
            continue;
        // This builds a comma list of eligible main-table fields not already required. For
        // example, combos on CODE and KIND, with KIND already listed, merge "cdsMain:CODE".
        required += (required.empty() ? "" : ",") + field->FieldName();
    }
    if (!required.empty()) MergeRequiredFields("cdsMain:" + required);
}

// ---- closing

void TfrmSingle::FormClose(TObject* sender, platform::TCloseAction& action) {
    TfrmBase::FormClose(sender, action);
    // The form is always freed after the base close. ReturnCode is 1 in run modes 7 and 8 and 2
    // otherwise.
    action = platform::caFree;
    ReturnCode = RunMode == 7 || RunMode == 8 ? 1 : 2;
}

void TfrmSingle::FormResize(TObject* sender) {
    TfrmBase::FormResize(sender);
    // Panel 1 takes the form width minus 290; a width of 733 gives 443.
    if (Status && Status->Panels()->Count() > 1) Status->Panels()->Items(1)->SetWidth(Width() - 290);
}

// ---- fields of the main table

TField* TfrmSingle::FieldOfMainTable(const std::string& table, const std::string& field) {
    TdmSingle* module = SingleModule();
    // The table must equal the server's M11_TABLE exactly, including case.
    if (!module || table != Broker->ServerValue("M11_TABLE")) return nullptr;
    return module->cdsMain->FindField(field);
}

TField* TfrmSingle::FieldOfQualifiedName(const std::string& name) {
    const size_t dot = name.find('.');
    // For example, "ORDERS.CODE]" (size 12, dot at 6) yields table "ORDERS" and field substr(7,
    // 4), which is "CODE".
    if (dot == std::string::npos || dot + 2 > name.size()) return nullptr;
    // "TABLE.FIELD" followed by one closing character.
    return FieldOfMainTable(name.substr(0, dot), name.substr(dot + 1, name.size() - dot - 2));
}

std::string TfrmSingle::RequiredFieldsOf(const std::string& dataSetName) const {
    // Parts are popped at ';' and the first whose trimmed name before ':' matches wins.
    // "cdsMain:A,B;cdsDetail:C" asked for "CDSMAIN" gives "A,B", untrimmed.
    std::string parts = RequiredFields;
    while (!parts.empty()) {
        const std::string part = PopToken(parts, ";");
        const size_t colon = part.find(':');
        if (colon != std::string::npos &&
            platform::SameText(platform::Trim(part.substr(0, colon)), dataSetName))
            return part.substr(colon + 1);
    }
    return {};
}

bool TfrmSingle::IsListed(const std::string& list, const std::string& name) {
    // An empty list is never matched.
    std::string rest = list;
    while (!rest.empty())
        if (platform::SameText(platform::Trim(PopToken(rest, ",")), name)) return true;
    return false;
}

}  // namespace framework
