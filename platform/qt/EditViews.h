#pragma once
// Single- and multi-line edits. The text and the caret are the model's: keys and typing go to the model
// (the input filter takes them before the widget), and the widget shows the result. A click puts the
// model's caret at the character under the mouse, which only the widget can find.

#include "platform/qt/ControlView.h"

#include <cstdint>
#include <string_view>

class QAction;
class QLineEdit;

namespace platform {

class TControl;
class TFont;

/// Shows an in-place editor's text (ANSI, decoded with `font`'s code page) and the model's selection
/// (bytes from `selStart`; the caret where it is empty) in a line edit, which then takes the focus.
void ShowEditorText(QLineEdit& editor, std::string_view text, int32_t selStart, int32_t selLength,
                    const TFont* font);

class EditView : public ControlView {
  public:
    EditView(TControl& control, QWidget* parent);
    void Clicked(const QWidget* target, QPoint at) override;

  protected:
    void SyncContent() override;
};

/// The grid package's combo box: an edit with a drop-down button beside its text. The button opens a
/// list of the items' texts, DropDownCount rows high; choosing one picks the item in the model as the
/// arrow keys do.
class DataComboView : public EditView {
  public:
    DataComboView(TControl& control, QWidget* parent);
    /// The drop-down button is the widget's own; the text is the model's.
    bool ModelTakesMouse(const QWidget* target) const override;

  protected:
    void SyncContent() override;

  private:
    void DropDown();

    QAction* dropDown_;
};

class MemoView : public ControlView {
  public:
    MemoView(TControl& control, QWidget* parent);
    void Clicked(const QWidget* target, QPoint at) override;

  protected:
    void SyncContent() override;
};

}  // namespace platform
