/*
 * TControl carries a visual control's geometry, its parent link, its visible, enabled, colour,
 * font and hint state, and its pop-up menu. It also turns raw window messages into mouse and click
 * events. State changes go through virtual hooks such as Resize, VisibleChanged and FontChanged,
 * which by default repaint through the current UI backend. The parent decides layout, so any
 * change to an aligned control's bounds, alignment or visibility asks the parent to Realign. The
 * font and ShowHint can follow the parent through the parentFont_ and parentShowHint_ flags.
 * Message handling re-checks the alive token between handlers that may free the control.
 */
#include "platform/vcl/Control.h"

#include "platform/core/Exceptions.h"
#include "platform/vcl/Font.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/PropertyBuilder.h"
#include "platform/vcl/UiBackend.h"
#include "platform/vcl/WinControl.h"

#include <algorithm>

namespace platform {

QVR_PUBLISHED(TControl, p) {
    p.Property("Left", &TControl::Left, &TControl::SetLeft);
    p.Property("Top", &TControl::Top, &TControl::SetTop);
    p.Property("Width", &TControl::Width, &TControl::SetWidth);
    p.Property("Height", &TControl::Height, &TControl::SetHeight);
    p.Property("Align", AlignType(), &TControl::Align, &TControl::SetAlign);
    p.Property("Anchors", AnchorsType(), &TControl::Anchors, &TControl::SetAnchors);
    p.Property("Visible", &TControl::Visible, &TControl::SetVisible);
    p.Property("Enabled", &TControl::Enabled, &TControl::SetEnabled);
    p.Property("Color", ColorType(), &TControl::Color, &TControl::SetColor);
    p.Object("Font", &TControl::Font, &TControl::SetFont);
    p.Property("ParentFont", &TControl::ParentFont, &TControl::SetParentFont);
    p.Property("Hint", &TControl::Hint, &TControl::SetHint);
    p.Property("ShowHint", &TControl::ShowHint, &TControl::SetShowHint);
    p.Property("ParentShowHint", &TControl::ParentShowHint, &TControl::SetParentShowHint);
    p.Property("Cursor", CursorType(), &TControl::Cursor, &TControl::SetCursor);
    p.Object("PopupMenu", &TControl::PopupMenu, &TControl::SetPopupMenu);
    p.Event("OnClick", &TControl::OnClick);
    p.Event("OnDblClick", &TControl::OnDblClick);
    p.Event("OnMouseDown", &TControl::OnMouseDown);
    p.Event("OnMouseUp", &TControl::OnMouseUp);
    p.Event("OnMouseMove", &TControl::OnMouseMove);
    p.Property("DragMode", DragModeType(), &TControl::DragMode, &TControl::SetDragMode);
    p.Event("OnResize", &TControl::OnResize);
    p.Event("OnDragOver", &TControl::OnDragOver);
    p.Event("OnDragDrop", &TControl::OnDragDrop);
}

TControl::TControl(TComponent* owner) : TComponent(owner), font_(std::make_unique<TFont>()) {
    // Any outside edit to the font turns ParentFont off. Copying from the parent is excluded by
    // the adoptingFont_ flag.
    font_->OnChange = [this](TObject*) {
        if (!adoptingFont_) parentFont_ = false;
        FontChanged();
    };
}

TControl::~TControl() {
    // This leaves the parent so that the parent no longer lists a destroyed control.
    if (parent_) parent_->RemoveControl(this);
}

bool TControl::DragOver(TObject* source, int32_t x, int32_t y, TDragState state) {
    // Without a handler a drop is refused. With a handler, acceptance starts as true.
    if (!OnDragOver) return false;
    bool accept = true;
    OnDragOver(this, source, x, y, state, accept);
    return accept;
}

void TControl::DragDrop(TObject* source, int32_t x, int32_t y) {
    OnDragDrop(this, source, x, y);
}

void TControl::EndDrag() {
    // Clearing the click state means the button release that ends a drag does not count as a
    // click.
    clicked_ = false;
    leftButtonDown_ = false;
}

void TControl::SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) {
    // Negative sizes become 0. For example, SetBounds(0, 0, -5, 10) gives a width of 0.
    width = std::max(width, 0);
    height = std::max(height, 0);
    // Unchanged bounds neither repaint nor fire Resize.
    if (left == left_ && top == top_ && width == width_ && height == height_) return;
    const bool resized = width != width_ || height != height_;
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    // An aligned control's place is its parent's decision.
    if (parent_ && align_ != alNone) parent_->Realign();
    Invalidate();
    // Only a change of size fires Resize; a pure move does not.
    if (resized) Resize();
}

