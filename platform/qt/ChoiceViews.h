#pragma once
// Combo boxes and list boxes: the items, the item index and (for editable combo boxes) the text. The
// user's pick from the drop-down list is the model's PickItem; list box clicks are the model's clicks.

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

  protected:
    void SyncContent() override;
};

}  // namespace platform
