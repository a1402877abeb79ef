/*
 * Reads a company's form-layout XML and applies it to a window. ApplyToForm walks the Components
 * entries and sets properties on the components they name. ApplyGridLayout does the same for the
 * dataset fields in a grid's section, then reorders those fields by their Index texts. CheckOn
 * runs both with a collecting sink, so it lists every step that would be skipped. Each setting
 * goes through SetLayoutProperty, which calls CheckSetting first so that a refused value changes
 * nothing, then writes the property according to its type kind and handles the special tags. root_
 * and components_ are set by Load, and the other methods read them.
 */
#include "framework/language/MTDoc.h"

#include "framework/data/PropertyAccess.h"
#include "framework/language/CodeConverter.h"
#include "platform/core/AnsiString.h"
#include "platform/core/CodePage.h"
#include "platform/core/DesignText.h"
#include "platform/core/NumberText.h"
#include "platform/db/DataSet.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/vcl/ComponentName.h"
#include "platform/vcl/DBGrid.h"
#include "platform/vcl/PageControl.h"
#include "platform/vcl/Strings.h"
#include "platform/vcl/wwDBComboBox.h"

#include <algorithm>
#include <exception>
#include <functional>
#include <set>
#include <utility>
#include <vector>

namespace framework {
namespace {

using namespace platform::literals;
using platform::XmlNode;

// The settings of an entry: its child elements.
std::vector<XmlNode> Settings(const XmlNode& entry) {
    // Text, comment and other non-element children are left out, so whitespace between elements
    // never becomes a setting.
    std::vector<XmlNode> settings;
    for (const XmlNode& child : entry.ChildNodes())
        if (child.Type() == platform::XmlNodeType::Element) settings.push_back(child);
    return settings;
}

// Returns a null node when no element child has the tag; callers test the result as a bool before
// using it.
XmlNode FirstChild(const XmlNode& node, std::string_view tag) {
    for (const XmlNode& child : node.ChildNodes())
        if (child.Type() == platform::XmlNodeType::Element && child.NodeName() == tag) return child;
    return {};
}

// Compared directly rather than through an XPath literal, which could not hold every ID.
XmlNode ChildById(const XmlNode& node, std::string_view tag, std::string_view id) {
    // The ID must match exactly, letter case included, and the first match wins when IDs repeat;
    // an element without an ID never matches.
    for (const XmlNode& child : node.ChildNodes())
        if (child.Type() == platform::XmlNodeType::Element && child.NodeName() == tag &&
            child.GetAttribute("ID") == id)
            return child;
    return {};
}

// These are the property kinds that SetLayoutProperty writes as text and that CheckSetting
// examines for a rename.
bool IsStringKind(platform::TTypeKind kind) {
    return kind == platform::tkChar || kind == platform::tkString || kind == platform::tkLString ||
           kind == platform::tkWString;
}

// The room a panel needs to show the controls on it, with a margin below the lowest.
constexpr int32_t kPanelMargin = 4;

// Grows the panel to the bottom of its lowest visible control plus the margin, and never shrinks
// it: with controls ending at 120 and 90 on a panel 100 high, the height becomes 124.
void ShowToFit(platform::TWinControl& panel) {
    int32_t bottom = 0;
    for (int i = 0; i < panel.ControlCount(); ++i) {
        const platform::TControl* control = panel.Controls(i);
        if (control->Visible()) bottom = std::max(bottom, control->Top() + control->Height());
    }
    panel.SetHeight(std::max(panel.Height(), bottom + kPanelMargin));
    panel.SetVisible(true);
}

// `Component "edMR003"`: how a problem names an entry.
std::string EntryName(const XmlNode& entry) {
    // A missing ID shows as empty quotes, so the problem still names the element kind.
    return entry.NodeName() + " \"" + entry.GetAttribute("ID").value_or("") + "\"";
}

std::string SettingName(const std::string& entryName, const XmlNode& setting) {
    return entryName + " <" + setting.NodeName() + ">";
}

// Runs one step. Without a sink a failure reaches the caller; with one it is reported there and the
// step is skipped (false).
bool RunStep(const LayoutProblemSink& skipped, const std::string& where, const std::function<void()>& step) {
    // Without a sink the step runs unguarded, so ApplyToForm and ApplyGridLayout raise on the
    // first failure.
    if (!skipped) {
        step();
        return true;
    }
    try {
        step();
        return true;
    } catch (const platform::EAbort&) {
        throw;
    } catch (const std::exception& failure) {
        skipped({where, failure.what()});
        return false;
    }
}

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

}  // namespace

// The empty check is needed because an empty view is found at offset 0 of any text and would
// otherwise read as false. Matching is by substring of the upper-cased value, so "f" reads as
// false as well.
bool IsFalseLayoutText(std::string_view value) {
    return !value.empty() &&
           std::string_view("N||FALSE||0").find(platform::AnsiUpperCase(value)) != std::string_view::npos;
}

// Starts from the default text, parsed with the GB code page, so root_ and components_ are valid
// before any other load.
TMT_Doc::TMT_Doc() : document_(platform::XmlDocument::Create()) {
    // The default text: what the server would send for a company without customisations.
    Load(
        "<?xml version=\"1.0\" encoding=\"GB2312\"?><!-- VarnelERP用户设置 -->"
        "<MT_User CompanyID=\"\" ProgID=\"\"><Components/></MT_User>"_gb,
        platform::kCodePageGb);
}

// The default is built first; if the text then fails to parse, the exception leaves the
// constructor and no object is made.
TMT_Doc::TMT_Doc(std::string_view text) : TMT_Doc() {
    LoadLayoutText(text);
}

void TMT_Doc::LoadLayoutText(std::string_view text) {
    Load(text, platform::kCodePageGb);
}

void TMT_Doc::Load(std::string_view text, unsigned codePage) {
    // Both nodes are cleared before parsing, so a failed parse leaves them null rather than
    // pointing into the replaced document.
    root_ = {};
    components_ = {};
    if (!document_.LoadXmlText(text, codePage) || !document_.DocumentElement())
        throw ELayoutDocError("The form layout cannot be read: " + document_.ParseErrorReason());
    root_ = document_.DocumentElement();
    // With create set, an empty Components element is added when the text has none, so ApplyToForm
    // and the lookups always have a node to walk.
    components_ = FindChild(root_, "Components", true);
}

XmlNode TMT_Doc::FindChild(XmlNode node, std::string_view tag, bool create) {
    // The found element is returned, or the null result is returned unchanged when creation is off
    // or the parent itself is null, so a null parent never gets a child appended.
    if (const XmlNode found = FirstChild(node, tag); found || !create || !node) return found;
    return node.AppendChild(document_.CreateElement(tag));
}

XmlNode TMT_Doc::FindById(XmlNode node, std::string_view tag, std::string_view id, bool create) {
    if (const XmlNode found = ChildById(node, tag, id); found || !create || !node) return found;
    // The new element gets the requested ID, so a later FindById with the same ID finds it instead
    // of creating another.
    XmlNode created = node.AppendChild(document_.CreateElement(tag));
    created.SetAttribute("ID", id);
    return created;
}

std::string TMT_Doc::ValueOf(const XmlNode& setting) {
    // Design texts are GB whatever code page the process reads.
    return setting.Text(platform::kCodePageGb);
}

std::string TMT_Doc::ToScreen(const std::string& designText) const {
    // Without a converter the design text is returned untouched; with one it goes through a
    // Variant and back to a string.
    return Converter ? Converter->DesignToScreen(platform::Variant(designText)).ToStr() : designText;
}

platform::TComponent* TMT_Doc::TargetOf(const XmlNode& entry, platform::TComponent& form) {
    const std::string id = entry.GetAttribute("ID").value_or("");
    // The form itself is matched first, by its own name and ignoring case. An empty ID gives
    // nullptr instead of a FindComponent lookup with an empty name.
    if (platform::SameText(id, form.Name())) return &form;
    return id.empty() ? nullptr : form.FindComponent(id);
}

void TMT_Doc::ApplyToForm(platform::TComponent& form, const LayoutProblemSink& skipped) {
    // strict follows from whether a sink was given, so a checking run also refuses a Parent value
    // that names no place, while a plain apply passes over it.
    const bool strict = static_cast<bool>(skipped);
    // A set holds each header or footer panel once, however many controls land on it.
    std::set<platform::TWinControl*> panels;
    for (const XmlNode& entry : Settings(components_)) {
        platform::TComponent* target = TargetOf(entry, form);
        if (!target) {
            // Reported only when checking; otherwise an entry for a component the form lacks is
            // passed over silently.
            if (skipped) skipped({EntryName(entry), "the window has no component of that name"});
            continue;
        }
        for (const XmlNode& setting : Settings(entry)) {
            const std::string tag = setting.NodeName();
            // A failed step skips only this setting; the entry's later settings still run.
            if (!RunStep(skipped, SettingName(EntryName(entry), setting),
                         [&] { SetLayoutProperty(*target, tag, ToScreen(ValueOf(setting)), &form, strict); }))
                continue;
            // Only a successful Parent setting is followed up. The parent is read after the move,
            // so only controls that now sit on pnlHead or pnlFoot collect their panel.
            if (tag != "Parent") continue;
            if (auto* control = dynamic_cast<platform::TControl*>(target); control && control->Parent())
                if (platform::SameText(control->Parent()->Name(), "pnlHead") ||
                    platform::SameText(control->Parent()->Name(), "pnlFoot"))
                    panels.insert(control->Parent());
        }
    }
    // A panel that received controls shows them, whatever settings moved them after the placement.
    for (platform::TWinControl* panel : panels) ShowToFit(*panel);
}

void TMT_Doc::ApplyGridLayout(platform::TCustomDBGrid& grid, const LayoutProblemSink& skipped) {
    // Nothing happens when the root has no element named after the grid or the grid has no
    // dataset; CheckOn reports the missing-grid case itself.
    const XmlNode section = FirstChild(root_, grid.Name());
    if (!section) return;
    platform::TDataSet* dataSet = grid.DataSource() ? grid.DataSource()->DataSet() : nullptr;
    if (!dataSet) return;
    const std::string sectionName = section.NodeName() + " ";
    // Field entries with no matching dataset field are reported up front, because the loop below
    // only visits fields the dataset has and would never see them.
    if (skipped)
        for (const XmlNode& entry : Settings(section))
            if (entry.NodeName() == "Field" && !dataSet->FindField(entry.GetAttribute("ID").value_or("")))
                skipped({sectionName + EntryName(entry), "the grid has no field of that name"});
    const bool strict = static_cast<bool>(skipped);
    struct Position {
        std::string value;
        platform::TField* field;
        std::string where;
    };
    std::vector<Position> order;
    std::vector<platform::TField*> fields;
    // The fields are copied before the loop because Index settings are applied inside it, and
    // moving a field could change what Fields(i) returns during the walk.
    for (int i = 0; i < dataSet->FieldCount(); ++i) fields.push_back(dataSet->Fields(i));
    for (platform::TField* field : fields) {
        const XmlNode entry = ChildById(section, "Field", field->FieldName());
        if (!entry) continue;
        for (const XmlNode& setting : Settings(entry)) {
            const std::string value = ToScreen(ValueOf(setting));
            const std::string where = SettingName(sectionName + EntryName(entry), setting);
            // Memo fields get none of their settings applied, but an Index on them is still queued
            // for the ordering below.
            if (field->DataType() != platform::ftMemo && !RunStep(skipped, where, [&] {
                    SetLayoutProperty(*field, setting.NodeName(), value, nullptr, strict);
                }))
                continue;
            // An Index is queued only when it was applied or belongs to a memo field, together
            // with its text and the place to report a failure.
            if (setting.NodeName() == "Index") order.push_back({value, field, where});
        }
    }
    // Text order, as the positions were always compared: "10" comes before "2".
    std::stable_sort(order.begin(), order.end(),
                     [](const Position& left, const Position& right) { return left.value < right.value; });
    for (const Position& position : order)
        RunStep(skipped, position.where,
                [&] { SetLayoutProperty(*position.field, "Index", position.value, nullptr, strict); });
}

std::vector<LayoutProblem> TMT_Doc::CheckOn(platform::TComponent& form) {
    std::vector<LayoutProblem> problems;
    // Collecting instead of stopping means every failing step is recorded while the rest still
    // run, in document order.
    const LayoutProblemSink collect = [&problems](const LayoutProblem& problem) {
        problems.push_back(problem);
    };
    ApplyToForm(form, collect);
    for (const XmlNode& section : Settings(root_)) {
        // Other elements are read by name where they are needed (lookups); only grid sections apply.
        if (section == components_ || !FirstChild(section, "Field")) continue;
        auto* grid = dynamic_cast<platform::TCustomDBGrid*>(form.FindComponent(section.NodeName()));
        // The name is also compared exactly, so a component found under a name that differs in
        // case, or one that is not a grid, is reported as missing.
        if (grid && grid->Name() == section.NodeName())
            ApplyGridLayout(*grid, collect);
        else
            collect({section.NodeName(), "the window has no grid of that name"});
    }
    return problems;
}

void TMT_Doc::ApplyDefaultTexts(platform::TComponent& form, const FieldTextWriter& write) const {
    for (const XmlNode& entry : Settings(components_)) {
        auto* combo = dynamic_cast<platform::TwwDBCustomComboBox*>(TargetOf(entry, form));
        // Only a visible combo at a positive Left with a data source and a dataset qualifies; when
        // its DataField names no field, nothing is written.
        if (!combo || !combo->Visible() || combo->Left() <= 0 || !combo->DataSource() ||
            !combo->DataSource()->DataSet())
            continue;
        platform::TField* field = combo->DataSource()->DataSet()->FindField(combo->DataField());
        for (const XmlNode& setting : Settings(entry)) {
            // The raw design text is written, not the screen text. The tag is matched ignoring
            // case, and an empty DEFAULTTEXT is ignored.
            const std::string text = ValueOf(setting);
            if (field && platform::AnsiUpperCase(setting.NodeName()) == "DEFAULTTEXT" && !text.empty())
                write(*field, text);
        }
    }
}

std::string TMT_Doc::GetComponentSetting(std::string_view componentName, std::string_view tag) const {
    // Only Component elements are searched, by exact ID; the value comes back as a design text,
    // not converted for the screen.
    const XmlNode entry = ChildById(components_, "Component", componentName);
    return entry ? ValueOf(FirstChild(entry, tag)) : std::string();
}

std::string TMT_Doc::GetFieldSetting(std::string_view sectionName, std::string_view fieldName,
                                     std::string_view tag) const {
    // The section is found by tag under the root and the entry by exact ID; the value comes back
    // unconverted, as for GetComponentSetting.
    const XmlNode section = FirstChild(root_, sectionName);
    const XmlNode entry = section ? ChildById(section, "Field", fieldName) : XmlNode();
    return entry ? ValueOf(FirstChild(entry, tag)) : std::string();
}

std::string TMT_Doc::GetIdList(std::string_view xpath) const {
    std::string list;
    for (const XmlNode& node : root_.SelectNodes(xpath)) {
        const std::string id = node.GetAttribute("ID").value_or("");
        // Each ID is cut to its last five characters and a shorter ID is kept whole: the IDs
        // edMR002 and edMR010 give "MR002,MR010".
        list += (list.empty() ? "" : ",") + (id.size() > 5 ? id.substr(id.size() - 5) : id);
    }
    return list;
}

void TMT_Doc::CheckSetting(platform::TObject& target, std::string_view tag, const std::string& value,
                           platform::TComponent* form, bool strict) const {
    // Everything here raises before anything is written, which is what lets SetLayoutProperty
    // change nothing when a setting is refused.
    const platform::TTypeKind kind = GetPropertyKind(&target, tag);
    int32_t number = 0;
    // An integer property needs a text that TryStrToInt accepts: "12" passes and "12px" raises
    // EConvertError.
    if (kind == platform::tkInteger && !platform::TryStrToInt(value, number))
        throw platform::EConvertError(Quoted(value) + " is not an integer, which " + std::string(tag) +
                                      " takes");

    auto* component = dynamic_cast<platform::TComponent*>(&target);
    // Only a real rename through a string-kind Name property is checked; setting the current name
    // again passes.
    if (component && IsStringKind(kind) && platform::SameText(tag, "Name") && value != component->Name()) {
        // Later entries find the component by its new name: it must be one, and free.
        if (!platform::IsValidIdent(value))
            throw ELayoutSettingError(Quoted(value) + " is no component name");
        // Without a form, the component's owner is searched. The form's own name counts as taken
        // unless the component being renamed is the form.
        const platform::TComponent* owner = form ? form : component->Owner();
        const bool taken = (form && platform::SameText(value, form->Name()) && form != component) ||
                           (owner && owner->FindComponent(value) && owner->FindComponent(value) != component);
        if (taken) throw ELayoutSettingError("another component is named " + Quoted(value) + " already");
    }

    // Parent is checked only when a form is given, so fields (form nullptr) never take this path.
    if (tag == "Parent" && form) {
        auto* control = dynamic_cast<platform::TControl*>(&target);
        if (!control) {
            if (strict)
                throw ELayoutSettingError(Quoted(component ? component->Name() : "") + " is no control");
            return;
        }
        // Without strict, a place that names nothing passes here, and SetLayoutProperty then
        // leaves the parent unchanged.
        platform::TWinControl* place = PlaceOf(value, *form);
        if (!place && strict)
            throw ELayoutSettingError(Quoted(value) +
                                      " names neither Header, Tail nor a page of pgHead by name or caption");
        // Walks from the place up through its parents; meeting the control means the move would
        // nest it inside itself, as when a page is named as its own place.
        for (const platform::TControl* inside = place; inside; inside = inside->Parent())
            if (inside == control)
                throw ELayoutSettingError(Quoted(value) + " is " + Quoted(control->Name()) +
                                          " or lies inside it: a control cannot be placed inside itself");
    }
}

void TMT_Doc::SetLayoutProperty(platform::TObject& target, std::string_view tag, const std::string& value,
                                platform::TComponent* form, bool strict) const {
    CheckSetting(target, tag, value, form, strict);
    // The property kind decides the write: integers from the checked text, string kinds as text,
    // and enumerations as 0 or 1 by IsFalseLayoutText. Other kinds are not written, but the
    // special tags below still act.
    const platform::TTypeKind kind = GetPropertyKind(&target, tag);
    if (kind == platform::tkInteger) {
        int32_t number = 0;
        // The result can be ignored because CheckSetting already refused any text that is not an
        // integer.
        platform::TryStrToInt(value, number);
        SetOrdinalProperty(&target, tag, number);
    } else if (IsStringKind(kind)) {
        SetTextProperty(&target, tag, value);
    } else if (kind == platform::tkEnumeration) {
        SetOrdinalProperty(&target, tag, IsFalseLayoutText(value) ? 0 : 1);
    }

    if (tag == "Parent") {
        auto* control = dynamic_cast<platform::TControl*>(&target);
        // A nullptr place, because nothing was named or there is no form, leaves the control where
        // it is.
        if (platform::TWinControl* place = control && form ? PlaceOf(value, *form) : nullptr)
            control->SetParent(place);
    } else if (tag == "DCVisible") {
        // On a tab sheet, DCVisible shows or hides the tab; on anything else it sets Visible,
        // using the same false texts as enumerations.
        if (auto* sheet = dynamic_cast<platform::TTabSheet*>(&target))
            sheet->SetTabVisible(!IsFalseLayoutText(value));
        else
            SetOrdinalProperty(&target, "Visible", IsFalseLayoutText(value) ? 0 : 1);
    } else if (tag == "DisplayLabel") {
        // The label text is also written to Caption.
        SetStringProperty(&target, "Caption", value);
    } else if (tag == "Items") {
        auto* combo = dynamic_cast<platform::TwwDBCustomComboBox*>(&target);
        // Only combo boxes whose name contains UDF take the item list, with the CR LF breaks of
        // the value turned into tabs before SetText.
        if (combo && combo->Name().find("UDF") != std::string::npos)
            combo->Items()->SetText(platform::StringReplaceAll(value, "\r\n", "\t"));
    }
}

platform::TWinControl* TMT_Doc::PlaceOf(const std::string& value, platform::TComponent& form) const {
    // The header and footer are named either by the English words or by design texts passed
    // through ToScreen, so the comparison is made in screen text.
    if (value == ToScreen("单头"_gb) || value == "Header")
        return dynamic_cast<platform::TWinControl*>(form.FindComponent("pnlHead"));
    if (value == ToScreen("单尾"_gb) || value == "Tail")
        return dynamic_cast<platform::TWinControl*>(form.FindComponent("pnlFoot"));
    auto* pages = dynamic_cast<platform::TPageControl*>(form.FindComponent("pgHead"));
    if (!pages) return nullptr;
    platform::TTabSheet* chosen = nullptr;
    // Pages match by name ignoring case, or by exact caption. The loop keeps the last match, so
    // when two pages match, the later one wins.
    for (int i = 0; i < pages->PageCount(); ++i) {
        platform::TTabSheet* page = pages->Pages(i);
        if (platform::SameText(page->Name(), value) || page->Caption() == value) chosen = page;
    }
    return chosen;
}

}  // namespace framework
