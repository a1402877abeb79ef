#pragma once
// Colour rules of records. An administrator writes, per program, a colour document:
//
//   <colormanager><head>
//     <component name="gdHead" enable="Y">
//       <condition value="MR005 LIKE '%暂停%'" colorx="255" bkcolor="" msg="暂停交易"/>
//     </component>
//   </head></colormanager>
//
// The server evaluates the conditions and delivers, beside the main dataset, a colour dataset holding
// per record and per component an attribute text ("bkcolor=65535;colorx=255;bold=Y;msg=..."); the
// client only applies those texts: to the edit controls of the current record and to the cells of
// the grid. Colours are integers of the platform's notation (low byte red), decimal or "$" hex.

#include "platform/vcl/Colors.h"
#include "platform/vcl/Font.h"

#include <string>
#include <string_view>
#include <vector>

namespace platform {
class TBrush;
class Variant;
class TComponent;
class TCustomDBGrid;
class TDataSet;
class TField;
}  // namespace platform

namespace framework {

/// The value of attribute `name` in an attribute text: what follows the first "name=" up to the next
/// ";" or the end; a lone single quote counts as empty.
std::string ColorAttribute(std::string_view text, std::string_view name);
/// Each of the red, green and blue bytes replaced by 255 minus it.
platform::TColor ContrastColor(platform::TColor color);
/// A colour written in the document ("255", "$FF"); false when it is no number.
bool ReadColorValue(std::string_view text, platform::TColor& color);

struct TColorCondition {
    /// An SQL condition on the main table; "$$" stands for the company database prefix.
    std::string Value;
    std::string Colorx;
    std::string BkColor;
    /// The condition's caption (a design text).
    std::string Msg;
    bool Checked = false;
};

struct TColorComponent {
    /// The form's component coloured; nullptr when the form has none of that name.
    platform::TComponent* Control = nullptr;
    std::string Name;
    std::vector<TColorCondition> Conditions;
    /// The control's own font colour and style and its colour before any colouring (SaveLooks);
    /// clNone while not saved, as for a data grid.
    platform::TColor SavedFontColor = platform::clWindowText;
    platform::TFontStyles SavedFontStyle;
    platform::TColor SavedColor = platform::clNone;
    /// Empty in the "head" section; in "body" the field of the detail grid gdBody1.
    std::string FieldName;
};

/// The filter text of the ticked conditions (" ( value ) or ..." without the last "or"), combined
/// with `where` as the colour filter re-queries: "(where) and (filter)" unless the where clause is
/// blank or holds the filter already; `where` alone when nothing is ticked. Every "$$" (any case)
/// becomes `companyDb` + "..".
std::string ColorFilterWhere(const std::vector<TColorCondition>& conditions, const std::string& where,
                             const std::string& companyDb);

class TColorComponents {
  public:
    /// The enabled components of `section` ("head" or "body") of the document text (GB bytes); a text
    /// that does not parse gives no components.
    TColorComponents(platform::TComponent& form, std::string_view documentText, std::string_view section);

    std::vector<TColorComponent> Items;

    /// The first component whose control is named `controlName` and whose field name is `fieldName`.
    TColorComponent* FindColorComponent(std::string_view controlName, std::string_view fieldName);
    TColorComponent* FindFieldComponent(std::string_view fieldName);

    /// Records the own font and colour of every control that is not a data grid.
    void SaveLooks();
    /// Gives those controls their own font colour, style and colour back.
    void RestoreLooks();
    /// Colours the controls for the current record of the colour dataset; stops at a component whose
    /// column the dataset lacks.
    void ApplyToControls(platform::TDataSet& colorDataSet);
    /// Colours one cell of `grid` showing `field` of the row whose key values (in the order of the
    /// comma-separated `keyFields`) are `keyValues`; false when a component failed.
    bool PaintCell(platform::TCustomDBGrid& grid, const platform::TField& field, const std::string& keyFields,
                   const platform::Variant& keyValues, platform::TDataSet& colorDataSet,
                   platform::TFont& font, platform::TBrush& brush);

  private:
    platform::TComponent& form_;
};

}  // namespace framework
