#pragma once
// Status bars: one sunken label per panel at the panel's width (the last takes the rest), or the simple
// text when SimplePanel is set.

#include "platform/qt/ControlView.h"

namespace platform {

class TControl;

class StatusBarView : public ControlView {
  public:
    StatusBarView(TControl& control, QWidget* parent);

  protected:
    void SyncContent() override;
};

}  // namespace platform
