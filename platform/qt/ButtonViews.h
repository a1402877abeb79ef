#pragma once
// Push buttons (with their glyphs for bitmap buttons), speed buttons, check boxes and radio buttons.
// Their clicks are the model's (a check box toggles, a speed button of a group goes down in the model),
// so the widgets only show the caption, the glyph and the check or down state.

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

class BitBtnView : public ButtonView {
  public:
    using ButtonView::ButtonView;

  protected:
    void SyncContent() override;
};

class SpeedButtonView : public ControlView {
  public:
    SpeedButtonView(TControl& control, QWidget* parent);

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
