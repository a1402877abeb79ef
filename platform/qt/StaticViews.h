#pragma once
// Controls that show no input of their own: containers (panels, tab sheets, scroll boxes, group boxes
// and any other windowed control, which hold the views of their children), labels, gauges, and graphic
// controls the view has no family for (an empty area, so the layout stays right).

#include "platform/qt/ControlView.h"

namespace platform {

class TControl;

class ContainerView : public ControlView {
  public:
    ContainerView(TControl& control, QWidget* parent);

  protected:
    void SyncContent() override;
};

/// A group box (a radio group too): a frame with the caption on its top edge around the children.
class GroupBoxView : public ControlView {
  public:
    GroupBoxView(TControl& control, QWidget* parent);

  protected:
    void SyncContent() override;
};

class LabelView : public ControlView {
  public:
    LabelView(TControl& control, QWidget* parent);

  protected:
    void SyncContent() override;
};

/// A progress bar: range, progress, the percentage as text, direction and colours of the gauge.
class GaugeView : public ControlView {
  public:
    GaugeView(TControl& control, QWidget* parent);

  protected:
    void SyncContent() override;
};

}  // namespace platform
