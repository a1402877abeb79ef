// Fields and settings: required fields before a post, the field groups the rights govern, the
// per-user input settings, and the start steps of the base form that depend on them.
#include "framework/data/BaseCD.h"
#include "framework/data/PropertyAccess.h"
#include "framework/data/RequiredFields.h"
#include "framework/data/XmlDocuments.h"
#include "framework/forms/BaseCF.h"
#include "framework/kernel/LibStrs.h"
#include "framework/language/CodeConverter.h"
#include "platform/core/AnsiString.h"
#include "platform/core/Exceptions.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/vcl/PageControl.h"
#include "platform/vcl/StringList.h"
#include "platform/vcl/wwDBComboBox.h"
#include "platform/vcl/wwDBGrid.h"

#include <algorithm>
#include <vector>

namespace framework {
namespace {

using platform::TComponent;
using platform::Variant;

// The program argument under which the server keeps a user's setting for every program.
constexpr const char* kEveryProgram = "********************";

// One dataset's entry in a required-field list, its fields kept in first-seen order and without
// duplicates.
struct RequiredPart {
    std::string dataSet;
    std::vector<std::string> fields;
};

// Trims each comma token and skips empty names and names already held, which are compared
// case-sensitively; {A} with "B, A,,C" becomes {A,B,C}.
void AddFields(std::vector<std::string>& fields, std::string list) {
    while (!list.empty()) {
        const std::string name = platform::Trim(PopToken(list, ","));
        if (!name.empty() && std::find(fields.begin(), fields.end(), name) == fields.end())
            fields.push_back(name);
    }
}

// {A,B,C} joins to "A,B,C"; an empty vector gives an empty string.
std::string JoinFields(const std::vector<std::string>& fields) {
    std::string joined;
    for (const std::string& field : fields) joined += (joined.empty() ? "" : ",") + field;
    return joined;
}

// The components of `form` bound to a field of that name (by their DataField).
std::vector<TComponent*> ControlsBoundTo(const TComponent& form, const std::string& fieldName) {
    std::vector<TComponent*> controls;
    // Only components the form owns are searched, and the DataField name is matched ignoring case.
    for (int i = 0; i < form.ComponentCount(); ++i) {
        TComponent* component = form.Components(i);
        if (platform::SameText(GetStringProperty(component, "DataField"), fieldName))
            controls.push_back(component);
    }
    return controls;
}

// Gives null when the DataSource property holds no TDataSource, or when that source has no
// dataset.
const platform::TDataSet* BoundDataSet(const TComponent* component) {
    const auto* source =
        dynamic_cast<const platform::TDataSource*>(GetObjectProperty(component, "DataSource"));
    return source ? source->DataSet() : nullptr;
}

}  // namespace

// Entries without a colon, or with an empty dataset name or field list, are dropped. Trace:
// "cdsMain:A,B; cdsLine:X;cdsmain:B,C; bad" gives cdsMain {A,B}, then cdsLine {X}; "cdsmain"
// matches cdsMain ignoring case, takes over {A,B}, adds C and moves to the end; "bad" is skipped.
// The result is "cdsLine:X;cdsmain:A,B,C", with the later spelling of the name kept.
std::string NormalizeRequiredFields(std::string_view list) {
    std::vector<RequiredPart> parts;
    std::string rest(list);
    while (!rest.empty()) {
        const std::string part = platform::Trim(PopToken(rest, ";"));
        const size_t colon = part.find(':');
        if (colon == std::string::npos) continue;
        RequiredPart current{platform::Trim(part.substr(0, colon)), {}};
        const std::string fields = platform::Trim(part.substr(colon + 1));
        if (current.dataSet.empty() || fields.empty()) continue;
        // A dataset named again moves to the end, its earlier fields first.
        const auto earlier = std::find_if(parts.begin(), parts.end(), [&current](const RequiredPart& other) {
            return platform::SameText(other.dataSet, current.dataSet);
        });
        if (earlier != parts.end()) {
            current.fields = std::move(earlier->fields);
            parts.erase(earlier);
        }
        AddFields(current.fields, fields);
        parts.push_back(std::move(current));
    }
    std::string normal;
    for (const RequiredPart& part : parts) {
        // A list made only of commas or spaces, such as "cdsMain: ,", passes the earlier check but
        // gathers no fields, so it is left out here.
        if (part.fields.empty()) continue;
        normal += (normal.empty() ? "" : ";") + part.dataSet + ":" + JoinFields(part.fields);
    }
    return normal;
}

void TfrmBase::MergeRequiredFields(const std::string& list) {
    // While RequiredFields is still empty, the leading ";" only yields an empty entry, which
    // normalizing drops.
    const std::string merged = NormalizeRequiredFields(RequiredFields + ";" + list);
    if (merged != RequiredFields) RequiredFields = merged;
}

// Nothing is checked while browsing. Only the first empty required field that
// FindEmptyRequiredField returns is reported, by its display label, and the cursor is then moved
// to it.
bool TfrmBase::CheckRequiredFields(platform::TDataSet* dataSet) {
    if (EditState == esBrowse || !dataSet) return true;
    platform::TField* field = FindEmptyRequiredField(dataSet, RequiredFields);
    if (!field) return true;
    Broker->ShowMsg("E", "000003", {Variant(field->DisplayLabel())});
    FocusFieldControl(*dataSet, *field);
    return false;
}

void TfrmBase::FocusFieldControl(platform::TDataSet& dataSet, platform::TField& field) {
    // For a dataset other than the main one, a focused grid only moves to the field's column, and
    // no other control is sought.
    if (&dataSet != MainDataSet()) {
        if (auto* grid = dynamic_cast<platform::TwwCustomDBGrid*>(ActiveControl())) {
            grid->SetSelectedField(&field);
            return;
        }
    }
    platform::TWinControl* control = nullptr;
    // The first enabled windowed control bound both to this field name and to this very dataset is
    // the one focused.
    for (TComponent* candidate : ControlsBoundTo(*this, field.FieldName())) {
        auto* windowed = dynamic_cast<platform::TWinControl*>(candidate);
        if (windowed && windowed->Enabled() && BoundDataSet(windowed) == &dataSet) {
            control = windowed;
            break;
        }
    }
    if (!control) return;
    // Open the pages the control sits on, from the inside out.
    for (platform::TWinControl* parent = control->Parent(); parent && parent != this;
         parent = parent->Parent()) {
        auto* sheet = dynamic_cast<platform::TTabSheet*>(parent);
        if (!sheet || !sheet->TabVisible() || !sheet->PageControl()) continue;
        platform::TPageControl* pages = sheet->PageControl();
        if (!pages->Visible() || !pages->Enabled()) break;
        pages->SetActivePage(sheet);
    }
    // CanFocus is checked because a page that could not be opened may still hide the control.
    if (control->CanFocus()) control->SetFocus();
}

// Gives the stored values of the first bound drop-down list with MapList set whose field is this
// very field; with no such list the vector is empty.
std::vector<std::string> TfrmBase::OfferedValues(const platform::TField& field) const {
    for (TComponent* candidate : ControlsBoundTo(*this, field.FieldName())) {
        const auto* list = dynamic_cast<const platform::TwwDBCustomComboBox*>(candidate);
        // Only a list the user cannot type past limits the field.
        if (!list || !list->MapList() || list->Style() != platform::csDropDownList || list->Field() != &field)
            continue;
        std::vector<std::string> values;
        for (int i = 0; i < list->Items()->Count(); ++i) values.push_back(list->StoredValue(i));
        return values;
    }
    return {};
}

// Reads the group for the current ProgramID. A failed call, an answer that is not a string, a
// missing root, or a missing or non-element node each give the default; only the exact text "True"
// reads as true, so "true" counts as false.
bool TfrmBase::GetInputSetting(const std::string& group, const std::string& name, bool defaultValue) {
    try {
        const Variant answer = Broker->CallService(
            "GetUserDefine", Variant::ArrayOf({Broker->CompanyID, Broker->UserID, Broker->ProgramID, group}));
        if (!answer.IsString()) return defaultValue;
        const platform::XmlDocument document = LoadXmlDocument(answer.ToStr());
        const platform::XmlNode root = document.DocumentElement();
        if (!root) return defaultValue;
        const platform::XmlNode setting = root.SelectSingleNode(name);
        if (!setting || setting.Type() != platform::XmlNodeType::Element) return defaultValue;
        return setting.Text() == "True";
    } catch (const std::exception&) {
        return defaultValue;
    }
}

// Stores the setting under the every-program argument, with the path group/name. An empty or null
// answer, or an empty string, counts as success; a thrown error gives false.
bool TfrmBase::SaveInputSetting(const std::string& group, const std::string& name, bool value) {
    try {
        const Variant answer = Broker->CallService(
            "SetUserDefine", Variant::ArrayOf({Broker->CompanyID, Broker->UserID, std::string(kEveryProgram),
                                               group + "/" + name, std::string(value ? "True" : "False")}));
        return answer.IsEmptyOrNull() || answer.ToStr().empty();
    } catch (const std::exception&) {
        return false;
    }
}

// ---- field groups

void TfrmBase::ApplyFieldGroup(const std::string& list, bool readOnly) {
    // Takes the same "dataset:field,field;..." form as the required fields, skipping unknown
    // datasets and fields. Read-only makes the field and its controls read-only and drops them
    // from the tab order; otherwise the field is hidden and its controls are unbound and disabled.
    // Both paint the controls in the form's colour, and controls are found by field name alone,
    // whatever dataset they are bound to.
    TdmBase* module = BaseModule();
    std::string parts = list;
    while (module && !parts.empty()) {
        const std::string part = PopToken(parts, ";");
        const size_t colon = part.find(':');
        if (colon == std::string::npos) continue;
        auto* dataSet =
            dynamic_cast<platform::TDataSet*>(module->FindComponent(platform::Trim(part.substr(0, colon))));
        if (!dataSet) continue;
        std::string fields = part.substr(colon + 1);
        while (!fields.empty()) {
            const std::string name = platform::Trim(PopToken(fields, ","));
            platform::TField* field = name.empty() ? nullptr : dataSet->FindField(name);
            if (!field) continue;
            if (readOnly)
                field->SetReadOnly(true);
            else
                field->SetVisible(false);
            for (TComponent* control : ControlsBoundTo(*this, name)) {
                if (readOnly) {
                    SetOrdinalProperty(control, "ReadOnly", 1);
                    SetOrdinalProperty(control, "TabStop", 0);
                } else {
                    // Clearing DataField first stops the control from showing or editing the
                    // hidden field.
                    SetStringProperty(control, "DataField", "");
                    SetOrdinalProperty(control, "Enabled", 0);
                }
                SetOrdinalProperty(control, "Color", Color());
            }
        }
    }
}

void TfrmBase::ApplyOptionalGroups() {
    // "1" applies both optional groups, "3" only group 1 and "2" only group 2; any other value
    // leaves both as designed.
    const std::string setting = Broker->GetSysValue("SYS024");
    if (setting == "1" || setting == "3") ApplyFieldGroup(OptionalGroup1, false);
    if (setting == "1" || setting == "2") ApplyFieldGroup(OptionalGroup2, false);
}

// ---- the base form's start

void TfrmBase::InitVariables() {
    TfrmRadical::InitVariables();
    DocumentFromItems = true;
    SaveFailed = false;
    PreviewMode = false;
}

void TfrmBase::AfterInitialize() {
    TfrmRadical::AfterInitialize();
    TdmBase* module = BaseModule();
    if (!module) return;
    // For each group the higher right makes it read-only; without that right the lower one is
    // needed, or the group is hidden. With 32 but not 34, group A stays as designed.
    if (HasRight(34))
        ApplyFieldGroup(FieldGroupA, true);
    else if (!HasRight(32))
        ApplyFieldGroup(FieldGroupA, false);
    if (HasRight(35))
        ApplyFieldGroup(FieldGroupB, true);
    else if (!HasRight(33))
        ApplyFieldGroup(FieldGroupB, false);
    ApplyOptionalGroups();
    // A control without a short hint would show its long hint in the tooltip.
    for (int i = 0; i < ControlCount(); ++i) {
        platform::TControl* control = Controls(i);
        const std::string& hint = control->Hint();
        // A hint such as "|Long text" has a blank short part and becomes " |Long text".
        if (platform::Trim(hint.substr(0, hint.find('|'))).empty()) control->SetHint(" " + hint);
    }
    module->LoadNumberSettings();
    // When the server holds no setting, the page-one focus and keep-on-add settings default to on
    // and smart locate to off.
    FocusPageOne = GetInputSetting("InputSettings001", "IsFocusPageOne", true);
    KeepOnAdd = GetInputSetting("InputSettings002", "IsKeepOnAdd", true);
    SmartLocate = GetInputSetting(kQuickLocateSettings, kSmartMatchItem, false);
}

void TfrmBase::AfterShow() {
    TfrmRadical::AfterShow();
    // The layout loads before the grid views and the field highlights, and only when RunMode is
    // not 10.
    if (RunMode != 10) LoadFormLayout();
    LoadGridViews();
    HighlightFields();
    TdmBase* module = BaseModule();
    if (!module) return;
    // Number definitions are loaded once for each of the four server table names that is
    // non-empty.
    for (const char* table : {"M11_TABLE", "D11_TABLE", "H11_TABLE", "F11_TABLE"})
        if (const std::string name = Broker->ServerValue(table); !name.empty())
            module->LoadNumberDefinitions(name);
}

// ---- lookups and edits

void TfrmBase::F2Lookup(uint16_t& key, platform::TWinControl* control) {
    TfrmRadical::F2Lookup(key, control);
    // F3 and F4 below work the same way: after the inherited lookup, a control whose ReadOnly
    // property is non-zero gets its key cleared, and Abort ends the handling.
    if (GetOrdinalProperty(control, "ReadOnly") == 0) return;
    key = 0;
    platform::Abort();
}

void TfrmBase::F3Lookup(uint16_t& key, platform::TWinControl* control) {
    TfrmRadical::F3Lookup(key, control);
    if (GetOrdinalProperty(control, "ReadOnly") == 0) return;
    key = 0;
    platform::Abort();
}

void TfrmBase::F4Lookup(uint16_t& key, platform::TWinControl* control) {
    TfrmRadical::F4Lookup(key, control);
    if (GetOrdinalProperty(control, "ReadOnly") == 0) return;
    key = 0;
    platform::Abort();
}

void TfrmBase::DateFieldDBComboDlgExit(platform::TObject* sender) {
    if (!sender || !HasProperty(sender, "DataField") || !DataModule) return;
    const std::string typed = GetStringProperty(sender, "Text");
    const std::string text = DateSeparator.empty() ? typed : ReplaceAll(typed, DateSeparator, "");
    // Only text that is blank once the date separators are removed, such as "  /  /  " with "/" as
    // separator, goes on to clear the field.
    if (!platform::Trim(text).empty()) return;
    const platform::TDataSet* dataSet = BoundDataSet(dynamic_cast<const TComponent*>(sender));
    platform::TField* field = dataSet ? dataSet->FindField(GetStringProperty(sender, "DataField")) : nullptr;
    // The field must be writable, its dataset must allow changes, and it must still hold text;
    // otherwise nothing is cleared.
    if (!field || field->ReadOnly() || !dataSet->CanModify() || field->Text().empty()) return;
    // Only fields whose edit mask is the data module's date mask are cleared, so other masked
    // fields keep their text.
    if (field->EditMask() != DataModule->DateFieldEditMask()) return;
    field->SetText("");
}

std::string TfrmBase::ScreenToDesign(const std::string& text) const {
    return QvConverter->ScreenToDesign(Variant(text)).ToStr();
}

std::optional<std::string> TfrmBase::UnstorableCharacter(const std::string& screenText) const {
    return QvConverter->UnstorableCharacter(screenText);
}

}  // namespace framework
