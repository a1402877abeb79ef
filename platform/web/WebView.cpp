/*
 * Builds the browser's picture of the model. Update first drops freed forms and hints, then hands
 * each shown form (with its controls, depth first) and each active hint to a ViewDiff as property
 * sets. It then writes one JSON update holding the diff, the form order, the focus and any images
 * new since the last update. IdOf gives each object an integer id kept in two maps (address to id,
 * and id to object with its alive flag), so Find resolves an id only while its object lives.
 * FormShown, FormHidden and HintChanged maintain what gets reported, and Reset makes the next
 * update carry everything again.
 */
#include "platform/web/WebView.h"

#include "platform/core/Exceptions.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Bitmap.h"
#include "platform/vcl/Canvas.h"
#include "platform/vcl/Colors.h"
#include "platform/vcl/Font.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/HintWindow.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/Screen.h"
#include "platform/vcl/ScreenText.h"
#include "platform/vcl/ShortCuts.h"
#include "platform/vcl/WinControl.h"
#include "platform/web/CanvasJson.h"
#include "platform/web/WebLook.h"

#include <algorithm>
#include <functional>

namespace platform::web {
namespace {

// Gives the name sent as a form's "border"; any style not listed here reads as "sizeable".
const char* BorderName(TFormBorderStyle style) {
    switch (style) {
        case bsNone:
            return "none";
        case bsSingle:
            return "single";
        case bsDialog:
            return "dialog";
        case bsToolWindow:
            return "tool";
        case bsSizeToolWin:
            return "sizetool";
        default:
            return "sizeable";
    }
}

}  // namespace

WebView::WebView() = default;
WebView::~WebView() = default;

// Looks the address up in ids_; an entry whose alive flag still holds keeps its id. If the flag
// went false, a new object now lives at that address, so the old entry leaves both maps (Find then
// fails for the old id) and nextId_ hands out a fresh one. Ids only grow and are never reused.
int WebView::IdOf(const TComponent& component) {
    const auto found = ids_.find(&component);
    if (found != ids_.end()) {
        const Entry& entry = entries_.at(found->second);
        // An object freed and another made at its address: a new id.
        if (*entry.alive) return found->second;
        entries_.erase(found->second);
        ids_.erase(found);
    }
    const int id = nextId_++;
    ids_[&component] = id;
    // The pointer is stored non-const so Find can hand it out; the alive flag shared with the
    // component tells later calls whether it still points at that object.
    entries_[id] = Entry{const_cast<TComponent*>(&component), component.Alive()};
    return id;
}

// Unknown ids and ids of freed objects both give nullptr; a freed object's entry stays until IdOf
// sees its address again.
TComponent* WebView::Find(int id) const {
    const auto found = entries_.find(id);
    if (found == entries_.end() || !*found->second.alive) return nullptr;
    return found->second.component;
}

std::vector<TCustomForm*> WebView::Forms() const {
    std::vector<TCustomForm*> forms;
    for (const ShownForm& shown : forms_)
        if (*shown.alive) forms.push_back(shown.form);
    return forms;
}

// A form shown again moves to the top: its old place is removed first, so forms_ holds each form
// once, bottom to top in showing order.
void WebView::FormShown(TCustomForm& form, bool modal) {
    std::erase_if(forms_, [&form](const ShownForm& shown) { return shown.form == &form; });
    forms_.push_back(ShownForm{&form, form.Alive(), modal});
}

void WebView::FormHidden(TCustomForm& form) {
    std::erase_if(forms_, [&form](const ShownForm& shown) { return shown.form == &form; });
}

// Only active hints are kept, with their alive flags, so Update can skip one freed in the
// meantime.
void WebView::HintChanged(THintWindow& hint) {
    if (hint.Active())
        hints_[&hint] = hint.Alive();
    else
        hints_.erase(&hint);
}

// With the image set cleared, ImageKey queues every image again for the fresh browser; clearing
// lastFocus_ makes the next update count the focus as changed.
void WebView::Reset() {
    diff_.Reset();
    images_.clear();
    newImages_.clear();
    lastFocus_.clear();
}

// The key joins the size and a hash of the base64 pixels, e.g. "16x16-<hash>"; a key seen before
// is not queued again, and a new one is queued as [width, height, pixels].
std::string WebView::ImageKey(const TBitmap& bitmap) {
    const std::string pixels = RgbaBase64(bitmap);
    const std::string key = std::to_string(bitmap.Width()) + "x" + std::to_string(bitmap.Height()) + "-" +
                            std::to_string(std::hash<std::string>{}(pixels));
    if (images_.insert(key).second) {
        JsonWriter image;
        image.BeginArray().Int(bitmap.Width()).Int(bitmap.Height()).String(pixels).EndArray();
        newImages_.emplace_back(key, image.Take());
    }
    return key;
}

std::string WebView::Update() {
    // Forms freed without FormHidden are dropped first, so the "forms" array below names only live
    // forms.
    std::erase_if(forms_, [](const ShownForm& shown) { return !*shown.alive; });
    // z counts only the forms actually reported, so z runs 0, 1, 2 from the bottom form up.
    int z = 0;
    // Painting handlers run here and may hide or free forms: each form is taken while it lives.
    for (const ShownForm& shown : std::vector<ShownForm>(forms_))
        if (*shown.alive) ReportForm(*shown.form, shown.modal, z++);
    // A hint freed or deactivated without a HintChanged call is dropped here instead of reported.
    for (auto it = hints_.begin(); it != hints_.end();) {
        if (!*it->second || !it->first->Active()) {
            it = hints_.erase(it);
            continue;
        }
        const THintWindow& hint = *it->first;
        NodeProps props;
        props.Str("k", "hint")
            .Int("x", hint.Left())
            .Int("y", hint.Top())
            .Int("w", hint.Width())
            .Int("h", hint.Height())
            .Str("text", ShownUtf8(hint.Caption(), hint.Font()))
            .Str("font", CssFont(*hint.Font()))
            .OptStr("bg", CssColor(hint.Color()));
        diff_.Report(IdOf(hint), props);
        ++it;
    }

    JsonWriter out;
    out.BeginObject().Key("t").String("u");
    // Finish writes what changed since the last update and tells whether anything did; focus and
    // new images below may still make the update worth sending.
    bool any = diff_.Finish(out);
    out.Key("forms").BeginArray();
    for (const ShownForm& shown : forms_)
        if (*shown.alive) out.Int(IdOf(*shown.form));
    out.EndArray();
    const TCustomForm* active = Screen().ActiveForm();
    const TWinControl* focused = active ? active->ActiveControl() : nullptr;
    // The focused control's id, else the active form's, else 0 when no form is active; it is
    // written every time but counts as a change only when it differs from the last.
    const std::string focus = std::to_string(focused ? IdOf(*focused) : active ? IdOf(*active) : 0);
    out.Key("focus").Raw(focus);
    if (focus != lastFocus_) {
        lastFocus_ = focus;
        any = true;
    }
    if (!newImages_.empty()) {
        out.Key("img").BeginObject();
        for (const auto& [key, image] : newImages_) out.Key(key).Raw(image);
        out.EndObject();
        newImages_.clear();
        any = true;
    }
    out.EndObject();
    // An empty string means there is nothing to send; the "forms" array alone never makes an
    // update.
    return any ? out.Take() : std::string();
}

// Reports the form's properties, its menu bar as nested JSON or null, and then its controls with
// the form's id as their parent; x and y are the form's position, w and h its client size.
void WebView::ReportForm(TCustomForm& form, bool modal, int z) {
    const int id = IdOf(form);
    NodeProps props;
    props.Str("k", "form")
        .Int("z", z)
        .Str("name", form.Name())
        .Str("caption", ShownUtf8(form.Caption(), form.Font()))
        .Int("x", form.Left())
        .Int("y", form.Top())
        .Int("w", form.ClientWidth())
        .Int("h", form.ClientHeight())
        .Str("border", BorderName(form.BorderStyle()))
        .Bool("modal", modal)
        .Bool("active", Screen().ActiveForm() == &form)
        .Str("font", CssFont(*form.Font()))
        .OptStr("bg", CssColor(form.Color()));
    if (TMainMenu* menu = form.Menu())
        props.Raw("menu", MenuJson(*menu->Items(), MenuCaptionFont(*menu), menu->OwnerDraw()));
    else
        props.Raw("menu", "null");
    diff_.Report(id, props);
    ReportChildren(form, id);
}

// Only windowed controls have children. The parent's alive flag is checked before each child
// because a child's painting may free the parent, and the index i also serves as the child's z.
void WebView::ReportChildren(TControl& parent, int parentId) {
    auto* windowed = dynamic_cast<TWinControl*>(&parent);
    if (!windowed) return;
    const auto alive = parent.Alive();
    for (int i = 0; *alive && i < windowed->ControlCount(); ++i) ReportControl(*windowed->Controls(i), parentId, i);
}

// Writes the properties every control has. ControlContent then adds the kind-specific ones and may
// run the control's own painting, so the alive flag is taken first. A control freed by that
// painting is neither reported nor walked, and children of a hidden control are not reported.
void WebView::ReportControl(TControl& control, int parentId, int z) {
    const int id = IdOf(control);
    const auto alive = control.Alive();
    NodeProps props;
    props.Int("p", parentId)
        .Int("z", z)
        .Int("x", control.Left())
        .Int("y", control.Top())
        .Int("w", control.Width())
        .Int("h", control.Height())
        .Bool("vis", control.Visible())
        .Bool("en", control.Enabled())
        .Str("font", CssFont(*control.Font()))
        .OptStr("fg", CssColor(control.Font()->Color()))
        .OptStr("bg", CssColor(control.Color()))
        .Str("name", control.Name());
    if (control.ShowHint() && !control.Hint().empty()) {
        const std::string& hint = control.Hint();
        // Only the text before the first '|' is sent, e.g. "Save|Saves the file" shows "Save"; a
        // hint without '|' is sent whole.
        props.Str("hint", ShownUtf8(hint.substr(0, hint.find('|')), control.Font()));
    }
    // The flag is present only when a handler is set, and it is never sent as false.
    if (control.OnMouseMove) props.Bool("moves", true);
    ControlContent(control, props);
    // A control that paints itself may have been freed by its own painting handler.
    if (!*alive) return;
    diff_.Report(id, props);
    if (control.Visible()) ReportChildren(control, id);
}

std::string WebView::PopupJson(TPopupMenu& menu) {
    return MenuJson(*menu.Items(), MenuCaptionFont(menu), menu.OwnerDraw());
}

// Writes root's visible items as an array of objects with id, caption and enabled state. The line,
// checked and shortcut keys are added only when set, and submenus recurse with the same font. A
// hidden item's submenu is left out with it.
std::string WebView::MenuJson(TMenuItem& root, const TFont* font, bool ownerDraw) {
    JsonWriter out;
    out.BeginArray();
    for (int i = 0; i < root.Count(); ++i) {
        TMenuItem& item = *root.Items(i);
        if (!item.Visible()) continue;
        out.BeginObject()
            .Key("id")
            .Int(IdOf(item))
            .Key("c")
            .String(ShownUtf8(item.Caption(), font))
            .Key("en")
            .Bool(item.Enabled());
        if (item.IsLine()) out.Key("line").Bool(true);
        if (item.Checked()) out.Key("chk").Bool(true);
        if (item.ShortCut() != 0) out.Key("sc").String(ShortCutToText(item.ShortCut()));
        if (item.DrawsItself()) {
            // The item's own painting, as the menu shows it unselected.
            const TFont standard;
            const TFont& drawFont = font ? *font : standard;
            // The picture size is estimated from the font: |height| + 8 high, and caption length
            // times half the height rounded up, plus 40, wide. For example, height -12 with a
            // 5-char caption gives 20 high and 5*6+40 = 70 wide.
            const int32_t height = std::abs(drawFont.Height()) + 8;
            const int32_t width = static_cast<int32_t>(item.Caption().size()) *
                                      ((std::abs(drawFont.Height()) + 1) / 2) +
                                  40;
            TCanvas canvas;
            canvas.StartPicture(drawFont, clMenu);
            try {
                item.OnDrawItem(&item, &canvas, TRect{0, 0, width, height}, false);
                // These keys are written only after the handler returns, so a handler that throws
                // leaves none of them behind.
                out.Key("ow").Int(width).Key("oh").Int(height).Key("ops").Raw(CanvasJson(canvas.Operations(), *this));
            } catch (const std::exception&) {
                // A faulty drawing handler leaves the caption to show.
            }
        }
        if (item.Count() > 0) out.Key("sub").Raw(MenuJson(item, font, ownerDraw));
        out.EndObject();
    }
    out.EndArray();
    return out.Take();
}

}  // namespace platform::web
