/*
 * Helpers that act on a form's components by their DataField, and on grids, list boxes and page
 * controls. The two field-based functions share ForBoundComponents, which matches a component's
 * DataField against a list of names, ignoring case. FieldControlType reads the grid package's
 * control-type lines, and GridCustomControl uses them to find a component by name. GridColumnChars
 * converts a grid column's pixel width back into characters.
 */
#include "framework/data/ControlHelpers.h"

#include "framework/data/PropertyAccess.h"
#include "framework/kernel/LibStrs.h"
#include "platform/core/AnsiString.h"
#include "platform/core/SplitText.h"
#include "platform/db/DataSet.h"
#include "platform/db/DataSource.h"
#include "platform/db/wwClientDataSet.h"
#include "platform/vcl/DBCheckBox.h"
#include "platform/vcl/DBGrid.h"
#include "platform/vcl/DBGridColumns.h"
#include "platform/vcl/DBRadioGroup.h"
#include "platform/vcl/ListBox.h"
#include "platform/vcl/PageControl.h"
#include "platform/vcl/Strings.h"
#include "platform/vcl/wwDBComboBox.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace framework {

using namespace platform;

namespace {

// FirstControlsOfPages looks at no more than this many pages.
constexpr int kMaxPages = 16;
/// The height of a horizontal scroll bar, counted into the columns' width.
constexpr int32_t kHorzScrollBarHeight = 17;

/// Runs `apply` on each component of `form` bound to one of `names`.
void ForBoundComponents(const TComponent& form, const std::vector<std::string>& names,
                        const std::function<void(TComponent&)>& apply) {
    for (int i = 0; i < form.ComponentCount(); ++i) {
        TComponent* component = form.Components(i);
        // Components with an empty DataField, or none at all, are skipped.
        const std::string field = GetStringProperty(component, "DataField");
        if (field.empty()) continue;
        if (std::any_of(names.begin(), names.end(),
                        [&](const std::string& name) { return SameText(name, field); }))
            apply(*component);
    }
}

bool IsChoiceControl(const TComponent& component) {
    return dynamic_cast<const TwwDBCustomComboBox*>(&component) ||
           dynamic_cast<const TDBRadioGroup*>(&component) || dynamic_cast<const TDBCheckBox*>(&component);
}

}  // namespace

void ColourControlsByField(const TComponent& form, std::string_view fields, std::string_view separator,
                           TColor colour) {
    // The names are trimmed, but the DataField they are matched against is not.
    std::vector<std::string> names = SplitText(fields, separator);
    for (std::string& name : names) name = Trim(name);
    ForBoundComponents(form, names, [&](TComponent& component) {
        SetOrdinalProperty(&component, "Color", IsChoiceControl(component) ? kChoiceControlColour : colour);
    });
}

void EnableControlsByField(const TComponent& form, std::string_view list, std::string_view separator,
                           bool enabled) {
    std::vector<std::string> names = SplitText(list, separator);
    // Only the part before the first blank counts: "MR001 Name" matches MR001. An entry without a
    // blank stays whole, because find returns npos.
    for (std::string& name : names) name = name.substr(0, name.find(' '));
    ForBoundComponents(form, names, [&](TComponent& component) {
        SetOrdinalProperty(&component, "Enabled", enabled ? 1 : 0);
    });
}

// The total width counts every grid column plus 1 each, plus the scroll bar height and 2. With
// widths 100, 80 and 60 that is 19 + 101 + 81 + 61 = 262. With a client width of 400 and 2 visible
// columns, each visible column grows by (400 - 262) / 2 = 69.
void StretchGridColumns(TCustomDBGrid& grid) {
    const TDataSet* dataSet = grid.DataSet();
    if (!dataSet || !dataSet->Active() || dataSet->FieldCount() == 0) return;
    // The grid stays disabled while columns are resized and is enabled again at the end.
    grid.SetEnabled(false);
    int32_t width = kHorzScrollBarHeight + 2;
    for (int32_t col = 0; col < grid.ColCount(); ++col) width += grid.ColWidths(col) + 1;
    TDBGridColumns& columns = *grid.Columns();
    int visible = 0;
    for (int i = 0; i < columns.Count(); ++i) visible += columns.Items(i)->Visible() ? 1 : 0;
    if (width < grid.ClientWidth() && visible > 0) {
        const int32_t share = (grid.ClientWidth() - width) / visible;
        for (int i = 0; i < columns.Count(); ++i)
            if (TColumn* column = columns.Items(i); column->Visible())
                column->SetWidth(column->Width() + share);
    } else if (width >= grid.ClientWidth() && grid.Parent()) {
        grid.Parent()->SetClientWidth(width);
    }
    grid.SetEnabled(true);
}

