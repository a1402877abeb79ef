// The driver's input commands: keys, typing, clicks, dialog answers, closing a window, screenshots.
#include "host/helm/script/ComponentFinder.h"
#include "host/helm/script/FormDump.h"
#include "host/helm/script/ScriptBackend.h"
#include "host/helm/script/ScriptDriver.h"
#include "host/helm/script/ScriptError.h"
#include "host/helm/script/TextCodec.h"
#include "platform/core/CodePage.h"
#include "platform/core/Paths.h"
#include "platform/db/DataSet.h"
#include "platform/qt/QtHost.h"
#include "platform/vcl/DBGrid.h"
#include "platform/vcl/Edit.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/PageControl.h"
#include "platform/vcl/Screen.h"
#include "platform/vcl/UserInput.h"

#include <cctype>
#include <fstream>
#include <optional>

namespace helm::script {
namespace {

// True only for a nonempty run of ASCII digits: "12" passes, while "", "-1" and "1a" do not. The
// cast keeps isdigit away from negative char values.
bool IsNumber(std::string_view text) {
    for (char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return !text.empty();
}

// The class name before the component name, as used in failure messages.
std::string Describe(const platform::TComponent& component) {
    return component.ClassName() + " " + component.Name();
}

}  // namespace

platform::TComponent& ScriptDriver::Component(const std::string& name) {
    // Every input command resolves names through this, so an unknown name throws a ScriptError
    // with the script line instead of failing as an expectation.
    platform::TComponent* component = ComponentFinder(JobForm()).Find(name);
    if (!component) throw ScriptError(line_, "no component \"" + name + "\" on the form");
    return *component;
}

bool ScriptDriver::Focus(const std::string& name) {
    // A component that is no windowed control is a script error. A control that exists but cannot
    // take focus is a failed step, and false tells the caller to stop.
    auto* control = dynamic_cast<platform::TWinControl*>(&Component(name));
    if (!control) throw ScriptError(line_, "\"" + name + "\" is no control that takes the focus");
    if (!control->CanFocus()) {
        Fail(name + " to take the focus", "a control that is hidden or disabled");
        return false;
    }
    control->SetFocus();
    return true;
}

void ScriptDriver::Do(const Key& key) {
    // With a named control, nothing is pressed when it cannot take the focus.
    if (!key.control.empty() && !Focus(key.control)) return;
    for (const KeyStroke& stroke : key.strokes) {
        // Checked before each stroke, so once a stroke leaves no active form, the remaining
        // strokes are not sent.
        if (!platform::Screen().ActiveForm()) {
            Fail("an active form to take the key", "none");
            return;
        }
        platform::PressKey(stroke.key, stroke.shift);
    }
}

void ScriptDriver::Do(const Type& type) {
    // A grid cell is typed into through the cell path, which selects the cell first.
    if (type.cell) {
        TypeIntoCell(type);
        return;
    }
    if (!Focus(type.control)) return;
    // The new text replaces whatever the control held, as select-all and typing over it does.
    auto* focused = platform::Screen().ActiveControl();
    if (auto* edit = dynamic_cast<platform::TCustomEdit*>(focused))
        edit->SelectAll();
    else if (focused) {
        // For a focused control that is not an edit, Home and then Shift+End select the text on
        // the current line before typing.
        platform::PressKey(platform::VK_HOME);
        platform::PressKey(platform::VK_END, {platform::ssShift});
    }
    // The script's UTF-8 text is typed as wide characters, not through the ANSI code page.
    platform::TypeWideText(platform::Utf8ToWide(type.text));
}

platform::TCustomGrid* ScriptDriver::GridAndCell(const std::string& name, const GridCell& cell,
                                                 platform::TGridCoord& at) {
    auto* grid = dynamic_cast<platform::TCustomGrid*>(&Component(name));
    if (!grid) throw ScriptError(line_, "\"" + name + "\" is no grid");
    int32_t col = 0;
    if (auto* dbGrid = dynamic_cast<platform::TCustomDBGrid*>(grid)) {
        if (IsNumber(cell.column)) {
            // A numeric column of a DB grid counts from the first data column: with an indicator
            // offset of 1, column "0" is grid column 1.
            col = dbGrid->IndicatorOffset() + std::stoi(cell.column);
        } else {
            // A named column is looked up as a field of the grid's dataset; a grid with no dataset
            // shows no field at all.
            platform::TField* field = dbGrid->DataSet() ? dbGrid->DataSet()->FindField(cell.column) : nullptr;
            if (!field) throw ScriptError(line_, "the grid shows no field \"" + cell.column + "\"");
            col = dbGrid->ColOfField(field);
        }
    } else {
        if (!IsNumber(cell.column)) throw ScriptError(line_, "the columns of " + name + " are numbers");
        // A plain grid counts columns after its fixed ones: with 1 fixed column, "2" is grid
        // column 3.
        col = grid->FixedCols() + std::stoi(cell.column);
    }
    const bool title = cell.row == GridCell::kTitleRow;
    const std::string described =
        name + "[" + (title ? "title" : std::to_string(cell.row)) + "," + cell.column + "]";
    if (title && grid->FixedRows() == 0) {
        Fail(name + " to show column titles", "a grid without a title row");
        return nullptr;
    }
    // Data rows count from the first visible row: with TopRow 5, row 2 is grid row 7. The title is
    // row 0. `at` is set before the view check, but callers use it only when a grid is returned.
    at = {col, title ? 0 : grid->TopRow() + cell.row};
    const platform::TRect rect = grid->CellRect(at.X, at.Y);
    // A negative column or an empty cell rectangle means the cell is not on screen. The step
    // fails, and nullptr tells the caller to stop.
    if (col < 0 || rect.Width() <= 0 || rect.Height() <= 0) {
        Fail("the cell " + described + " in view", "a cell out of view");
        return nullptr;
    }
    return grid;
}

void ScriptDriver::Do(const Click& click) {
    // The name is resolved before the cell is examined, so an unknown component throws even for a
    // cell click.
    platform::TComponent& component = Component(click.component);
    bool clicked = false;
    if (click.cell) {
        platform::TGridCoord at;
        platform::TCustomGrid* grid = GridAndCell(click.component, *click.cell, at);
        if (!grid) return;
        const platform::TRect cell = grid->CellRect(at.X, at.Y);
        // The mouse comes to the cell first, with the keys held, as a hand moves it there.
        const platform::TPoint middle{cell.Left + cell.Width() / 2, cell.Top + cell.Height() / 2};
        // Both steps must succeed; when the move fails, the click is not sent.
        clicked = platform::MoveMouseOver(*grid, middle, click.shift) &&
                  platform::ClickControlAt(*grid, middle, platform::mbLeft, click.shift);
    } else if (auto* item = dynamic_cast<platform::TMenuItem*>(&component)) {
        clicked = platform::ClickMenuItem(*item);
    } else if (auto* page = dynamic_cast<platform::TTabSheet*>(&component)) {
        // A tab sheet is clicked through its page control's tab; a sheet with no page control
        // counts as not clicked.
        clicked = page->PageControl() && page->PageControl()->ClickTab(page);
    } else if (auto* control = dynamic_cast<platform::TControl*>(&component)) {
        clicked = platform::ClickControl(*control);
    } else {
        // Only menu items, tab sheets and controls can take a click. Any other component is a
        // script error.
        throw ScriptError(line_,
                          "\"" + click.component + "\" (" + component.ClassName() + ") cannot be clicked");
    }
    if (!clicked)
        Fail(Describe(component) + " to take the click",
             "a component that is hidden, disabled or out of reach");
}

void ScriptDriver::Do(const Answer& answer) {
    // The result is only queued here; the backend hands it to a dialog that shows later.
    backend_.QueueAnswer(answer.result);
}

void ScriptDriver::Do(const Close&) {
    // Closes whatever form is on top, which need not be the job's form.
    platform::TCustomForm* form = ComponentFinder::TopForm();
    if (!form) {
        Fail("a form to close", "none");
        return;
    }
    form->Close();
}

void ScriptDriver::Do(const Screenshot& screenshot) {
    platform::TCustomForm* form = ComponentFinder::TopForm();
    if (!form) {
        Fail("a form for the screenshot " + screenshot.name, "none");
        return;
    }
    // Without a configured folder, screenshots go to the current directory.
    const std::string folder = options_.screenshotFolder.empty() ? "." : options_.screenshotFolder;
    platform::UiBackend* view = backend_.View();
    // The parser takes plain names only; checked again where the name becomes a path.
    const std::optional<std::string> path =
        platform::JoinPlainName(folder, screenshot.name + (view ? ".png" : ".txt"));
    if (!path) {
        Fail("a screenshot name that names a file of " + folder, "\"" + screenshot.name + "\"");
        return;
    }
    if (view) {
        if (!platform::SaveFormImage(*view, *form, *path))
            Fail("the screenshot " + *path + " written", "a failure");
        return;
    }
    std::ofstream file(*path, std::ios::binary | std::ios::trunc);
    file << DumpForm(*form);
    // A write error shows up when the stream is flushed, so the step fails only there.
    if (!file.flush()) Fail("the screenshot " + *path + " written", "a failure");
}

}  // namespace helm::script
