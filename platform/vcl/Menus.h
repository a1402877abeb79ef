#pragma once
// Menus: Delphi's TMenuItem, the main menu of a form and pop-up menus.
//
// A menu holds a root item (Items) whose items are the menu's entries; every item can hold items of
// its own. Items are heap objects: an item frees the items it holds when it is freed, Delete only takes
// one out, Clear frees them all. A key that matches the ShortCut of a visible item (inside visible
// items) clicks it, after clicking the items above it the way opening their submenus would; when one
// of them is disabled the key is used up without a click.

#include "platform/vcl/Component.h"
#include "platform/vcl/Event.h"
#include "platform/vcl/Geometry.h"
#include "platform/vcl/ShortCuts.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class TCanvas;
class TCustomImageList;
class TMenu;

using EMenuError = NamedException<"EMenuError">;

/// procedure (Sender; ACanvas; ARect; Selected): an item of an owner-drawn menu paints itself.
using TMenuDrawItemEvent = Event<"TMenuDrawItemEvent", TObject*, TCanvas*, const TRect&, bool>;

/// The caption without its accelerator marks: "新增(&A)" reads "新增(A)", "&&" reads "&".
std::string StripHotkey(std::string_view caption);

class TMenuItem : public TComponent {
    QVR_CLASS(TMenuItem, TComponent)

  public:
    explicit TMenuItem(TComponent* owner);
    /// Frees its items and leaves the item that holds it.
    ~TMenuItem() override;

    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& caption) { caption_ = caption; }
    /// A separator: the caption "-".
    bool IsLine() const { return caption_ == "-"; }
    TShortCut ShortCut() const { return shortCut_; }
    void SetShortCut(TShortCut shortCut) { shortCut_ = shortCut; }
    bool Checked() const { return checked_; }
    /// Checking a radio item unchecks the radio items of its GroupIndex beside it.
    void SetChecked(bool checked);
    bool RadioItem() const { return radioItem_; }
    void SetRadioItem(bool radioItem) { radioItem_ = radioItem; }
    uint8_t GroupIndex() const { return groupIndex_; }
    void SetGroupIndex(uint8_t groupIndex) { groupIndex_ = groupIndex; }
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled) { enabled_ = enabled; }
    bool Visible() const { return visible_; }
    void SetVisible(bool visible) { visible_ = visible; }
    int32_t ImageIndex() const { return imageIndex_; }
    void SetImageIndex(int32_t imageIndex) { imageIndex_ = imageIndex; }
    const std::string& Hint() const { return hint_; }
    void SetHint(const std::string& hint) { hint_ = hint; }

    int Count() const { return static_cast<int>(items_.size()); }
    /// EListError for a bad index.
    TMenuItem* Items(int index) const;
    TMenuItem* Parent() const { return parent_; }
    /// Position in the parent item; -1 without one.
    int MenuIndex() const;
    int IndexOf(const TMenuItem* item) const;
    /// Appends an item; EMenuError when it already sits in a menu.
    void Add(TMenuItem* item);
    /// EMenuError for an index outside 0..Count or an item that already sits in a menu.
    void Insert(int index, TMenuItem* item);
    /// Takes item `index` out without freeing it; EListError for a bad index.
    void Delete(int index);
    void Remove(TMenuItem* item);
    /// Frees every item.
    void Clear();
    /// The item whose caption, accelerator marks aside, equals `caption` ignoring case.
    TMenuItem* Find(std::string_view caption) const;
    /// The menu whose items this item is among; nullptr when it is in none.
    TMenu* GetParentMenu() const;

    /// Fires OnClick when the item is enabled.
    virtual void Click();
    /// Whether the item paints itself: its menu is owner-drawn and OnDrawItem is assigned.
    bool DrawsItself() const;

    TNotifyEvent OnClick;
    TMenuDrawItemEvent OnDrawItem;

  private:
    friend class TMenu;

    std::string caption_;
    TShortCut shortCut_ = scNone;
    bool checked_ = false;
    bool radioItem_ = false;
    uint8_t groupIndex_ = 0;
    bool enabled_ = true;
    bool visible_ = true;
    int32_t imageIndex_ = -1;
    std::string hint_;
    TMenuItem* parent_ = nullptr;
    std::vector<TMenuItem*> items_;
    TMenu* menu_ = nullptr;
};

class TMenu : public TComponent {
    QVR_CLASS(TMenu, TComponent)

  public:
    explicit TMenu(TComponent* owner);

    TMenuItem* Items() const { return items_; }
    /// The images of the items; cleared when the list is freed.
    TCustomImageList* Images() const { return images_; }
    void SetImages(TCustomImageList* images);
    bool OwnerDraw() const { return ownerDraw_; }
    void SetOwnerDraw(bool ownerDraw) { ownerDraw_ = ownerDraw; }

    /// Clicks the item the key is the shortcut of (see above); true when there is one.
    bool IsShortCut(uint16_t key, TShiftState shift);
    /// The visible item with that shortcut, inside visible items; nullptr when none.
    TMenuItem* FindShortCut(TShortCut shortCut) const;

  protected:
    void Notification(TComponent* component, TOperation operation) override;

  private:
    TMenuItem* items_;
    TCustomImageList* images_ = nullptr;
    bool ownerDraw_ = false;
};

class TMainMenu : public TMenu {
    QVR_CLASS(TMainMenu, TMenu)

  public:
    using TMenu::TMenu;
};

class TPopupMenu : public TMenu {
    QVR_CLASS(TPopupMenu, TMenu)

  public:
    using TMenu::TMenu;

    /// Fires OnPopup and shows the menu at a desktop position.
    void Popup(TPoint position);
    /// The control the menu was last popped up for; cleared when it is freed.
    TComponent* PopupComponent() const { return popupComponent_; }
    void SetPopupComponent(TComponent* component);
    bool AutoPopup() const { return autoPopup_; }
    void SetAutoPopup(bool autoPopup) { autoPopup_ = autoPopup; }

    TNotifyEvent OnPopup;

  protected:
    void Notification(TComponent* component, TOperation operation) override;

  private:
    TComponent* popupComponent_ = nullptr;
    bool autoPopup_ = true;
};

}  // namespace platform