void CopySelectedItems(const TCustomListBox& source, TCustomListBox& target) {
    TStrings& items = *target.Items();
    for (int i = 0; i < source.Items()->Count(); ++i) {
        const std::string item = source.Items()->Strings(i);
        // The duplicate check sees items added earlier in this loop, so an item selected twice in
        // `source` is added only once.
        if (source.Selected(i) && items.IndexOf(item) < 0) items.Add(item);
    }
}

void FirstControlsOfPages(const TPageControl& pages, TStrings& names, TWinControl*& last) {
    last = nullptr;
    for (int i = 0; i < std::min(pages.PageCount(), kMaxPages); ++i) {
        const TTabSheet* page = pages.Pages(i);
        if (SameText(page->Name(), "TbsBrowse") || SameText(page->Name(), "TbsUDF")) continue;
        TWinControl* first = nullptr;
        for (int c = 0; c < page->ControlCount(); ++c) {
            auto* control = dynamic_cast<TWinControl*>(page->Controls(c));
            if (!control || !control->Visible() || !control->Enabled()) continue;
            // Only a strictly lower tab order replaces the current pick, so on a tie the earlier
            // control stays.
            if (!first || control->TabOrder() < first->TabOrder()) first = control;
        }
        if (!first) continue;
        names.Add(first->Name());
        last = first;
    }
}

// Only TwwClientDataSet carries control-type lines; other datasets yield empty. The first line
// naming the field with at least one part after it wins.
std::vector<std::string> FieldControlType(const TDataSet& dataSet, std::string_view fieldName) {
    const auto* packaged = dynamic_cast<const TwwClientDataSet*>(&dataSet);
    if (!packaged) return {};
    const TStrings& lines = *packaged->ControlType();
    for (int i = 0; i < lines.Count(); ++i) {
        std::vector<std::string> parts = SplitText(lines[i], ";");
        if (parts.size() < 2 || !SameText(Trim(parts.front()), fieldName)) continue;
        parts.erase(parts.begin());
        for (std::string& part : parts) part = Trim(part);
        return parts;
    }
    return {};
}

std::optional<double> GridColumnChars(const TDataSet& dataSet, const TComponent& form,
                                      std::string_view fieldName) {
    // The first visible matching column of the first grid over `dataSet` decides the answer.
    for (int i = 0; i < form.ComponentCount(); ++i) {
        const auto* grid = dynamic_cast<const TCustomDBGrid*>(form.Components(i));
        if (!grid || !grid->DataSource() || grid->DataSource()->DataSet() != &dataSet) continue;
        const TDBGridColumns& columns = *grid->Columns();
        for (int c = 0; c < columns.Count(); ++c) {
            const TColumn& column = *columns.Items(c);
            if (!column.Visible() || !SameText(column.FieldName(), fieldName)) continue;
            // Columns are CharsToPixels(chars) wide: the width of a digit per character and a margin.
            const int32_t margin = grid->CharsToPixels(0);
            const int32_t digit = grid->CharsToPixels(1) - margin;
            if (digit <= 0) return std::nullopt;
            return std::max(0.0, static_cast<double>(column.Width() - margin) / digit);
        }
    }
    return std::nullopt;
}

TComponent* GridCustomControl(const TDataSet& dataSet, const TComponent& form, std::string_view fieldName) {
    const std::vector<std::string> type = FieldControlType(dataSet, fieldName);
    // The control type needs a name after "CustomEdit", compared ignoring case. FindComponent then
    // looks up that name on the form.
    if (type.size() < 2 || !SameText(type[0], "CustomEdit")) return nullptr;
    return form.FindComponent(type[1]);
}

}  // namespace framework
