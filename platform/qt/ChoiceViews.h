#pragma once
// Combo boxes and list boxes: the items, the item index and (for editable combo boxes) the text. The
// user's pick from the drop-down list is the model's PickItem; list box clicks are the model's clicks,
// at the model's row of the item under the mouse. Check list boxes show their items' check boxes, and
// items are drawn with tabs expanded to the control's tab stops.

#include "platform/qt/ControlView.h"

namespace platform {

class TControl;

class ComboBoxView : public ControlView {
  public:
    ComboBoxView(TControl& control, QWidget* parent);
    /// The widget opens its own drop-down list.
    bool ModelTakesMouse(const QWidget*) const override { return false; }

  protected:
    void SyncContent() override;
};

class ListBoxView : public ControlView {
  public:
    ListBoxView(TControl& control, QWidget* parent);
    /// The rows take the mouse; the scroll bar keeps it.
    bool ModelTakesMouse(const QWidget* target) const override;
    QPoint ModelPoint(const QWidget* target, QPoint at) const override;

  protected:
    void SyncContent() override;
};

}  // namespace platform