TRect TControl::ClientRect() const {
    return {0, 0, width_, height_};
}

TPoint TControl::ClientToScreen(TPoint point) const {
    // The walk adds each level's left, top and client offset. For example, point (2,3) in a
    // control at (10,5), inside a parent at (100,50), with zero offsets, becomes (112,58).
    for (const TControl* control = this; control; control = control->parent_) {
        const TPoint offset = control->ClientOffset();
        point.X += control->left_ + offset.X;
        point.Y += control->top_ + offset.Y;
    }
    return point;
}

// The base has no border, so its client area starts at its own origin.
TPoint TControl::ClientOffset() const {
    return {};
}

void TControl::SetAlign(TAlign align) {
    if (align == align_) return;
    align_ = align;
    if (parent_) parent_->Realign();
}

void TControl::SetParent(TWinControl* parent) {
    if (parent == parent_) return;
    // This rejects a parent chain that contains this control. The throw comes before detaching, so
    // the old parent is kept.
    for (const TControl* ancestor = parent; ancestor; ancestor = ancestor->parent_)
        if (ancestor == this) throw EInvalidOperation("A control cannot have itself or its child as parent");
    // The control leaves its old parent before joining the new one; a null parent only detaches
    // it.
    if (parent_) parent_->RemoveControl(this);
    if (parent) parent->InsertControl(this);
}

void TControl::SetVisible(bool visible) {
    if (visible == visible_) return;
    visible_ = visible;
    VisibleChanged();
}

bool TControl::Showing() const {
    // Every ancestor must be visible, and a parent form must exist.
    for (const TControl* control = this; control; control = control->parent_)
        if (!control->visible_) return false;
    const TCustomForm* form = GetParentForm(this);
    return form != nullptr;
}

void TControl::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    EnabledChanged();
}

void TControl::SetColor(TColor color) {
    if (color == color_) return;
    color_ = color;
    Invalidate();
}

void TControl::SetFont(TFont* font) {
    if (font) font_->Assign(*font);
}

void TControl::SetParentFont(bool parentFont) {
    // Turning the flag on copies the parent's font at once. Turning it off keeps the current font.
    parentFont_ = parentFont;
    if (parentFont_) AdoptParentFont();
}

void TControl::SetText(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    TextChanged();
    Invalidate();
}

void TControl::SetShowHint(bool showHint) {
    // An explicit ShowHint always stops following the parent, even when the value is unchanged.
    parentShowHint_ = false;
    if (showHint == showHint_) return;
    showHint_ = showHint;
    ShowHintChanged();
}

void TControl::SetParentShowHint(bool parentShowHint) {
    parentShowHint_ = parentShowHint;
    if (parentShowHint_) AdoptParentShowHint();
}

void TControl::SetPopupMenu(TPopupMenu* menu) {
    popupMenu_ = menu;
    // Asking for free notification lets Notification clear popupMenu_ when the menu is destroyed.
    if (menu) menu->FreeNotification(this);
}

LRESULT TControl::Perform(uint32_t msg, WPARAM wParam, LPARAM lParam) {
    TMessage message{msg, wParam, lParam, 0};
    WndProc(message);
    return message.Result;
}

