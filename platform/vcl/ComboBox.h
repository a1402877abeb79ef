#pragma once
// Combo boxes, Delphi's TCustomComboBox and TComboBox: an item list with a current item and, for the
// editable styles (csDropDown, csSimple), an edit part. Choosing an item (PickItem, the arrow keys, a
// typed first letter in the list styles) makes its text the Text and fires OnClick, then OnSelect (or
// OnChange when there is no OnSelect); typing in the edit part fires OnChange. Changes made by the
// program fire nothing.

#include "platform/vcl/EditBuffer.h"
#include "platform/vcl/WinControl.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace platform {

class TStrings;
class TStringList;

enum TComboBoxStyle { csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable };

const TypeInfo& ComboBoxStyleType();  ///< "TComboBoxStyle"

/// Where a letter typed into a list takes the user: the next item after `current` (wrapping) whose
/// text starts with it, ignoring case; -1 when none does.
int NextItemByLetter(int count, int current, char letter, const std::function<std::string(int)>& textOf);

class TCustomComboBox : public TWinControl {
    QVR_CLASS(TCustomComboBox, TWinControl)

  public:
    /// 145 by 21, window colour, a tab stop.
    explicit TCustomComboBox(TComponent* owner);
    ~TCustomComboBox() override;

    TStrings* Items() const;
    /// Copies `items` into the list.
    void SetItems(TStrings* items);
    /// -1 for none; an index outside the list selects none.
    int32_t ItemIndex() const { return itemIndex_; }
    void SetItemIndex(int32_t index);
    TComboBoxStyle Style() const { return style_; }
    void SetStyle(TComboBoxStyle style) { style_ = style; }
    /// The styles with an edit part.
    bool Editable() const { return style_ == csDropDown || style_ == csSimple; }
    bool Sorted() const;
    void SetSorted(bool sorted);
    /// Bytes the user may type in the edit part; 0 for no limit.
    int32_t MaxLength() const { return maxLength_; }
    void SetMaxLength(int32_t maxLength) { maxLength_ = maxLength; }
    int32_t DropDownCount() const { return dropDownCount_; }
    void SetDropDownCount(int32_t count) { dropDownCount_ = count; }
    /// The height of an item of the drop-down list (owner-drawn styles).
    int32_t ItemHeight() const { return itemHeight_; }
    void SetItemHeight(int32_t height) { itemHeight_ = height; }
    /// The width of the drop-down list; 0: the box's own width.
    int32_t DropDownWidth() const { return dropDownWidth_; }
    void SetDropDownWidth(int32_t width) { dropDownWidth_ = width; }
    /// Items are drawn with a tab stop every that many characters; 0: tabs are not expanded.
    int32_t TabWidth() const { return tabWidth_; }
    void SetTabWidth(int32_t width) { tabWidth_ = width; }
    /// In the list styles, setting the text selects the item of that text (ignoring case), if any.
    void SetComboText(const std::string& text);

    /// What choosing item `index` from the drop-down list does (see above); ignored for a bad index.
    void PickItem(int32_t index);

    TNotifyEvent OnChange;
    TNotifyEvent OnSelect;
    TNotifyEvent OnDropDown;

  protected:
    virtual void Change();
    virtual void Select();
    void KeyDown(uint16_t& key, TShiftState shift) override;
    void KeyPress(char& key) override;
    uint32_t DialogCodes() const override { return DLGC_WANTARROWS; }

  private:
    void ItemsChanged();

    std::unique_ptr<TStringList> items_;
    int32_t itemIndex_ = -1;
    TComboBoxStyle style_ = csDropDown;
    int32_t maxLength_ = 0;
    int32_t dropDownCount_ = 8;
    int32_t itemHeight_ = 16;
    int32_t dropDownWidth_ = 0;
    int32_t tabWidth_ = 0;
    EditBuffer buffer_;
};

class TComboBox : public TCustomComboBox {
    QVR_CLASS(TComboBox, TCustomComboBox)

  public:
    using TCustomComboBox::TCustomComboBox;
};

}  // namespace platform
