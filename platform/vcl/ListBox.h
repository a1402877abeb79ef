#pragma once
// List boxes, Delphi's TCustomListBox and TListBox. Items keep their own selection (and, for check list
// boxes, their check state) when items are added or deleted around them. ItemIndex is the current
// item: the selected one, or with MultiSelect the one with the focus rectangle. The user's clicks and
// arrow keys change the selection and fire OnClick; the program's changes fire nothing.

#include "platform/vcl/CheckBox.h"
#include "platform/vcl/WinControl.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class TStrings;

enum TListBoxStyle { lbStandard, lbOwnerDrawFixed, lbOwnerDrawVariable, lbVirtual, lbVirtualOwnerDraw };

const TypeInfo& ListBoxStyleType();  ///< "TListBoxStyle"

class TCustomListBox : public TWinControl {
    QVR_CLASS(TCustomListBox, TWinControl)

  public:
    /// 121 by 97, window colour, a tab stop, 13 pixel items.
    explicit TCustomListBox(TComponent* owner);
    ~TCustomListBox() override;

    TStrings* Items() const { return strings_.get(); }
    /// Copies `items` into the list.
    void SetItems(TStrings* items);
    int Count() const { return static_cast<int>(items_.size()); }
    /// -1 for none; an index outside the list means none.
    int32_t ItemIndex() const { return itemIndex_; }
    void SetItemIndex(int32_t index);
    bool MultiSelect() const { return multiSelect_; }
    void SetMultiSelect(bool multiSelect);
    /// With MultiSelect, a plain click selects only the clicked item (else it toggles it).
    bool ExtendedSelect() const { return extendedSelect_; }
    void SetExtendedSelect(bool extendedSelect) { extendedSelect_ = extendedSelect; }
    /// EListError for a bad index.
    bool Selected(int index) const;
    void SetSelected(int index, bool selected);
    /// Selected items; -1 without MultiSelect, as Windows reports it.
    int SelCount() const;
    void ClearSelection();
    /// Keeps the items sorted by text, ignoring case; switching it on sorts them.
    bool Sorted() const { return sorted_; }
    void SetSorted(bool sorted);
    TListBoxStyle Style() const { return style_; }
    void SetStyle(TListBoxStyle style) { style_ = style; }
    int32_t ItemHeight() const { return itemHeight_; }
    void SetItemHeight(int32_t height);
    /// Items are drawn with a tab stop every that many characters; 0: tabs are not expanded.
    int32_t TabWidth() const { return tabWidth_; }
    void SetTabWidth(int32_t width) { tabWidth_ = width; }
    /// The item at a point of the client area; -1 when there is none.
    int ItemAtPos(TPoint point) const;
    void Clear();

  protected:
    struct Item {
        std::string text;
        TObject* object = nullptr;
        bool selected = false;
        TCheckBoxState state = cbUnchecked;
        bool enabled = true;
    };

    /// An item of the list; the index is checked.
    Item& At(int index);
    const Item& At(int index) const;
    /// Moves the current item (and in single-selection lists the selection) as the user does; OnClick
    /// when anything changed.
    void UserSelect(int index, TShiftState shift);
    void MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override;
    void KeyDown(uint16_t& key, TShiftState shift) override;
    uint32_t DialogCodes() const override { return DLGC_WANTARROWS; }

  private:
    friend class TListBoxStrings;

    void InsertItem(int index, Item item);
    void DeleteItem(int index);

    std::vector<Item> items_;
    std::unique_ptr<TStrings> strings_;
    int32_t itemIndex_ = -1;
    bool multiSelect_ = false;
    bool extendedSelect_ = true;
    bool sorted_ = false;
    TListBoxStyle style_ = lbStandard;
    int32_t itemHeight_ = 13;
    int32_t tabWidth_ = 0;
};

class TListBox : public TCustomListBox {
    QVR_CLASS(TListBox, TCustomListBox)

  public:
    using TCustomListBox::TCustomListBox;
};

}  // namespace platform
