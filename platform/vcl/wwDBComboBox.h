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
    void ShowField();
    void WriteField();
    /// The item shown for a value; -1 when none.
    int32_t IndexOfValue(const std::string& value) const;

    std::unique_ptr<TStringList> items_;
    bool mapList_ = false;
    TComboBoxStyle style_ = csDropDown;
    int32_t itemIndex_ = -1;
};

class TwwDBComboBox : public TwwDBCustomComboBox {
    QVR_CLASS(TwwDBComboBox, TwwDBCustomComboBox)

  public:
    using TwwDBCustomComboBox::TwwDBCustomComboBox;
};

}  // namespace platform
