#pragma once
// The grid package's data-aware combo box, TwwDBCustomComboBox and TwwDBComboBox: an edit with a
// drop-down list of Items bound to a field. With MapList an item reads "shown text<Tab>stored value":
// the box shows the text and the field keeps the value. csDropDownList lets the user only choose
// items (a typed letter chooses the next item starting with it); csDropDown also takes typed text.
// Choosing an item (PickItem, the arrow keys) puts the record into edit state first and is refused
// when it cannot be edited; the value goes into the field when the focus leaves or the record is
// posted. Esc drops the change.

#include "platform/vcl/ComboBox.h"
#include "platform/vcl/FieldBinding.h"
#include "platform/vcl/MaskEdit.h"

#include <cstdint>
#include <memory>
#include <string>

namespace platform {

class TStrings;
class TStringList;

class TwwDBCustomComboBox : public TCustomMaskEdit, public FieldBinding {
    QVR_CLASS(TwwDBCustomComboBox, TCustomMaskEdit)

  public:
    explicit TwwDBCustomComboBox(TComponent* owner);
    ~TwwDBCustomComboBox() override;

    TStrings* Items() const;
    void SetItems(TStrings* items);
    bool MapList() const { return mapList_; }
    void SetMapList(bool mapList);
    TComboBoxStyle Style() const { return style_; }
    void SetStyle(TComboBoxStyle style) { style_ = style; }
    /// -1 for none.
    int32_t ItemIndex() const { return itemIndex_; }
    /// Shows the item (without editing the record); an index outside the items shows none.
    void SetItemIndex(int32_t index);
    bool ReadOnly() const;
    void SetReadOnly(bool readOnly);
    int32_t DropDownCount() const { return dropDownCount_; }
    void SetDropDownCount(int32_t count) { dropDownCount_ = count; }
    bool AllowClearKey() const { return allowClearKey_; }
    void SetAllowClearKey(bool allow) { allowClearKey_ = allow; }
    bool ShowMatchText() const { return showMatchText_; }
    void SetShowMatchText(bool show) { showMatchText_ = show; }
    /// The text item `index` shows and the value it stands for (the whole item without MapList).
    std::string ShownText(int32_t index) const;
    std::string StoredValue(int32_t index) const;

    /// What choosing item `index` from the drop-down list does (see above).
    void PickItem(int32_t index);

  protected:
    void Change() override;
    bool EditCanModify() override;
    void DoEnter() override;
    void DoExit() override;
    void KeyDown(uint16_t& key, TShiftState shift) override;
    void KeyPress(char& key) override;

  private:
    /// The only way the edit part of a list-only box changes: the item `index`, or none for -1.
    void Choose(int32_t index);
    /// A letter typed into a list-only box.
    void ChooseByLetter(char letter);
    void ShowField();
    void WriteField();
    /// The item shown for a value; -1 when none.
    int32_t IndexOfValue(const std::string& value) const;
    /// The first item whose text starts with `typed`, ignoring case; -1 when none does.
    int32_t IndexOfPrefix(const std::string& typed) const;

    std::unique_ptr<TStringList> items_;
    bool mapList_ = false;
    TComboBoxStyle style_ = csDropDown;
    int32_t itemIndex_ = -1;
    int32_t dropDownCount_ = 8;
    bool allowClearKey_ = false;
    bool showMatchText_ = false;
    bool choosing_ = false;
};

class TwwDBComboBox : public TwwDBCustomComboBox {
    QVR_CLASS(TwwDBComboBox, TwwDBCustomComboBox)

  public:
    using TwwDBCustomComboBox::TwwDBCustomComboBox;
};

}  // namespace platform
