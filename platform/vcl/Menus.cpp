/*
 * Implements menus as a tree of items joined by parent pointers. Only a menu's root item points
 * back to its menu, and GetParentMenu climbs to that root. An item frees its children when it is
 * freed, and each child's destructor removes it from its parent. Shortcut keys are matched by a
 * depth-first walk over visible items; IsShortCut then clicks every item on the path down to the
 * match. Image lists and popup components are held through free notifications, so their pointers
 * clear when they are freed.
 */
#include "platform/vcl/Menus.h"

#include "platform/core/AnsiString.h"
#include "platform/vcl/ImageList.h"
#include "platform/vcl/ListIndex.h"
#include "platform/vcl/PropertyBuilder.h"
#include "platform/vcl/UiBackend.h"

#include <algorithm>

namespace platform {
namespace {

constexpr char kHotkeyPrefix = '&';

// Depth first in item order: an item's own shortcut is checked before its children, a hidden item
// hides its whole subtree, and the first match wins.
TMenuItem* FindVisibleShortCut(const TMenuItem& parent, TShortCut shortCut) {
    for (int i = 0; i < parent.Count(); ++i) {
        TMenuItem* item = parent.Items(i);
        if (!item->Visible()) continue;
        if (item->ShortCut() == shortCut) return item;
        if (TMenuItem* found = FindVisibleShortCut(*item, shortCut)) return found;
    }
    return nullptr;
}

}  // namespace

std::string StripHotkey(std::string_view caption) {
    std::string text;
    // Walks whole characters, so only a one-byte '&' counts as a prefix. The prefix is dropped and
    // the next character kept: "&&" gives "&", and a trailing "&" vanishes.
    for (size_t i = 0; i < caption.size();) {
        const size_t length = CharLengthAt(caption, i);
        if (length == 1 && caption[i] == kHotkeyPrefix) {
            ++i;
            if (i < caption.size()) text += caption[i++];
            continue;
        }
        text.append(caption.substr(i, length));
        i += length;
    }
    return text;
}

QVR_PUBLISHED(TMenuItem, p) {
    p.Property("Caption", CaptionType(), &TMenuItem::Caption, &TMenuItem::SetCaption);
    p.Property("Checked", &TMenuItem::Checked, &TMenuItem::SetChecked);
    p.Property("Enabled", &TMenuItem::Enabled, &TMenuItem::SetEnabled);
    p.Property("GroupIndex", &TMenuItem::GroupIndex, &TMenuItem::SetGroupIndex);
    p.Property("Hint", &TMenuItem::Hint, &TMenuItem::SetHint);
    p.Property("ImageIndex", ImageIndexType(), &TMenuItem::ImageIndex, &TMenuItem::SetImageIndex);
    p.Property("RadioItem", &TMenuItem::RadioItem, &TMenuItem::SetRadioItem);
    p.Property("ShortCut", ShortCutType(), &TMenuItem::ShortCut, &TMenuItem::SetShortCut);
    p.Property("Visible", &TMenuItem::Visible, &TMenuItem::SetVisible);
    p.Event("OnClick", &TMenuItem::OnClick);
    p.Event("OnDrawItem", &TMenuItem::OnDrawItem);
}

TMenuItem::TMenuItem(TComponent* owner) : TComponent(owner) {}

bool TMenuItem::DrawsItself() const {
    const TMenu* menu = GetParentMenu();
    return menu && menu->OwnerDraw() && OnDrawItem;
}

TMenuItem::~TMenuItem() {
    while (!items_.empty()) Free(items_.back());
    if (parent_) parent_->Remove(this);
}

void TMenuItem::SetChecked(bool checked) {
    checked_ = checked;
    // Only checking a radio item that has a parent touches its siblings. They are cleared directly
    // rather than through SetChecked, so nothing cascades: with three radio items in group 1,
    // checking the second clears the first and third.
    if (!checked || !radioItem_ || !parent_) return;
    for (TMenuItem* sibling : parent_->items_)
        if (sibling != this && sibling->radioItem_ && sibling->groupIndex_ == groupIndex_)
            sibling->checked_ = false;
}

TMenuItem* TMenuItem::Items(int index) const {
    CheckListIndex(index, Count());
    return items_[index];
}

int TMenuItem::MenuIndex() const {
    return parent_ ? parent_->IndexOf(this) : -1;
}

int TMenuItem::IndexOf(const TMenuItem* item) const {
    const auto found = std::find(items_.begin(), items_.end(), item);
    return found == items_.end() ? -1 : static_cast<int>(found - items_.begin());
}

void TMenuItem::Add(TMenuItem* item) {
    Insert(Count(), item);
}

void TMenuItem::Insert(int index, TMenuItem* item) {
    // A menu's root item counts as already placed; an index equal to Count appends.
    if (item->parent_ || item->menu_) throw EMenuError("Menu inserted twice");
    if (index < 0 || index > Count()) throw EMenuError("Menu index out of range");
    items_.insert(items_.begin() + index, item);
    item->parent_ = this;
}

void TMenuItem::Delete(int index) {
    TMenuItem* item = Items(index);
    items_.erase(items_.begin() + index);
    // The caller now owns the item.
    item->parent_ = nullptr;
}

void TMenuItem::Remove(TMenuItem* item) {
    const int index = IndexOf(item);
    if (index >= 0) Delete(index);
}

void TMenuItem::Clear() {
    while (!items_.empty()) Free(items_.back());
}

// Both sides are stripped, so "F&ile" finds "&File". Only direct children are searched.
TMenuItem* TMenuItem::Find(std::string_view caption) const {
    const std::string wanted = StripHotkey(caption);
    for (TMenuItem* item : items_)
        if (SameText(StripHotkey(item->caption_), wanted)) return item;
    return nullptr;
}

TMenu* TMenuItem::GetParentMenu() const {
    const TMenuItem* item = this;
    while (item->parent_) item = item->parent_;
    return item->menu_;
}

void TMenuItem::Click() {
    if (enabled_) OnClick(this);
}

QVR_PUBLISHED(TMenu, p) {
    p.Object("Images", &TMenu::Images, &TMenu::SetImages);
    p.Object("Items", &TMenu::Items, nullptr);
    p.Property("OwnerDraw", &TMenu::OwnerDraw, &TMenu::SetOwnerDraw);
}

// The root is marked with its menu, which is how GetParentMenu finds the menu and why Insert
// refuses the root.
TMenu::TMenu(TComponent* owner) : TComponent(owner), items_(new TMenuItem(this)) {
    items_->menu_ = this;
}

void TMenu::SetImages(TCustomImageList* images) {
    images_ = images;
    // Registers for free notification, so Notification clears images_ when the list is freed.
    if (images) images->FreeNotification(this);
}

bool TMenu::IsShortCut(uint16_t key, TShiftState shift) {
    const TShortCut shortCut = ShortCut(key, shift);
    TMenuItem* item = FindShortCut(shortCut);
    if (!item) return false;
    std::vector<TMenuItem*> path;
    // Builds the path from the top-level item down to the match, leaving out the root.
    for (TMenuItem* step = item; step && step != items_; step = step->Parent())
        path.insert(path.begin(), step);
    // Opening the submenus above the item runs their OnClick, which may change or free the items below.
    for (TMenuItem* step : path) {
        // Each click may free or change what lies below it. A disabled step, a target whose
        // shortcut has changed, or a freed step ends the walk, and the key still counts as
        // handled.
        const auto alive = step->Alive();
        if (!step->Enabled()) return true;
        if (step == item && step->ShortCut() != shortCut) return true;
        step->Click();
        if (!*alive) return true;
    }
    return true;
}

TMenuItem* TMenu::FindShortCut(TShortCut shortCut) const {
    // scNone never matches, so items without a shortcut are never found.
    return shortCut == scNone ? nullptr : FindVisibleShortCut(*items_, shortCut);
}

void TMenu::Notification(TComponent* component, TOperation operation) {
    TComponent::Notification(component, operation);
    if (operation == opRemove && component == images_) images_ = nullptr;
}

QVR_PUBLISHED(TMainMenu, p) {}

QVR_PUBLISHED(TPopupMenu, p) {
    p.Property("AutoPopup", &TPopupMenu::AutoPopup, &TPopupMenu::SetAutoPopup);
    p.Event("OnPopup", &TPopupMenu::OnPopup);
}

void TPopupMenu::Popup(TPoint position) {
    // OnPopup runs before the backend shows the menu, so it can still change the items.
    OnPopup(this);
    CurrentBackend().Popup(*this, position);
}

void TPopupMenu::SetPopupComponent(TComponent* component) {
    popupComponent_ = component;
    if (component) component->FreeNotification(this);
}

void TPopupMenu::Notification(TComponent* component, TOperation operation) {
    TMenu::Notification(component, operation);
    if (operation == opRemove && component == popupComponent_) popupComponent_ = nullptr;
}

}  // namespace platform
