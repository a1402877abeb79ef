#pragma once
// Tool bars and their buttons. The buttons sit where the model placed them; a click is the model's
// (check buttons toggle Down there), the widget shows the image of the bar's image list (else the
// caption), Down and enabling.

#include "platform/qt/ControlView.h"

namespace platform {

class TControl;

class ToolBarView : public ControlView {
  public:
    ToolBarView(TControl& control, QWidget* parent);
};

class ToolButtonView : public ControlView {
  public:
    ToolButtonView(TControl& control, QWidget* parent);

  protected:
    void SyncContent() override;
};

}  // namespace platform
