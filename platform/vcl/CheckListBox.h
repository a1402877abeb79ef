#pragma once
// Check list boxes, Delphi's TCheckListBox: a list box whose items carry a check box. A click on an
// item's box (its first ItemHeight pixels) or Space on the current item toggles it, through grey when
// AllowGrayed, and fires OnClickCheck; disabled items do not toggle.

#include "platform/vcl/ListBox.h"

namespace platform {

class TCheckListBox : public TCustomListBox {
    QVR_CLASS(TCheckListBox, TCustomListBox)

  public:
    using TCustomListBox::TCustomListBox;

    /// EListError for a bad index.
    bool Checked(int index) const { return At(index).state == cbChecked; }
    void SetChecked(int index, bool checked) { SetState(index, checked ? cbChecked : cbUnchecked); }
    TCheckBoxState State(int index) const { return At(index).state; }
    void SetState(int index, TCheckBoxState state);
    bool ItemEnabled(int index) const { return At(index).enabled; }
    void SetItemEnabled(int index, bool enabled);
    bool AllowGrayed() const { return allowGrayed_; }
    void SetAllowGrayed(bool allowGrayed) { allowGrayed_ = allowGrayed; }

    TNotifyEvent OnClickCheck;

  protected:
    void MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override;
    void KeyPress(char& key) override;

  private:
    void ToggleByUser(int index);

    bool allowGrayed_ = false;
};

}  // namespace platform
