#pragma once
// Grids (string, draw and data grids, and the grids built on them): the model paints every cell in
// view on its canvas, and the view replays that picture. Clicks and keys go to the model like any
// control's (title clicks, cell selection, the empty area below the records); the wheel and the scroll
// bars move the model: a data grid's current record (so a dataset that fetches on demand fetches its
// next packet at the end of its rows), the top row of other grids, and the left column of both.
//
// While the model's cell editor is open the view shows it over the cell: a line edit with the
// editor's text and caret (the keys still go to the model, which edits the text), and, for a cell
// with a pick list, a drop-down button whose list chooses a line as the model's PickListSelect.

#include "platform/qt/ControlView.h"

#include <QSize>

class QLineEdit;
class QToolButton;

namespace platform {

class TControl;

class GridView : public ControlView {
  public:
    GridView(TControl& control, QWidget* parent);
    ~GridView() override;
    /// The cells take the mouse; the scroll bars keep it.
    bool ModelTakesMouse(const QWidget* target) const override;
    /// A grid follows the mouse over its cells (links, the hint of the record).
    bool TracksMouse() const override { return true; }
    QPoint ModelPoint(const QWidget* target, QPoint at) const override;

  protected:
    void SyncContent() override;

  private:
    class Surface;

    /// Lets the model paint again when its picture is out of date.
    void RepaintModel();
    void SyncScrollBars();
    /// The editor over the current cell, or none.
    void SyncEditor();
    /// The pick list of the current cell, dropped down under the editor.
    void DropDown();
    /// The user's scroll-bar action, already applied to the bar's slider position.
    void VerticalAction(int action);
    void HorizontalAction(int action);
    /// Wheel notches, positive away from the user.
    void Wheel(int notches);

    Surface& surface_;
    QLineEdit* editor_;
    QToolButton* dropDown_;
    QSize paintedSize_;
    bool paintedFocused_ = false;
    bool painted_ = false;
    /// The last paint raised.
    bool paintFailed_ = false;
};

}  // namespace platform
