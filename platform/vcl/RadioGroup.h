#pragma once
// Group boxes and radio groups: Delphi's TCustomGroupBox, TGroupBox, TCustomRadioGroup and TRadioGroup.
// A radio group shows one radio button (a TGroupButton it owns) per line of Items, in Columns columns
// filled top to bottom. ItemIndex is the checked button; setting it, by the program or by a click, fires
// OnClick. A group that cannot be modified (CanModify, asked at the user's clicks only) ignores clicks.

#include "platform/vcl/CheckBox.h"
#include "platform/vcl/CustomControl.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

class TStrings;
class TStringList;
class TCustomRadioGroup;

class TCustomGroupBox : public TCustomControl {
    QVR_CLASS(TCustomGroupBox, TCustomControl)

  public:
    /// 185 by 105.
    explicit TCustomGroupBox(TComponent* owner);
};

class TGroupBox : public TCustomGroupBox {
    QVR_CLASS(TGroupBox, TCustomGroupBox)

  public:
    using TCustomGroupBox::TCustomGroupBox;
};

/// A radio button of a radio group.
class TGroupButton : public TRadioButton {
    QVR_CLASS(TGroupButton, TRadioButton)

  public:
    explicit TGroupButton(TCustomRadioGroup& group);

  protected:
    void Click() override;
    void UserClick() override;

  private:
    TCustomRadioGroup& group_;
};

class TCustomRadioGroup : public TCustomGroupBox {
    QVR_CLASS(TCustomRadioGroup, TCustomGroupBox)

  public:
    explicit TCustomRadioGroup(TComponent* owner);
    ~TCustomRadioGroup() override;

    TStrings* Items() const;
    /// Copies `items` into the group.
    void SetItems(TStrings* items);
    /// -1 for none; values outside the items are clamped to -1 .. Count - 1.
    int32_t ItemIndex() const { return itemIndex_; }
    void SetItemIndex(int32_t index);
    int32_t Columns() const { return columns_; }
    /// 1 to 16.
    void SetColumns(int32_t columns);
    int ButtonCount() const { return static_cast<int>(buttons_.size()); }
    /// EListError for a bad index.
    TRadioButton* Buttons(int index) const;

    /// Whether the user may change the choice; asked at each click of the user.
    virtual bool CanModify() { return true; }
    void SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) override;

  protected:
    void Notification(TComponent* component, TOperation operation) override;

  private:
    friend class TGroupButton;

    void ButtonClicked(TGroupButton* button);
    void UpdateButtons();
    void ArrangeButtons();

    std::unique_ptr<TStringList> items_;
    std::vector<TGroupButton*> buttons_;
    int32_t itemIndex_ = -1;
    int32_t columns_ = 1;
    bool updating_ = false;
};

class TRadioGroup : public TCustomRadioGroup {
    QVR_CLASS(TRadioGroup, TCustomRadioGroup)

  public:
    using TCustomRadioGroup::TCustomRadioGroup;
};

}  // namespace platform
