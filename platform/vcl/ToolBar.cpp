/*
 * Lays out tool bar buttons and handles their clicks. A TToolButton joining a TToolBar through
 * SetParent asks the bar to place it to the right of the other buttons. The bar's size setters
 * then resize every button by the same width rule, ButtonWidthOf. The bar finds its buttons by
 * scanning its controls for TToolButton children, so a button index is a position among those
 * children only. UserClick reads arrowPressed_, which the preceding MouseDown sets. Both classes
 * clear their image list or menu pointer when told that component is being removed.
 */
#include "platform/vcl/ToolBar.h"

#include "platform/vcl/ImageList.h"
#include "platform/vcl/ListIndex.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/PropertyBuilder.h"

#include <algorithm>

namespace platform {
namespace {

// Extra width of a drop-down button and the size of its arrow zone at the right edge. With
// ButtonWidth 23, a drop-down button is 35 wide, and presses at x 23 to 34 hit the arrow.
constexpr int32_t kArrowWidth = 12;
// Width a button takes when it becomes a separator or divider. Later bar resizes keep that width,
// because ButtonWidthOf returns a separator's current width.
constexpr int32_t kSeparatorWidth = 8;

bool IsSeparator(TToolButtonStyle style) {
    return style == tbsSeparator || style == tbsDivider;
}

// A drop-down button carries its arrow beside the bar's button width.
int32_t ButtonWidthOf(const TToolButton& button, int32_t barButtonWidth) {
    if (IsSeparator(button.Style())) return button.Width();
    return barButtonWidth + (button.Style() == tbsDropDown ? kArrowWidth : 0);
}

}  // namespace

// Built once, on the first call; the names are listed in the same order as the values of
// TToolButtonStyle.
const TypeInfo& ToolButtonStyleType() {
    static const TypeInfo type = EnumerationType(
        "TToolButtonStyle", {"tbsButton", "tbsCheck", "tbsDropDown", "tbsSeparator", "tbsDivider"});
    return type;
}

const TypeInfo& EdgeBordersType() {
    static const TypeInfo edge = EnumerationType("TEdgeBorder", {"ebLeft", "ebTop", "ebRight", "ebBottom"});
    static const TypeInfo type = SetType("TEdgeBorders", edge);
    return type;
}

QVR_PUBLISHED(TToolBar, p) {
    p.Property("AutoSize", &TToolBar::AutoSize, &TToolBar::SetAutoSize);
    p.Property("BorderWidth", &TToolBar::BorderWidth, &TToolBar::SetBorderWidth);
    p.Property("ButtonHeight", &TToolBar::ButtonHeight, &TToolBar::SetButtonHeight);
    p.Property("ButtonWidth", &TToolBar::ButtonWidth, &TToolBar::SetButtonWidth);
    p.Property("EdgeBorders", EdgeBordersType(), &TToolBar::EdgeBorders, &TToolBar::SetEdgeBorders);
    p.Property("Flat", &TToolBar::Flat, &TToolBar::SetFlat);
    p.Object("Images", &TToolBar::Images, &TToolBar::SetImages);
    p.Property("Wrapable", &TToolBar::Wrapable, &TToolBar::SetWrapable);
}

TToolBar::TToolBar(TComponent* owner) : TWinControl(owner) {
    SetBounds(0, 0, 150, 29);
    SetAlign(alTop);
}

int TToolBar::ButtonCount() const {
    int count = 0;
    for (int i = 0; i < ControlCount(); ++i)
        if (dynamic_cast<TToolButton*>(Controls(i))) ++count;
    return count;
}

// Checks the index against ButtonCount, then walks all controls and counts down on each button
// only. So index 1 is the second TToolButton child, even when other controls lie between the
// buttons.
TToolButton* TToolBar::Buttons(int index) const {
    CheckListIndex(index, ButtonCount());
    for (int i = 0; i < ControlCount(); ++i)
        if (auto* button = dynamic_cast<TToolButton*>(Controls(i)); button && index-- == 0) return button;
    return nullptr;
}

// Registers for a free notification, so that Notification can clear images_ when the list goes
// away.
void TToolBar::SetImages(TCustomImageList* images) {
    images_ = images;
    if (images) images->FreeNotification(this);
}

// Resizes every button at once; SizeButtons keeps each button's left and top and changes only
// width and height.
void TToolBar::SetButtonWidth(int32_t width) {
    buttonWidth_ = width;
    SizeButtons();
}

void TToolBar::SetButtonHeight(int32_t height) {
    buttonHeight_ = height;
    SizeButtons();
}

void TToolBar::Notification(TComponent* component, TOperation operation) {
    TWinControl::Notification(component, operation);
    if (operation == opRemove && component == images_) images_ = nullptr;
}

// Left becomes the largest right edge among the other buttons. With buttons at 0 to 23 and 23 to
// 46, a new one starts at 46. The button itself is skipped, since it already counts as one of the
// bar's buttons.
void TToolBar::PlaceButton(TToolButton& button) {
    int32_t left = 0;
    for (int i = 0; i < ButtonCount(); ++i)
        if (TToolButton* other = Buttons(i); other != &button)
            left = std::max(left, other->Left() + other->Width());
    // Top is always 0, so buttons form one row at the bar's button height.
    button.SetBounds(left, 0, ButtonWidthOf(button, buttonWidth_), buttonHeight_);
}

void TToolBar::SizeButtons() {
    for (int i = 0; i < ButtonCount(); ++i) {
        TToolButton* button = Buttons(i);
        button->SetBounds(button->Left(), button->Top(), ButtonWidthOf(*button, buttonWidth_), buttonHeight_);
    }
}

QVR_PUBLISHED(TToolButton, p) {
    p.Property("AllowAllUp", &TToolButton::AllowAllUp, &TToolButton::SetAllowAllUp);
    p.Property("Caption", CaptionType(), &TToolButton::Caption, &TToolButton::SetCaption);
    p.Property("Down", &TToolButton::Down, &TToolButton::SetDown);
    p.Object("DropdownMenu", &TToolButton::DropdownMenu, &TToolButton::SetDropdownMenu);
    p.Property("Grouped", &TToolButton::Grouped, &TToolButton::SetGrouped);
    p.Property("ImageIndex", ImageIndexType(), &TToolButton::ImageIndex, &TToolButton::SetImageIndex);
    p.Property("Style", ToolButtonStyleType(), &TToolButton::Style, &TToolButton::SetStyle);
}

TToolButton::TToolButton(TComponent* owner) : TGraphicControl(owner) {
    SetBounds(0, 0, 23, 22);
}

// ToolBar() reads Parent(), so the base call must run first. A parent that is not a TToolBar
// leaves the bounds untouched.
void TToolButton::SetParent(TWinControl* parent) {
    TGraphicControl::SetParent(parent);
    if (TToolBar* bar = ToolBar()) bar->PlaceButton(*this);
}

// An unchanged style returns early and never resizes. Leaving a separator style restores the
// button width only while the button sits on a tool bar.
void TToolButton::SetStyle(TToolButtonStyle style) {
    if (style == style_) return;
    style_ = style;
    if (IsSeparator(style))
        SetWidth(kSeparatorWidth);
    else if (TToolBar* bar = ToolBar())
        SetWidth(ButtonWidthOf(*this, bar->ButtonWidth()));
}

void TToolButton::SetDropdownMenu(TPopupMenu* menu) {
    dropdownMenu_ = menu;
    if (menu) menu->FreeNotification(this);
}

// ReleaseGroup writes the neighbours' down_ directly, so no nested SetDown runs and no group is
// released twice.
void TToolButton::SetDown(bool down) {
    if (down == down_) return;
    down_ = down;
    if (down_ && grouped_) ReleaseGroup();
    Invalidate();
}

int TToolButton::Index() const {
    const TToolBar* bar = ToolBar();
    if (!bar) return -1;
    for (int i = 0; i < bar->ButtonCount(); ++i)
        if (bar->Buttons(i) == this) return i;
    return -1;
}

// Makes this button the menu's popup component, then pops the menu at the button's bottom-left
// corner in screen coordinates.
bool TToolButton::CheckMenuDropdown() {
    if (!dropdownMenu_) return false;
    dropdownMenu_->SetPopupComponent(this);
    dropdownMenu_->Popup(ClientToScreen({0, Height()}));
    return true;
}

void TToolButton::MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
    // Any press that is not a left press on a drop-down's arrow zone clears the flag, so UserClick
    // sees only the latest press.
    arrowPressed_ = button == mbLeft && style_ == tbsDropDown && x >= Width() - kArrowWidth;
    TGraphicControl::MouseDown(button, shift, x, y);
}

