#pragma once
// Helpers that work on the controls of a form by the fields they are bound to, and on grids, list boxes
// and page controls. Bad input changes nothing and raises nothing.

#include "platform/vcl/Colors.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class TComponent;
class TCustomDBGrid;
class TDataSet;
class TCustomListBox;
class TPageControl;
class TStrings;
class TWinControl;
}  // namespace platform

namespace framework {

/// The colour of the data-aware choice controls (grid combo boxes, radio groups, check boxes), which
/// do not show other colours well.
inline constexpr platform::TColor kChoiceControlColour = 0xC8C800;  // RGB(0, 200, 200)

/// Colours every component of `form` whose DataField is one of the names in `fields` (split at
/// `separator`, trimmed, ignoring case); choice controls take kChoiceControlColour instead.
void ColourControlsByField(const platform::TComponent& form, std::string_view fields,
                           std::string_view separator, platform::TColor colour);
/// Enables or disables every component of `form` bound to one of the entries of `list` (split at
/// `separator`); of each entry only the part before its first blank counts.
void EnableControlsByField(const platform::TComponent& form, std::string_view list,
                           std::string_view separator, bool enabled);
/// Widens the data columns of a grid over an open dataset to fill its client width, or, when the columns
/// are wider, widens the grid's parent to show them.
void StretchGridColumns(platform::TCustomDBGrid& grid);
/// Appends to `target` each selected item of `source` that it does not hold yet.
void CopySelectedItems(const platform::TCustomListBox& source, platform::TCustomListBox& target);
/// The parts after the field name of the grid package's control-type line for a field of `dataSet`
/// ("MR001;CustomEdit;cboMR001G" gives {"CustomEdit", "cboMR001G"}, "FLAG;CheckBox;Y;N" gives
/// {"CheckBox", "Y", "N"}); empty when the dataset has none for it.
std::vector<std::string> FieldControlType(const platform::TDataSet& dataSet, std::string_view fieldName);
/// How many characters (digits of the grid's font) wide a grid of `form` over `dataSet` shows the field
/// `fieldName`; nullopt when no grid of the form shows it.
std::optional<double> GridColumnChars(const platform::TDataSet& dataSet, const platform::TComponent& form,
                                      std::string_view fieldName);
/// The component of `form` through which grids over `dataSet` show a field: the one its
/// "CustomEdit" control type names; nullptr when there is none.
platform::TComponent* GridCustomControl(const platform::TDataSet& dataSet, const platform::TComponent& form,
                                        std::string_view fieldName);
/// For each of the first 16 pages but "TbsBrowse" and "TbsUDF", the name of the visible, enabled
/// windowed control first in tab order directly on it; `last` becomes the control of the last page
/// listed (nullptr when none is).
void FirstControlsOfPages(const platform::TPageControl& pages, platform::TStrings& names,
                          platform::TWinControl*& last);

}  // namespace framework
