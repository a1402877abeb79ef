// What each family of controls shows, as node properties: the web counterpart of the Qt view's
// family views (platform/qt/ViewFactory.cpp), derived families before their bases.

#include "platform/web/WebView.h"

#include "platform/db/DataLink.h"
#include "platform/db/DataSet.h"
#include "platform/vcl/Bevel.h"
#include "platform/vcl/BitBtn.h"
#include "platform/vcl/Bitmap.h"
#include "platform/vcl/Button.h"
#include "platform/vcl/Canvas.h"
#include "platform/vcl/CheckBox.h"
#include "platform/vcl/CheckListBox.h"
#include "platform/vcl/ComboBox.h"
#include "platform/vcl/DBGrid.h"
#include "platform/vcl/Edit.h"
#include "platform/vcl/Font.h"
#include "platform/vcl/Gauge.h"
#include "platform/vcl/Grid.h"
#include "platform/vcl/ImageList.h"
#include "platform/vcl/Label.h"
#include "platform/vcl/ListBox.h"
#include "platform/vcl/ListView.h"
#include "platform/vcl/Memo.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/Messages.h"
#include "platform/vcl/PageControl.h"
#include "platform/vcl/Panel.h"
#include "platform/vcl/RadioGroup.h"
#include "platform/vcl/SpeedButton.h"
#include "platform/vcl/StatusBar.h"
#include "platform/vcl/StringAlignGrid.h"
#include "platform/vcl/ScreenText.h"
#include "platform/vcl/Strings.h"
#include "platform/vcl/ToolBar.h"
#include "platform/vcl/TreeView.h"
#include "platform/vcl/wwDBComboBox.h"
#include "platform/web/CanvasJson.h"
#include "platform/web/WebLook.h"

#include <algorithm>

