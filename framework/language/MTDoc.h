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

#include "platform/core/Exceptions.h"
#include "platform/xml/XmlDocument.h"

#include <functional>
#include <string>
#include <string_view>

namespace platform {
class TComponent;
class TField;
class TObject;
class TCustomDBGrid;
}  // namespace platform

namespace framework {

class TCodeConverter;

/// A layout text that does not parse.
using ELayoutDocError = platform::NamedException<"ELayoutDocError">;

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

    /// Applies every "Components" entry to the form or the component of the form it names.
    void ApplyToForm(platform::TComponent& form);
    /// Applies the section named after the grid to the fields of its dataset, then orders the fields
    /// by their "Index" texts (text order: "10" before "2").
    void ApplyGridLayout(platform::TCustomDBGrid& grid);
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
    /// `form` is the form the target belongs to (nullptr for fields).
    void SetLayoutProperty(platform::TObject& target, std::string_view tag, const std::string& value,
                           platform::TComponent* form) const;
    /// "Parent": the control goes onto the header panel, the footer panel or a page of pgHead.
    void PlaceControl(platform::TObject& target, const std::string& value, platform::TComponent& form) const;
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