void TToolButton::UserClick() {
    if (IsSeparator(style_)) return;
    // The flag is consumed here, so an arrow press opens the menu once and skips both the toggle
    // and OnClick.
    if (arrowPressed_) {
        arrowPressed_ = false;
        CheckMenuDropdown();
        return;
    }
    // For a button that is up, the new state is down. For one that is down, the new state is up
    // unless it is grouped without AllowAllUp. For example, grouped, not AllowAllUp and down gives
    // !true || (true && true) = true, so it stays down.
    if (style_ == tbsCheck) SetDown(!down_ || (grouped_ && !allowAllUp_));
    Click();
}

void TToolButton::Notification(TComponent* component, TOperation operation) {
    TGraphicControl::Notification(component, operation);
    if (operation == opRemove && component == dropdownMenu_) dropdownMenu_ = nullptr;
}

TToolBar* TToolButton::ToolBar() const {
    return dynamic_cast<TToolBar*>(Parent());
}

void TToolButton::ReleaseGroup() {
    const TToolBar* bar = ToolBar();
    if (!bar) return;
    // A group is the run of grouped check buttons around this one.
    const int index = Index();
    // Walks left, then right, stopping at the first button that is not a grouped check button. For
    // example, with A a plain button and B, C, D grouped check buttons, pressing C clears B and D
    // but never reaches past A.
    for (int step : {-1, 1})
        for (int i = index + step; i >= 0 && i < bar->ButtonCount(); i += step) {
            TToolButton* other = bar->Buttons(i);
            if (!other->grouped_ || other->style_ != tbsCheck) break;
            other->down_ = false;
            other->Invalidate();
        }
}

}  // namespace platform