namespace platform::web {
namespace {

// Casts to a family's model, giving null for a control of any other family.
template <class Model>
const Model* As(const TControl& control) {
    return dynamic_cast<const Model*>(&control);
}

// Any alignment other than right or centre, taLeftJustify included, is sent as left.
const char* AlignName(TAlignment alignment) {
    return alignment == taRightJustify ? "right" : alignment == taCenter ? "center" : "left";
}

// The count of characters in the first `bytes` bytes of an ANSI text, as the browser counts them.
int Characters(std::string_view ansi, int32_t bytes, const TFont* font) {
    // Clamping keeps a stray position inside the text: with 5 bytes of text, 9 counts all 5 bytes
    // and -1 counts none. The result is the length of the converted UTF-16 text, not a byte count.
    bytes = std::clamp(bytes, 0, static_cast<int32_t>(ansi.size()));
    const std::u16string shown = ShownTextOf(ansi.substr(0, static_cast<size_t>(bytes)), font);
    return static_cast<int>(shown.size());
}

std::string StringsJson(const TStrings& items, const TFont* font) {
    JsonWriter out;
    out.BeginArray();
    // Each item is converted for the control's font, in list order, so array index i is item i.
    for (int i = 0; i < items.Count(); ++i) out.String(ShownUtf8(items[i], font));
    out.EndArray();
    return out.Take();
}

void EditText(NodeProps& props, const TCustomEdit& edit) {
    // sl is the count up to the selection's end minus the count up to its start, so start 2 and
    // length 3 give Characters(5) - Characters(2). An unfocused edit sends sl 0 but keeps its ss.
    props.Str("text", ShownUtf8(edit.Text(), edit.Font()))
        .Bool("ro", edit.ReadOnly())
        .Bool("pw", edit.PasswordChar() != 0)
        .Int("ss", Characters(edit.Text(), edit.SelStart(), edit.Font()))
        .Int("sl", edit.Focused() ? Characters(edit.Text(), edit.SelStart() + edit.SelLength(), edit.Font()) -
                                        Characters(edit.Text(), edit.SelStart(), edit.Font())
                                  : 0);
}

std::string ImageOf(WebView& view, const TCustomImageList* images, int index) {
    // An empty key stands for no image: no list, an index out of range, a failed fetch or an empty
    // bitmap all give it.
    if (!images || index < 0 || index >= images->Count()) return {};
    TBitmap bitmap;
    if (!images->GetBitmap(index, bitmap) || bitmap.Empty()) return {};
    bitmap.SetTransparent(true);
    return view.ImageKey(bitmap);
}

// A glyph strip's first image (the one for the enabled button).
std::string GlyphOf(WebView& view, const TBitmap& glyph, int count) {
    if (glyph.Empty()) return {};
    // Glyphs sit side by side in the strip, so a 64-wide strip of 4 gives a first glyph 16 wide,
    // covering x 0 to 15. A count of 0 or less is read as 1, taking the whole strip.
    const int32_t width = glyph.Width() / std::max(count, 1);
    TBitmap first;
    first.SetSize(width, glyph.Height());
    for (int32_t y = 0; y < glyph.Height(); ++y)
        for (int32_t x = 0; x < width; ++x) first.SetPixel(x, y, glyph.Pixel(x, y));
    // The copy keeps the strip's transparent colour, so the same background drops out of it.
    first.SetTransparentColor(glyph.TransparentColor());
    first.SetTransparent(true);
    return view.ImageKey(first);
}

std::string Range(int minimum, int maximum, int value, int page) {
    JsonWriter out;
    // Sent as [min, max, value, page], with max raised to min and page to at least 1: min 1, max
    // -3, value 1, page 0 give [1,1,1,1].
    out.BeginArray().Int(minimum).Int(std::max(minimum, maximum)).Int(value).Int(std::max(page, 1)).EndArray();
    return out.Take();
}

// The cells in view end here; the grid lines are the gaps between the cells inside it.
std::string CellsExtent(const TCustomGrid& grid) {
    // With fixed columns or rows the probe starts at index 0, otherwise at the first one scrolled
    // into view. The largest right edge in that row and the largest bottom edge in that column
    // mark where the cells end.
    const int32_t firstCol = grid.FixedCols() > 0 ? 0 : grid.LeftCol();
    const int32_t firstRow = grid.FixedRows() > 0 ? 0 : grid.TopRow();
    int32_t right = 0;
    int32_t bottom = 0;
    for (int32_t col = 0; col < grid.ColCount(); ++col) right = std::max(right, grid.CellRect(col, firstRow).Right);
    for (int32_t row = 0; row < grid.RowCount(); ++row) bottom = std::max(bottom, grid.CellRect(firstCol, row).Bottom);
    JsonWriter out;
    // One grid line width is added past the last cell, so the line after it falls inside the
    // extent as well.
    out.BeginArray().Int(right + grid.GridLineWidth()).Int(bottom + grid.GridLineWidth()).EndArray();
    return out.Take();
}

std::string GridEditor(TCustomGrid& grid) {
    const TRect cell = grid.CellRect(grid.Col(), grid.Row());
    auto* alignGrid = dynamic_cast<TStringAlignGrid*>(&grid);
    // A check-box cell has no editor: the model toggles it and paints its box.
    const bool checkBox = alignGrid && alignGrid->CheckBoxOf(grid.Col(), grid.Row());
    // The editor goes out only while editing is on and the grid has focus; an empty cell rectangle
    // also gives null.
    if (!grid.EditorMode() || !grid.Focused() || checkBox || cell.Width() <= 0 || cell.Height() <= 0) return "null";
    // A TStringAlignGrid supplies a font, colour, alignment and pick list for each cell. Other
    // grids use the grid's own font and colour, left alignment and no pick list.
    const TFont& font = alignGrid ? alignGrid->FontOf(grid.Col(), grid.Row()) : *grid.Font();
    const std::string& text = grid.EditText();
    // As for edits, ss and sl are counts of characters, measured with the cell's font.
    const int start = Characters(text, grid.EditSelStart(), &font);
    JsonWriter out;
    out.BeginObject()
        .Key("x").Int(cell.Left)
        .Key("y").Int(cell.Top)
        .Key("w").Int(cell.Width())
        .Key("h").Int(cell.Height())
        .Key("text").String(ShownUtf8(text, &font))
        .Key("ss").Int(start)
        .Key("sl").Int(Characters(text, grid.EditSelStart() + grid.EditSelLength(), &font) - start)
        .Key("font").String(CssFont(font))
        .Key("align").String(alignGrid ? AlignName(alignGrid->AlignmentOf(grid.Col(), grid.Row())) : "left");
    const std::string back = CssColor(alignGrid ? alignGrid->ColorOf(grid.Col(), grid.Row()) : grid.Color());
    // bg is left out when CssColor gives no text for the colour.
    if (!back.empty()) out.Key("bg").String(back);
    if (const TStrings* lines = alignGrid ? alignGrid->PickListOf(grid.Col(), grid.Row()) : nullptr) {
        // A line "shown text<Tab>value" shows its text.
        out.Key("pick").BeginArray();
        for (int i = 0; i < lines->Count(); ++i) {
            const std::string line = (*lines)[i];
            // A line without a tab gives npos from find, and substr(0, npos) then keeps the whole
            // line.
            out.String(ShownUtf8(line.substr(0, line.find('\t')), &font));
        }
        out.EndArray();
    }
    out.EndObject();
    return out.Take();
}

std::string ListViewItems(const TCustomListView& model) {
    // Each row is an array of the caption followed by its sub-items in order, so rows can differ
    // in length.
    const TListItems& items = *model.Items();
    JsonWriter out;
    out.BeginArray();
    for (int i = 0; i < items.Count(); ++i) {
        const TListItem& item = *items.Item(i);
        out.BeginArray().String(ShownUtf8(item.Caption(), model.Font()));
        for (int sub = 0; sub < item.SubItems()->Count(); ++sub)
            out.String(ShownUtf8((*item.SubItems())[sub], model.Font()));
        out.EndArray();
    }
    out.EndArray();
    return out.Take();
}

}  // namespace

std::string WebView::GridOps(TCustomGrid& grid, int id) {
    // painted_ keeps, for each node id, the last operations and the size and focus they were
    // painted for. operator[] creates an empty entry for a new grid, and its empty ops force the
    // first paint.
    GridPicture& picture = painted_[id];
    const bool focused = grid.Focused();
    const bool resized = grid.ClientWidth() != picture.width || grid.ClientHeight() != picture.height ||
                         focused != picture.focused;
    // After a failed paint only a new size, the focus or the user's scrolling tries again, so a
    // faulty painting handler does not raise at every update.
    if (!picture.ops.empty() && !resized && (!grid.NeedsPaint() || picture.failed)) return picture.ops;
    picture.width = grid.ClientWidth();
    picture.height = grid.ClientHeight();
    picture.focused = focused;
    // The liveness flag is taken before painting because a painting handler may destroy the grid;
    // after a throw the grid is touched again only if it still lives.
    const auto alive = grid.Alive();
    try {
        grid.Perform(WM_PAINT);
        picture.failed = false;
    } catch (...) {
        // Shown once the update is out, as an error reaching the message loop is.
        picture.failed = true;
        // Only the first error is held; later ones are dropped while one is pending.
        if (!paintError_) paintError_ = std::current_exception();
        // For a destroyed grid an empty operation list is sent and neither its canvas nor the
        // cached ops are read.
        if (!*alive) return "[]";
    }
    // After a throw on a living grid, whatever the canvas recorded before it is still converted
    // and cached.
    picture.ops = CanvasJson(grid.Canvas()->Operations(), *this);
    return picture.ops;
}

void WebView::ControlContent(TControl& control, NodeProps& props) {
    // Families are tried in turn, and the first match fills the props and returns. Memo and the
    // data combo come before edit because both also pass EditText as edits.
    if (const auto* memo = As<TCustomMemo>(control)) {
        props.Str("k", "memo");
        EditText(props, *memo);
        return;
    }
    if (const auto* combo = As<TwwDBCustomComboBox>(control)) {
        props.Str("k", "dcombo");
        EditText(props, *combo);
        JsonWriter items;
        items.BeginArray();
        // Each entry is ShownText(i) rather than the Items() entry itself.
        for (int32_t i = 0; i < combo->Items()->Count(); ++i) items.String(ShownUtf8(combo->ShownText(i), combo->Font()));
        items.EndArray();
        props.Raw("items", items.Take()).Int("index", combo->ItemIndex()).Int("rows", combo->DropDownCount());
        return;
    }
    if (const auto* edit = As<TCustomEdit>(control)) {
        props.Str("k", "edit");
        EditText(props, *edit);
        // file is sent only when set, so a missing file means false.
        if (edit->NamesFile()) props.Bool("file", true);
        return;
    }
    if (const auto* combo = As<TCustomComboBox>(control)) {
        props.Str("k", "combo")
            .Raw("items", StringsJson(*combo->Items(), combo->Font()))
            .Int("index", combo->ItemIndex())
            .Bool("editable", combo->Editable())
            .Str("text", ShownUtf8(combo->Text(), combo->Font()))
            .Int("rows", combo->DropDownCount())
            .Int("tabw", combo->TabWidth())
            .Int("dropw", std::max(combo->DropDownWidth(), combo->Width()));
        return;
    }
    if (const auto* list = As<TCustomListBox>(control)) {
        props.Str("k", "list")
            .Raw("items", StringsJson(*list->Items(), list->Font()))
            .Int("index", list->ItemIndex())
            .Int("ih", list->ItemHeight())
            .Int("tabw", list->TabWidth());
        // sel lists the index of every selected item, such as [0,2] when the first and third are,
        // while index carries only one.
        JsonWriter selected;
        selected.BeginArray();
        for (int i = 0; i < list->Items()->Count(); ++i)
            if (list->Selected(i)) selected.Int(i);
        selected.EndArray();
        props.Raw("sel", selected.Take());
        // A check list adds each item's State as a number, index for index with items.
        if (const auto* checks = dynamic_cast<const TCheckListBox*>(list)) {
            JsonWriter states;
            states.BeginArray();
            for (int i = 0; i < list->Items()->Count(); ++i) states.Int(checks->State(i));
            states.EndArray();
            props.Raw("checks", states.Take());
        }
        return;
    }
    if (const auto* box = As<TCustomCheckBox>(control)) {
        props.Str("k", "check").Str("caption", ShownUtf8(StripHotkey(box->Caption()), box->Font())).Int("state", box->State());
        return;
    }
    if (const auto* radio = As<TRadioButton>(control)) {
        props.Str("k", "radio").Str("caption", ShownUtf8(StripHotkey(radio->Caption()), radio->Font())).Bool("checked", radio->Checked());
        return;
    }
    if (const auto* button = As<TButton>(control)) {
        props.Str("k", "button").Str("caption", ShownUtf8(StripHotkey(button->Caption()), button->Font())).Bool("def", button->Default());
        // For a bit button only the first glyph of its strip is sent.
        if (const auto* bit = As<TBitBtn>(control)) props.OptStr("img", GlyphOf(*this, *bit->Glyph(), bit->NumGlyphs()));
        return;
    }
    if (const auto* speed = As<TSpeedButton>(control)) {
        props.Str("k", "speed")
            .Str("caption", ShownUtf8(StripHotkey(speed->Caption()), speed->Font()))
            .OptStr("img", GlyphOf(*this, *speed->Glyph(), speed->NumGlyphs()))
            .Bool("down", speed->Down())
            .Bool("flat", speed->Flat());
        return;
    }
    if (auto* grid = dynamic_cast<TCustomGrid*>(&control)) {
        // The grid is taken non-const because GridOps paints it, which runs its handlers.
        const int id = IdOf(*grid);
        props.Str("k", "grid").Raw("ops", GridOps(*grid, id)).Raw("cells", CellsExtent(*grid));
        const TGridOptions options = grid->Options();
        // Either line option gives silver lines; with neither, lines gets an empty string.
        props.OptStr("lines", options.Contains(goVertLine) || options.Contains(goHorzLine) ? CssColor(clSilver) : "");
        const TScrollStyle bars = grid->ScrollBars();
        props.Bool("vbar", bars == ssBoth || bars == ssVertical).Bool("hbar", bars == ssBoth || bars == ssHorizontal);
        // A data grid's bar counts records rather than rows: 50 records in a grid of 11 rows with
        // 1 fixed give max 49, while 10 or fewer give max 0. The value is RecNo - 1, and a RecNo
        // below 1 reads as the first record.
        if (const TDataSet* dataSet = ScrolledDataSet(*grid)) {
            // A data grid's bar stands for the record: it shows once there are more records than rows.
            const int records = dataSet->RecordCount();
            const bool more = records > grid->RowCount() - grid->FixedRows();
            props.Raw("vs", Range(0, more ? records - 1 : 0, std::max(dataSet->RecNo(), 1) - 1, grid->VisibleRowCount()));
        } else {
            // Otherwise the bar runs from the first scrollable row to the top row that still shows
            // the last one: 100 rows with 1 fixed and 20 visible give [1,80,TopRow,20].
            props.Raw("vs", Range(grid->FixedRows(), grid->RowCount() - grid->VisibleRowCount(), grid->TopRow(),
                                  grid->VisibleRowCount()));
        }
        props.Raw("hs", Range(grid->FixedCols(), grid->ColCount() - grid->VisibleColCount(), grid->LeftCol(),
                              grid->VisibleColCount()));
        // ed is the editor object that GridEditor builds, or null.
        props.Raw("ed", GridEditor(*grid)).Int("cursor", grid->Cursor());
        return;
    }
    if (const auto* view = As<TCustomListView>(control)) {
        props.Str("k", "listview").Int("style", view->ViewStyle()).Raw("items", ListViewItems(*view)).Int("index", view->ItemIndex());
        JsonWriter columns;
        columns.BeginArray();
        for (int i = 0; i < view->Columns()->Count(); ++i)
            columns.BeginArray()
                .String(ShownUtf8(view->Column(i)->Caption(), view->Font()))
                .Int(view->Column(i)->Width())
                .String(AlignName(view->Column(i)->Alignment()))
                .EndArray();
        columns.EndArray();
        props.Raw("cols", columns.Take());
        JsonWriter selected;
        selected.BeginArray();
        for (int i = 0; i < view->Items()->Count(); ++i)
            if (view->Items()->Item(i)->Selected()) selected.Int(i);
        selected.EndArray();
        props.Raw("sel", selected.Take());
        JsonWriter places;
        places.BeginArray();
        for (int i = 0; i < view->Items()->Count(); ++i) {
            // Each item's box goes as [left, top, width, height] in item order, so the browser can
            // place items where the model lays them out.
            const TRect rect = view->ItemRect(i);
            places.BeginArray().Int(rect.Left).Int(rect.Top).Int(rect.Width()).Int(rect.Height()).EndArray();
        }
        places.EndArray();
        props.Raw("rects", places.Take());
        // IndexOf gives -1 when the edited item is not found, and ed is then null, the same as
        // when not editing.
        const int editing = view->IsEditing() ? view->Items()->IndexOf(view->EditingItem()) : -1;
        if (editing >= 0) {
            const int start = Characters(view->EditText(), view->EditSelStart(), view->Font());
            JsonWriter editor;
            editor.BeginObject()
                .Key("i").Int(editing)
                .Key("text").String(ShownUtf8(view->EditText(), view->Font()))
                .Key("ss").Int(start)
                .Key("sl").Int(Characters(view->EditText(), view->EditSelStart() + view->EditSelLength(), view->Font()) - start)
                .EndObject();
            props.Raw("ed", editor.Take());
        } else {
            props.Raw("ed", "null");
        }
        return;
    }
    if (const auto* tree = As<TCustomTreeView>(control)) {
        JsonWriter nodes;
        nodes.BeginArray();
        // Nodes go out flat in the order GetNext gives, each with its level to carry the nesting,
        // whether or not its parent is expanded.
        for (const TTreeNode* node = tree->Items()->GetFirstNode(); node; node = node->GetNext())
            nodes.BeginArray()
                .Int(node->Level())
                .String(ShownUtf8(node->Text(), tree->Font()))
                .Bool(node->Expanded())
                .Bool(node->Selected())
                .EndArray();
        nodes.EndArray();
        props.Str("k", "tree").Raw("nodes", nodes.Take());
        return;
    }
    if (const auto* gauge = As<TGauge>(control)) {
        props.Str("k", "gauge")
            .Int("min", gauge->MinValue())
            .Int("max", gauge->MaxValue())
            .Int("pos", gauge->Progress())
            .Bool("showtext", gauge->ShowText())
            .OptStr("fc", CssColor(gauge->ForeColor()))
            .OptStr("bc", CssColor(gauge->BackColor()));
        return;
    }
    if (const auto* pages = As<TPageControl>(control)) {
        JsonWriter tabs;
        tabs.BeginArray();
        // Tabs carry node ids rather than indexes. active stays 0 when the active page is hidden
        // or there is none, because only visible tabs are searched.
        int active = 0;
        for (int i = 0; i < pages->PageCount(); ++i) {
            TTabSheet* page = pages->Pages(i);
            if (!page->TabVisible()) continue;
            tabs.BeginArray().Int(IdOf(*page)).String(ShownUtf8(StripHotkey(page->Caption()), pages->Font())).EndArray();
            if (page == pages->ActivePage()) active = IdOf(*page);
        }
        tabs.EndArray();
        // tabh is the top of the display rectangle, the height above the page content.
        props.Str("k", "pages").Raw("tabs", tabs.Take()).Int("active", active).Int("tabh", pages->DisplayRect().Top);
        return;
    }
    if (As<TToolBar>(control)) {
        props.Str("k", "toolbar");
        return;
    }
    if (const auto* button = As<TToolButton>(control)) {
        const TToolButtonStyle style = button->Style();
        // Separators and dividers carry no caption and no image.
        if (style == tbsSeparator || style == tbsDivider) {
            props.Str("k", "separator").Bool("divider", style == tbsDivider);
            return;
        }
        // The image comes from the parent tool bar's list, so a button under any other parent has
        // none.
        const auto* bar = dynamic_cast<const TToolBar*>(button->Parent());
        props.Str("k", "toolbutton")
            .Str("caption", ShownUtf8(StripHotkey(button->Caption().empty() ? button->Hint() : button->Caption()), button->Font()))
            .OptStr("img", ImageOf(*this, bar ? bar->Images() : nullptr, button->ImageIndex()))
            .Bool("down", button->Down());
        return;
    }
    if (const auto* status = As<TStatusBar>(control)) {
        JsonWriter panels;
        panels.BeginArray();
        // A simple bar sends a single panel made of SimpleText, width -1 and left alignment.
        const int count = status->SimplePanel() ? 1 : status->Panels()->Count();
        for (int i = 0; i < count; ++i) {
            const TStatusPanel* panel = status->SimplePanel() ? nullptr : status->Panels()->Items(i);
            panels.BeginArray()
                .String(ShownUtf8(panel ? panel->Text() : status->SimpleText(), status->Font()))
                .Int(!panel || i == count - 1 ? -1 : panel->Width())
                .String(AlignName(panel ? panel->Alignment() : taLeftJustify))
                .EndArray();
        }
        panels.EndArray();
        props.Str("k", "status").Raw("panels", panels.Take());
        return;
    }
    if (const auto* label = As<TCustomLabel>(control)) {
        props.Str("k", "label")
            .Str("caption", ShownUtf8(label->ShowAccelChar() ? StripHotkey(label->Caption()) : label->Caption(), label->Font()))
            .Str("align", AlignName(label->Alignment()))
            .Str("layout", label->Layout() == tlBottom ? "bottom" : label->Layout() == tlCenter ? "center" : "top")
            .Bool("wrap", label->WordWrap())
            .Bool("transparent", label->Transparent());
        return;
    }
    if (const auto* group = As<TCustomGroupBox>(control)) {
        props.Str("k", "group").Str("caption", ShownUtf8(StripHotkey(group->Caption()), group->Font()));
        return;
    }
    if (As<TBevel>(control)) {
        props.Str("k", "bevel");
        return;
    }
    if (const auto* panel = As<TCustomPanel>(control)) {
        // A panel's caption keeps its hotkey marker, unlike those of buttons and group boxes. Any
        // outer bevel other than none or lowered is sent as raised.
        props.Str("k", "panel")
            .Str("caption", ShownUtf8(panel->Caption(), panel->Font()))
            .Str("bevel", panel->BevelOuter() == bvNone ? "none" : panel->BevelOuter() == bvLowered ? "lowered" : "raised");
        return;
    }
    // A control that matches no family above is sent as a plain box.
    props.Str("k", "box");
}

}  // namespace platform::web
