// The driver's input commands: keys, typing, clicks, dialog answers, closing a window, screenshots.
#include "host/helm/script/ComponentFinder.h"
#include "host/helm/script/FormDump.h"
#include "host/helm/script/ScriptBackend.h"
#include "host/helm/script/ScriptDriver.h"
#include "host/helm/script/ScriptError.h"
#include "host/helm/script/TextCodec.h"
#include "platform/core/CodePage.h"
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

namespace helm::script {
namespace {

bool IsNumber(std::string_view text) {
    for (char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return !text.empty();
}

std::string Describe(const platform::TComponent& component) {
    return component.ClassName() + " " + component.Name();
}

}  // namespace

platform::TComponent& ScriptDriver::Component(const std::string& name) {
    platform::TComponent* component = ComponentFinder(JobForm()).Find(name);
    if (!component) throw ScriptError(line_, "no component \"" + name + "\" on the form");
    return *component;
}

bool ScriptDriver::Focus(const std::string& name) {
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
    if (!key.control.empty() && !Focus(key.control)) return;
    for (const KeyStroke& stroke : key.strokes) {
        if (!platform::Screen().ActiveForm()) {
            Fail("an active form to take the key", "none");
            return;
        }
        platform::PressKey(stroke.key, stroke.shift);
    }
}

void ScriptDriver::Do(const Type& type) {
    if (!Focus(type.control)) return;
    // The new text replaces whatever the control held, as select-all and typing over it does.
    auto* focused = platform::Screen().ActiveControl();
    if (auto* edit = dynamic_cast<platform::TCustomEdit*>(focused))
        edit->SelectAll();
    else if (focused) {
        platform::PressKey(platform::VK_HOME);
        platform::PressKey(platform::VK_END, {platform::ssShift});
    }
    platform::TypeWideText(platform::Utf8ToWide(type.text));
}

void ScriptDriver::Do(const Click& click) {
    platform::TComponent& component = Component(click.component);
    bool clicked = false;
    if (click.cell) {
        auto* grid = dynamic_cast<platform::TCustomGrid*>(&component);
        if (!grid) throw ScriptError(line_, "\"" + click.component + "\" is no grid");
        int32_t col = 0;
        if (auto* dbGrid = dynamic_cast<platform::TCustomDBGrid*>(grid)) {
            if (IsNumber(click.cell->column)) {
                col = dbGrid->IndicatorOffset() + std::stoi(click.cell->column);
            } else {
                platform::TField* field =
                    dbGrid->DataSet() ? dbGrid->DataSet()->FindField(click.cell->column) : nullptr;
                if (!field)
                    throw ScriptError(line_, "the grid shows no field \"" + click.cell->column + "\"");
                col = dbGrid->ColOfField(field);
            }
        } else {
            if (!IsNumber(click.cell->column))
                throw ScriptError(line_, "the columns of " + click.component + " are numbers");
            col = grid->FixedCols() + std::stoi(click.cell->column);
        }
        const bool title = click.cell->row == GridCell::kTitleRow;
        if (title && grid->FixedRows() == 0) {
            Fail(click.component + " to show column titles", "a grid without a title row");
            return;
        }
        const platform::TRect cell = grid->CellRect(col, title ? 0 : grid->TopRow() + click.cell->row);
        if (col < 0 || cell.Width() <= 0 || cell.Height() <= 0) {
            Fail("the cell " + click.component + "[" + (title ? "title" : std::to_string(click.cell->row)) +
                     "," + click.cell->column + "] in view",
                 "a cell out of view");
            return;
        }
        // The mouse comes to the cell first, with the keys held, as a hand moves it there.
        const platform::TPoint middle{cell.Left + cell.Width() / 2, cell.Top + cell.Height() / 2};
        clicked = platform::MoveMouseOver(*grid, middle, click.shift) &&
                  platform::ClickControlAt(*grid, middle, platform::mbLeft, click.shift);
    } else if (auto* item = dynamic_cast<platform::TMenuItem*>(&component)) {
        clicked = platform::ClickMenuItem(*item);
    } else if (auto* page = dynamic_cast<platform::TTabSheet*>(&component)) {
        clicked = page->PageControl() && page->PageControl()->ClickTab(page);
    } else if (auto* control = dynamic_cast<platform::TControl*>(&component)) {
        clicked = platform::ClickControl(*control);
    } else {
        throw ScriptError(line_,
                          "\"" + click.component + "\" (" + component.ClassName() + ") cannot be clicked");
    }
    if (!clicked)
        Fail(Describe(component) + " to take the click",
             "a component that is hidden, disabled or out of reach");
}

void ScriptDriver::Do(const Answer& answer) {
    backend_.QueueAnswer(answer.result);
}

void ScriptDriver::Do(const Close&) {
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
    const std::string folder = options_.screenshotFolder.empty() ? "." : options_.screenshotFolder;
    if (platform::UiBackend* view = backend_.View()) {
        const std::string path = folder + "/" + screenshot.name + ".png";
        if (!platform::SaveFormImage(*view, *form, path))
            Fail("the screenshot " + path + " written", "a failure");
        return;
    }
    const std::string path = folder + "/" + screenshot.name + ".txt";
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << DumpForm(*form);
    if (!file.flush()) Fail("the screenshot " + path + " written", "a failure");
}

}  // namespace helm::script
