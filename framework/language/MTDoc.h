#pragma once
// The form-layout document of a program and company: how a company customises a maintenance window
// without changing the program. Labels get other texts, controls are hidden or moved between the
// header panel, the footer panel and the pages of the header page control, grid columns are
// relabelled and reordered, fields are made required and given default values. The document also
// answers lookups of other settings it keeps (the lookup windows of user-defined fields).
//
//   <MT_User CompanyID="..." ProgID="...">
//     <Components>
//       <Component ID="edMR003"><DisplayLabel>名称</DisplayLabel><Parent>Tail</Parent></Component>
//     </Components>
//     <gdHead><Field ID="MR003"><DisplayLabel>名称</DisplayLabel><Index>2</Index></Field></gdHead>
//   </MT_User>
//
// Every setting is an element whose tag names a published property and whose text is the value;
// "Parent", "DCVisible", "DisplayLabel", "Items", "Required", "DEFAULTTEXT" and "Index" have
// meanings of their own, and the lookup settings of user-defined fields are only read. Values are design
// texts (GB), shown through the form's code converter. Nothing is ever written back.
//
// A company's document must never keep the window from opening: the window applies it step by step
// (one setting of one component or field is a step) and skips, with one report each, a step that
// fails (a value its property cannot take, a rename onto a name in use, a control placed inside
// itself) or that names what the window does not have (a component, a field, a place). CheckOn
// runs the same steps on a fresh instance of the window, so an administrator's tool refuses exactly
// what the window would skip.

#include "platform/core/Exceptions.h"
#include "platform/xml/XmlDocument.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class TComponent;
class TField;
class TObject;
class TCustomDBGrid;
class TWinControl;
}  // namespace platform

namespace framework {

class TCodeConverter;

/// A layout text that does not parse.
using ELayoutDocError = platform::NamedException<"ELayoutDocError">;
/// A setting of a layout that the window cannot apply (a rename onto a name in use, a control placed
/// inside itself, a place or name the window does not have).
using ELayoutSettingError = platform::NamedException<"ELayoutSettingError">;

/// A step of a layout that was skipped: the element and why.
struct LayoutProblem {
    /// The entry and setting, as in `Component "edMR003" <Top>` or `gdHead Field "MR009"`.
    std::string where;
    std::string why;

    bool operator==(const LayoutProblem&) const = default;
};

/// Told of each step of a layout that is skipped; the next step runs.
using LayoutProblemSink = std::function<void(const LayoutProblem& problem)>;

/// Writes a default text into a field: the framework's field-text operation (numbers as edit text).
using FieldTextWriter = std::function<void(platform::TField& field, const std::string& text)>;

/// Whether a layout value reads as false: its upper-case form occurs inside "N||FALSE||0" ("N",
/// "FALSE", "0", "F", ...). Everything else, the empty text included, is true.
bool IsFalseLayoutText(std::string_view value);

class TMT_Doc {
  public:
    /// The default document: no customisation.
    TMT_Doc();
    /// The default document, then LoadLayoutText(text); ELayoutDocError when the text does not parse.
    explicit TMT_Doc(std::string_view text);

    /// Replaces the document with `text`, GB bytes (a declared encoding is ignored: the text was
    /// decoded on its way from the server). A missing "Components" element is added. ELayoutDocError
    /// when the text does not parse; the document is then empty.
    void LoadLayoutText(std::string_view text);

    /// The converter values pass through (DesignToScreen); none: values are taken as they stand.
    TCodeConverter* Converter = nullptr;

    const platform::XmlDocument& Document() const { return document_; }
    platform::XmlNode Root() const { return root_; }
    platform::XmlNode Components() const { return components_; }

    /// The first child element of `node` tagged `tag`; created and appended with `create`.
    platform::XmlNode FindChild(platform::XmlNode node, std::string_view tag, bool create);
    /// The first child element of `node` tagged `tag` whose "ID" is `id`; created with `create`.
    platform::XmlNode FindById(platform::XmlNode node, std::string_view tag, std::string_view id,
                               bool create);

    /// Applies every "Components" entry to the form or the component of the form it names. Without
    /// `skipped`, entries naming no component and places naming nothing are passed over, and a
    /// setting that fails raises (a value that is no integer: EConvertError). With it, every setting
    /// is a step of its own: one that fails or names what the form lacks is reported and skipped.
    void ApplyToForm(platform::TComponent& form, const LayoutProblemSink& skipped = {});
    /// Applies the section named after the grid to the fields of its dataset, then orders the fields
    /// by their "Index" texts (text order: "10" before "2"). `skipped` as for ApplyToForm; a Field
    /// entry naming no field of the dataset is reported too.
    void ApplyGridLayout(platform::TCustomDBGrid& grid, const LayoutProblemSink& skipped = {});
    /// Applies the document to `form`, a fresh instance of the window that nobody shows: its
    /// components, then the section of every grid (a section holding Field entries must name a grid
    /// of the form). Every step the window would skip, in document order; none for a good document.
    std::vector<LayoutProblem> CheckOn(platform::TComponent& form);
    /// Puts the "DEFAULTTEXT" of every entry naming a shown data-aware combo box of the form into the
    /// box's field, through `write`.
    void ApplyDefaultTexts(platform::TComponent& form, const FieldTextWriter& write) const;

    /// The setting `tag` of the "Component" entry `componentName`; empty when either is missing.
    std::string GetComponentSetting(std::string_view componentName, std::string_view tag) const;
    /// The setting `tag` of the "Field" entry `fieldName` in section `sectionName`; empty when missing.
    std::string GetFieldSetting(std::string_view sectionName, std::string_view fieldName,
                                std::string_view tag) const;
    /// The last five characters of the "ID" of every element `xpath` (relative to the root) selects,
    /// joined with ",": "Components/*[Required='-1']" turns edMR002 into MR002.
    std::string GetIdList(std::string_view xpath) const;

  private:
    /// Sets the published property `tag` of `target` from `value`, then what the special tags ask.
    /// `form` is the form the target belongs to (nullptr for fields). Checked first, so that a
    /// setting that cannot be applied changes nothing; `strict` refuses a place that names nothing.
    void SetLayoutProperty(platform::TObject& target, std::string_view tag, const std::string& value,
                           platform::TComponent* form, bool strict) const;
    /// Raises what keeps the setting from being applied (ELayoutSettingError, EConvertError).
    void CheckSetting(platform::TObject& target, std::string_view tag, const std::string& value,
                      platform::TComponent* form, bool strict) const;
    /// "Parent": the header panel, the footer panel or the page of pgHead `value` names; nullptr
    /// when it names none.
    platform::TWinControl* PlaceOf(const std::string& value, platform::TComponent& form) const;
    std::string ToScreen(const std::string& designText) const;
    /// The text of a setting element as a design text.
    static std::string ValueOf(const platform::XmlNode& setting);
    /// The target of a "Components" entry: the form, or the component of the form it names.
    static platform::TComponent* TargetOf(const platform::XmlNode& entry, platform::TComponent& form);
    /// An empty document, then `text`; ELayoutDocError when it does not parse.
    void Load(std::string_view text, unsigned codePage);

    platform::XmlDocument document_;
    platform::XmlNode root_;
    platform::XmlNode components_;
};

}  // namespace framework