void TControl::WndProc(TMessage& message) {
    const TPoint point = LParamToPoint(message.LParam);
    const TShiftState shift = TShiftState::FromBits(message.WParam);
    const auto alive = Alive();
    switch (message.Msg) {
        case WM_LBUTTONDOWN:
            leftButtonDown_ = true;
            // The click is armed only for controls with csClickEvents.
            clicked_ = controlStyle_.Contains(csClickEvents);
            MouseDown(mbLeft, shift, point.X, point.Y);
            break;
        case WM_LBUTTONUP: {
            // The flag is copied and cleared before UserClick, because a handler may free the
            // control. A release outside the client area cancels the click.
            const bool clicked = clicked_;
            clicked_ = false;
            leftButtonDown_ = false;
            if (clicked && ClientRect().Contains(point)) UserClick();
            if (*alive) MouseUp(mbLeft, shift, point.X, point.Y);
            break;
        }
        case WM_LBUTTONDBLCLK:
            if (controlStyle_.Contains(csDoubleClicks)) DblClick();
            // A double click also arrives as a MouseDown with ssDouble, after DblClick.
            if (*alive) MouseDown(mbLeft, shift + TShiftState{ssDouble}, point.X, point.Y);
            break;
        case WM_RBUTTONDOWN:
            MouseDown(mbRight, shift, point.X, point.Y);
            break;
        case WM_RBUTTONUP:
            MouseUp(mbRight, shift, point.X, point.Y);
            // The menu pops up after MouseUp, and only if the control survived it.
            if (*alive) PopupAt(point);
            break;
        case WM_MOUSEMOVE:
            MouseMove(shift, point.X, point.Y);
            break;
        case WM_PAINT:
            // A paint message clears the flag that Invalidate set.
            needsPaint_ = false;
            break;
        default:
            break;
    }
}

void TControl::Invalidate() {
    needsPaint_ = true;
    CurrentBackend().Invalidate(*this);
}

void TControl::Update() {
    CurrentBackend().Update(*this);
}

void TControl::Repaint() {
    Invalidate();
    Update();
}

void TControl::Click() {
    OnClick(this);
}

void TControl::DblClick() {
    OnDblClick(this);
}

void TControl::MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
    OnMouseDown(this, button, shift, x, y);
}

void TControl::MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
    OnMouseUp(this, button, shift, x, y);
}

void TControl::MouseMove(TShiftState shift, int32_t x, int32_t y) {
    OnMouseMove(this, shift, x, y);
}

void TControl::Resize() {
    OnResize(this);
}

void TControl::VisibleChanged() {
    // Hiding or showing an aligned control changes its siblings' layout.
    if (parent_ && align_ != alNone) parent_->Realign();
    Invalidate();
}

void TControl::EnabledChanged() {
    Invalidate();
}

void TControl::FontChanged() {
    Invalidate();
}

void TControl::ShowHintChanged() {}

void TControl::Notification(TComponent* component, TOperation operation) {
    TComponent::Notification(component, operation);
    if (operation == opRemove && component == popupMenu_) popupMenu_ = nullptr;
}

void TControl::AdoptParentFont() {
    if (!parentFont_ || !parent_) return;
    // The flag keeps the font's OnChange from switching ParentFont off during the copy.
    adoptingFont_ = true;
    font_->Assign(*parent_->Font());
    adoptingFont_ = false;
}

void TControl::AdoptParentShowHint() {
    // An equal value returns early without firing ShowHintChanged.
    if (!parentShowHint_ || !parent_ || showHint_ == parent_->showHint_) return;
    showHint_ = parent_->showHint_;
    ShowHintChanged();
}

void TControl::PopupAt(TPoint point) {
    // The nearest pop-up menu up the parent chain, as a right click bubbles up to it.
    for (TControl* control = this; control; control = control->parent_)
        if (control->popupMenu_) {
            // The pop-up component is the clicked control, not the ancestor that owns the menu,
            // and the point is converted from the clicked control's coordinates.
            control->popupMenu_->SetPopupComponent(this);
            control->popupMenu_->Popup(ClientToScreen(point));
            return;
        }
}

}  // namespace platform
