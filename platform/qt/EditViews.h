#pragma once
// Single- and multi-line edits. The text and the caret are the model's: keys and typing go to the model
// (the input filter takes them before the widget), and the widget shows the result. A click puts the
// model's caret at the character under the mouse, which only the widget can find.

#include "platform/qt/ControlView.h"

namespace platform {

class TControl;

class EditView : public ControlView {
  public:
    EditView(TControl& control, QWidget* parent);
    void Clicked(const QWidget* target, QPoint at) override;

  protected:
    void SyncContent() override;
};

class MemoView : public ControlView {
  public:
    MemoView(TControl& control, QWidget* parent);
    void Clicked(const QWidget* target, QPoint at) override;

  protected:
    void SyncContent() override;
};

}  // namespace platform
