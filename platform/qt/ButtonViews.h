#pragma once
// Push buttons, check boxes and radio buttons. Their clicks are the model's (a check box toggles in
// the model), so the widgets only show the caption and the check state.

#include "platform/qt/ControlView.h"

class QAbstractButton;

namespace platform {

class TControl;

class ButtonView : public ControlView {
  public:
    ButtonView(TControl& control, QWidget* parent);

  protected:
    void SyncContent() override;
};

class CheckBoxView : public ControlView {
  public:
    CheckBoxView(TControl& control, QWidget* parent);

  protected:
    void SyncContent() override;
};

class RadioButtonView : public ControlView {
  public:
    RadioButtonView(TControl& control, QWidget* parent);

  protected:
    void SyncContent() override;
};

}  // namespace platform
