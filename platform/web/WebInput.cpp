// The browser's input, sent into the model as the Qt view's input filter sends a user's: keys and
// typed text to the focused control of the active form, clicks at points of a control's client area,
// menu items the way a user reaches them.

#include "platform/web/WebBackend.h"

#include "platform/db/DataLink.h"
#include "platform/db/DataSet.h"
#include "platform/vcl/ComboBox.h"
#include "platform/vcl/DBGrid.h"
#include "platform/vcl/Edit.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/Grid.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/PageControl.h"
#include "platform/vcl/Screen.h"
#include "platform/vcl/ScreenText.h"
#include "platform/vcl/StringAlignGrid.h"
#include "platform/vcl/Strings.h"
#include "platform/vcl/TreeView.h"
#include "platform/vcl/UserInput.h"
#include "platform/vcl/wwDBComboBox.h"
#include "platform/core/CodePage.h"
#include "platform/web/Json.h"

#include <algorithm>

namespace platform::web {
namespace {

TShiftState ShiftOf(const JsonValue& message) {
    const int32_t bits = message["s"].Int();
    TShiftState shift;
    if (bits & 1) shift.Include(ssShift);
    if (bits & 2) shift.Include(ssCtrl);
    if (bits & 4) shift.Include(ssAlt);
    return shift;
}

TMouseButton ButtonOf(const JsonValue& message) {
    const int32_t button = message["b"].Int();
    return button == 2 ? mbRight : button == 1 ? mbMiddle : mbLeft;
}

// Puts an edit's caret before character `position` of its shown text (the model counts bytes).
void PlaceCaret(TCustomEdit& edit, int32_t position) {
    std::u16string shown = ShownTextOf(edit.Text(), edit.Font());
    shown.resize(std::clamp<size_t>(static_cast<size_t>(std::max(position, 0)), 0, shown.size()));
    const auto bytes = static_cast<int32_t>(TypedTextFor(shown, edit.Font()).size());
    if (edit.SelStart() != bytes || edit.SelLength() != 0) edit.SetSelStart(bytes);
}

// The scroll bars and the wheel: a data grid moves its record (past the last fetched record the
// dataset fetches its next packet), other grids their top row or left column.
void Scroll(TCustomGrid& grid, const JsonValue& message) {
    const std::string& action = message["a"].Str();
    const int32_t position = message["pos"].Int();
    if (message["bar"].Str() == "h") {
        grid.SetLeftCol(std::clamp(position, grid.FixedCols(), std::max(grid.FixedCols(), grid.ColCount() - 1)));
        return;
    }
    const int32_t page = std::max(grid.VisibleRowCount(), 1);
    if (TDataSet* dataSet = ScrolledDataSet(grid)) {
        if (action == "first")
            dataSet->First();
        else if (action == "last")
            dataSet->Last();
        else if (action == "to")
            dataSet->MoveBy(position - (std::max(dataSet->RecNo(), 1) - 1));
        else
            dataSet->MoveBy(action == "page" ? message["n"].Int() * page : message["n"].Int());
        return;
    }
    if (action == "wheel") {
        grid.SetRow(std::clamp(grid.Row() + message["n"].Int(), grid.FixedRows(), std::max(grid.FixedRows(), grid.RowCount() - 1)));
        return;
    }
    int32_t top = grid.TopRow();
    if (action == "to")
        top = position;
    else if (action == "first")
        top = grid.FixedRows();
    else if (action == "last")
        top = grid.RowCount() - page;
    else
        top += action == "page" ? message["n"].Int() * page : message["n"].Int();
    grid.SetTopRow(std::clamp(top, grid.FixedRows(), std::max(grid.FixedRows(), grid.RowCount() - page)));
}

template <class Model>
Model* Target(WebView& view, const JsonValue& message, const char* key = "id") {
    return dynamic_cast<Model*>(view.Find(message[key].Int(-1)));
}

}  // namespace

void ApplyInput(WebView& view, const JsonValue& message) {
    const std::string& type = message["t"].Str();
    if (type == "key") {
        const int32_t key = message["k"].Int();
        if (key > 0 && key < 256 && Screen().ActiveForm()) PressKey(static_cast<uint16_t>(key), ShiftOf(message));
    } else if (type == "text") {
        // What a keyboard or an input method committed, once.
        if (!message["s"].Str().empty() && Screen().ActiveForm()) TypeWideText(Utf8ToWide(message["s"].Str()));
    } else if (type == "mouse") {
        auto* control = Target<TControl>(view, message);
        if (!control) return;
        const TPoint point{message["x"].Int(), message["y"].Int()};
        const std::string& event = message["e"].Str();
        const auto alive = control->Alive();
        if (event == "click") {
            const bool clicked = ClickControlAt(*control, point, ButtonOf(message), ShiftOf(message));
            // Where the caret goes only the browser knows: the character under the mouse.
            if (auto* edit = dynamic_cast<TCustomEdit*>(control);
                clicked && *alive && edit && edit->Focused() && message["caret"].IsNumber())
                PlaceCaret(*edit, message["caret"].Int());
        } else if (event == "dbl") {
            DoubleClickControlAt(*control, point);
        } else if (event == "move") {
            MoveMouseOver(*control, point, ShiftOf(message));
        }
    } else if (type == "drag") {
        auto* source = Target<TControl>(view, message);
        auto* target = Target<TControl>(view, message, "to");
        if (source && target)
            DragControl(*source, {message["x"].Int(), message["y"].Int()}, *target, {message["tx"].Int(), message["ty"].Int()});
    } else if (type == "menu") {
        auto* item = Target<TMenuItem>(view, message);
        if (!item) return;
        // Opening a submenu clicks its item, which may change the items under it.
        if (message["open"].Bool())
            item->Click();
        else
            ClickMenuItem(*item);
    } else if (type == "tab") {
        auto* page = Target<TTabSheet>(view, message);
        if (auto* pages = page ? page->PageControl() : nullptr; pages && pages->Showing() && pages->Enabled())
            pages->ClickTab(page);
    } else if (type == "pick") {
        const int32_t index = message["i"].Int(-1);
        TComponent* target = view.Find(message["id"].Int(-1));
        if (auto* data = dynamic_cast<TwwDBCustomComboBox*>(target); data && index >= 0 && index < data->Items()->Count())
            data->PickItem(index);
        else if (auto* combo = dynamic_cast<TCustomComboBox*>(target); combo && index >= 0 && index < combo->Items()->Count())
            combo->PickItem(index);
        else if (auto* grid = dynamic_cast<TStringAlignGrid*>(target))
            grid->PickListSelect(index);
    } else if (type == "scroll") {
        if (auto* grid = Target<TCustomGrid>(view, message)) {
            view.Repaint(message["id"].Int());
            Scroll(*grid, message);
        }
    } else if (type == "node") {
        auto* tree = Target<TCustomTreeView>(view, message);
        if (!tree) return;
        TTreeNode* node = tree->Items()->GetFirstNode();
        for (int32_t i = message["i"].Int(-1); node && i > 0; --i) node = node->GetNext();
        if (!node || message["i"].Int(-1) < 0) return;
        if (message["open"].IsNull())
            tree->UserSelect(node);
        else
            node->SetExpanded(message["open"].Bool());
    } else if (type == "close") {
        auto* form = Target<TCustomForm>(view, message);
        // Another form's modal loop keeps the forms under it.
        const auto forms = view.Forms();
        if (form && !forms.empty() && (forms.back() == form || !Screen().ActiveForm() ||
                                       Screen().ActiveForm() == form))
            form->Close();
    }
}

}  // namespace platform::web
