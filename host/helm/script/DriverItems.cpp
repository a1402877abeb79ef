// The driver's commands on the items of lists, combo boxes, list views and grid cells: choosing,
// checking, renaming in place, dragging and resting the mouse on them, and what they show.
#include "host/helm/script/ScriptDriver.h"
#include "host/helm/script/ScriptError.h"
#include "host/helm/script/TextCodec.h"
#include "platform/core/AnsiString.h"
#include "platform/vcl/CheckListBox.h"
#include "platform/vcl/ComboBox.h"
#include "platform/vcl/ListView.h"
#include "platform/vcl/StringAlignGrid.h"
#include "platform/vcl/Strings.h"
#include "platform/vcl/UserInput.h"
#include "platform/vcl/wwDBComboBox.h"

#include <functional>

namespace helm::script {
namespace {

std::string QuotedItem(std::string_view text) {
    return "\"" + EscapeForOutput(text) + "\"";
}

// An item named in a script: its whole text, or either part of a "shown<Tab>value" item, blanks
// around ignored.
bool Names(const std::string& item, const std::string& wanted) {
    // For the item "Red\tR", the wanted " R " trims to "R" and matches the part after the tab.
    // Without a tab, both texts are trimmed whole.
    if (item == wanted) return true;
    const size_t tab = item.find('\t');
    if (tab == std::string::npos) return platform::Trim(item) == platform::Trim(wanted);
    return platform::Trim(item.substr(0, tab)) == platform::Trim(wanted) ||
           platform::Trim(item.substr(tab + 1)) == platform::Trim(wanted);
}

// The index of the first of `count` items (read by `text`, UTF-8) that `wanted` names; -1 for none.
int FindItem(int count, const std::function<std::string(int)>& text, const std::string& wanted) {
    // With duplicate items, the lowest index wins.
    for (int i = 0; i < count; ++i)
        if (Names(text(i), wanted)) return i;
    return -1;
}

// The texts of a component's items as UTF-8; nullopt for a component without items.
std::optional<std::vector<std::string>> ItemTexts(const platform::TComponent& component) {
    std::vector<std::string> texts;
    // Each item text is converted to UTF-8 for its own component before it is compared or shown.
    const auto decoded = [&component](std::string_view ansi) {
        return ComponentTextToUtf8(&component, ansi);
    };
    // List boxes, list views, combo boxes and data-aware combo boxes are tried in this order. For
    // the data-aware combo, ShownText(i) is read rather than the raw item string.
    if (const auto* list = dynamic_cast<const platform::TCustomListBox*>(&component)) {
        for (int i = 0; i < list->Count(); ++i) texts.push_back(decoded((*list->Items())[i]));
    } else if (const auto* view = dynamic_cast<const platform::TCustomListView*>(&component)) {
        for (int i = 0; i < view->Items()->Count(); ++i)
            texts.push_back(decoded(view->Items()->Item(i)->Caption()));
    } else if (const auto* combo = dynamic_cast<const platform::TCustomComboBox*>(&component)) {
        for (int i = 0; i < combo->Items()->Count(); ++i) texts.push_back(decoded((*combo->Items())[i]));
    } else if (const auto* dataCombo = dynamic_cast<const platform::TwwDBCustomComboBox*>(&component)) {
        for (int i = 0; i < dataCombo->Items()->Count(); ++i)
            texts.push_back(decoded(dataCombo->ShownText(i)));
    } else {
        return std::nullopt;
    }
    return texts;
}

}  // namespace

// The same failure is shared by item clicks, checks and renames that the control did not take.
void ScriptDriver::ClickRefused(const std::string& component) {
    Fail(component + " to take the click", "a control that is hidden, disabled or out of reach");
}

std::optional<platform::TPoint> ScriptDriver::ItemPoint(platform::TComponent& component,
                                                        const std::string& item) {
    const auto texts = ItemTexts(component);
    // Combo boxes have items but no item positions under the mouse, so only list boxes and list
    // views get past this check. The static_cast below relies on that.
    if (!texts || dynamic_cast<platform::TCustomComboBox*>(&component) ||
        dynamic_cast<platform::TwwDBCustomComboBox*>(&component))
        throw ScriptError(line_, "\"" + component.Name() + "\" is no list with items under the mouse");
    const int index = FindItem(
        static_cast<int>(texts->size()), [&](int i) { return (*texts)[i]; }, item);
    if (index < 0) {
        // A missing item fails the step; nullopt tells the caller to stop.
        Fail(component.Name() + " to hold the item " + QuotedItem(item), "no such item");
        return std::nullopt;
    }
    if (const auto* list = dynamic_cast<const platform::TCustomListBox*>(&component)) {
        // Past a check list box's check box, on the item's text.
        const int32_t height = list->ItemHeight();
        // Assumes items start at the top, ItemHeight apart. With ItemHeight 16 and index 2, the
        // point is (20, 40).
        return platform::TPoint{height + 4, index * height + height / 2};
    }
    const platform::TRect rect = static_cast<platform::TCustomListView&>(component).ItemRect(index);
    // A list view's item point is the middle of its ItemRect.
    return platform::TPoint{rect.Left + rect.Width() / 2, rect.Top + rect.Height() / 2};
}

void ScriptDriver::TypeIntoCell(const Type& type) {
    platform::TGridCoord at;
    platform::TCustomGrid* grid = GridAndCell(type.control, *type.cell, at);
    if (!grid) return;
    const platform::TRect cell = grid->CellRect(at.X, at.Y);
    // The click must land the grid's Col and Row on the cell; otherwise the typed text would go to
    // another cell.
    if (!platform::ClickControlAt(*grid, {cell.Left + cell.Width() / 2, cell.Top + cell.Height() / 2}) ||
        grid->Col() != at.X || grid->Row() != at.Y) {
        Fail(type.control + " to move to the cell", "a cell that could not be entered");
        return;
    }
    // The editor opens on the cell with all its text selected, so the typing replaces it.
    grid->SetEditorMode(false);
    grid->SetEditorMode(true);
    // Cell text goes through the ANSI code page, unlike Type into a control, which types wide
    // text.
    platform::TypeText(ToAnsi(type.text));
}

void ScriptDriver::Do(const Select& select) {
    platform::TComponent& component = Component(select.component);
    if (select.cell) {
        platform::TGridCoord at;
        platform::TCustomGrid* found = GridAndCell(select.component, *select.cell, at);
        if (!found) return;
        auto* grid = dynamic_cast<platform::TStringAlignGrid*>(found);
        // Only this grid type has per-cell pick lists; other grids are a script error.
        if (!grid) throw ScriptError(line_, "\"" + select.component + "\" has no pick lists");
        const platform::TRect cell = grid->CellRect(at.X, at.Y);
        // The click result is not checked; the pick list lookup that follows decides whether the
        // step passes.
        platform::ClickControlAt(*grid, {cell.Left + cell.Width() / 2, cell.Top + cell.Height() / 2});
        const platform::TStrings* lines = grid->PickListOf(at.X, at.Y);
        const int index =
            lines ? FindItem(
                        lines->Count(), [&](int i) { return ComponentTextToUtf8(grid, (*lines)[i]); },
                        select.item)
                  : -1;
        // The step fails when the cell has no pick list, the line is not in it, or the grid
        // rejects the selection.
        if (index < 0 || !grid->PickListSelect(index))
            Fail("the cell's pick list to offer " + QuotedItem(select.item),
                 lines ? "no such line" : "no pick list");
        return;
    }
    const auto texts = ItemTexts(component);
    if (!texts) throw ScriptError(line_, "\"" + select.component + "\" has no items to choose from");
    // A combo box's item is chosen from its drop-down list, after a click gave it the focus.
    const auto pick = [&](auto& combo) {
        const int index = FindItem(
            static_cast<int>(texts->size()), [&](int i) { return (*texts)[i]; }, select.item);
        // Returns the void result of Fail, so the combo is neither focused nor changed.
        if (index < 0) return Fail(select.component + " to offer " + QuotedItem(select.item), "no such item");
        if (combo.CanFocus()) combo.SetFocus();
        combo.PickItem(index);
    };
    if (auto* combo = dynamic_cast<platform::TCustomComboBox*>(&component)) return pick(*combo);
    if (auto* combo = dynamic_cast<platform::TwwDBCustomComboBox*>(&component)) return pick(*combo);
    // The remaining lists are clicked at the item's point, or double-clicked when the script asks
    // for that.
    const auto point = ItemPoint(component, select.item);
    if (!point) return;
    auto& control = static_cast<platform::TControl&>(component);
    const bool clicked = select.twice ? platform::DoubleClickControlAt(control, *point)
                                      : platform::ClickControlAt(control, *point);
    if (!clicked) ClickRefused(select.component);
}

void ScriptDriver::Do(const Check& check) {
    auto* list = dynamic_cast<platform::TCheckListBox*>(&Component(check.component));
    if (!list) throw ScriptError(line_, "\"" + check.component + "\" is no check list box");
    const auto point = ItemPoint(*list, check.item);
    if (!point) return;
    // The check box is the item's first ItemHeight pixels.
    if (!platform::ClickControlAt(*list, {list->ItemHeight() / 2, point->Y})) ClickRefused(check.component);
}

void ScriptDriver::Do(const Rename& rename) {
    auto* view = dynamic_cast<platform::TCustomListView*>(&Component(rename.component));
    if (!view) throw ScriptError(line_, "\"" + rename.component + "\" is no list view");
    const auto point = ItemPoint(*view, rename.item);
    if (!point) return;
    // The click selects the item, so F2 then starts editing that item.
    if (!platform::ClickControlAt(*view, *point)) return ClickRefused(rename.component);
    platform::PressKey(platform::VK_F2);
    // F2 has no effect on a list that does not allow in-place editing, so the step checks whether
    // editing began.
    if (!view->IsEditing()) {
        Fail(rename.component + " to edit " + QuotedItem(rename.item), "a list that does not let it be renamed");
        return;
    }
    // The new name is typed as ANSI text, and Return commits it.
    platform::TypeText(ToAnsi(rename.text));
    platform::PressKey(platform::VK_RETURN);
}

void ScriptDriver::Do(const Drag& drag) {
    // The reference cast throws std::bad_cast for a component that is not a control.
    auto& control = dynamic_cast<platform::TControl&>(Component(drag.component));
    const auto from = ItemPoint(control, drag.item);
    if (!from) return;
    std::optional<platform::TPoint> to;
    if (drag.target) {
        to = ItemPoint(control, *drag.target);
        if (!to) return;
    } else {
        // Below the last item, still inside the list.
        to = platform::TPoint{from->X, control.ClientHeight() - 2};
    }
    if (!platform::DragControl(control, *from, control, *to))
        Fail(drag.component + " to take " + QuotedItem(drag.item) + " dragged", "a list that refused the drop");
}

void ScriptDriver::Do(const Hover& hover) {
    auto* control = dynamic_cast<platform::TControl*>(&Component(hover.component));
    if (!control) throw ScriptError(line_, "\"" + hover.component + "\" is no control");
    std::optional<platform::TPoint> point =
        platform::TPoint{control->ClientWidth() / 2, control->ClientHeight() / 2};
    if (hover.item) point = ItemPoint(*control, *hover.item);
    // When the item lookup has already failed and given nullopt, the mouse is not moved.
    if (point && !platform::MoveMouseOver(*control, *point))
        Fail(hover.component + " under the mouse", "a control that is hidden, disabled or out of reach");
}

void ScriptDriver::Do(const ExpectCell& expect) {
    platform::TGridCoord at;
    platform::TCustomGrid* grid = GridAndCell(expect.component, expect.cell, at);
    if (!grid) return;
    auto* strings = dynamic_cast<platform::TStringGrid*>(grid);
    // Only a string grid holds cell texts of its own; a DB grid cell is checked through its field
    // instead.
    if (!strings) throw ScriptError(line_, "\"" + expect.component + "\" holds no texts of its own");
    const std::string text = ComponentTextToUtf8(strings, strings->Cells(at.X, at.Y));
    if (text != expect.text)
        Fail(expect.component + "[" + std::to_string(expect.cell.row) + "," + expect.cell.column + "] " +
                 QuotedItem(expect.text),
             QuotedItem(text));
}

void ScriptDriver::Do(const ExpectItems& expect) {
    platform::TComponent& component = Component(expect.component);
    auto texts = ItemTexts(component);
    if (!texts) throw ScriptError(line_, "\"" + expect.component + "\" has no items");
    // In a check list box each text gets a "[x] " or "[ ] " prefix, so a checked "Red" is compared
    // as "[x] Red".
    if (const auto* checks = dynamic_cast<const platform::TCheckListBox*>(&component))
        for (int i = 0; i < checks->Count(); ++i)
            (*texts)[i] = (checks->Checked(i) ? "[x] " : "[ ] ") + (*texts)[i];
    // The lists must match in count, order and text.
    if (*texts == expect.items) return;
    const auto joined = [](const std::vector<std::string>& items) {
        std::string text;
        for (const std::string& item : items) text += (text.empty() ? "" : " ") + QuotedItem(item);
        // An empty list is shown as "no items" rather than as an empty string.
        return text.empty() ? std::string("no items") : text;
    };
    Fail("items " + joined(expect.items), joined(*texts));
}

}  // namespace helm::script
