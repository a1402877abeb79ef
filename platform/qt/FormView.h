#pragma once
// The window of one shown form: a menu bar over a client area that holds the views of the form's
// controls. Sync walks the model from the form down, so it reaches only live controls: it makes views
// for controls that appeared, drops the views of controls that went, and brings every view up to date.
// The window's close button asks the model to close the form; resizing, moving, maximising or
// minimising it does the same to the form. The border style chooses the window's frame (a dialog
// frame, a fixed or a sizeable one); the model places the form on showing (Position), except for the
// default positions, where the window system does.

#include <QPoint>
#include <QWidget>

#include <memory>

class QMenuBar;

namespace platform {

class ControlView;
class TCustomForm;

class FormView {
  public:
    FormView(TCustomForm& form, bool modal);
    ~FormView();
    FormView(const FormView&) = delete;
    FormView& operator=(const FormView&) = delete;

    /// While one lives, the close buttons of the windows do nothing: the program is busy painting
    /// between steps of its work and must not lose a form under it.
    class CloseHold {
      public:
        CloseHold();
        ~CloseHold();
        CloseHold(const CloseHold&) = delete;
        CloseHold& operator=(const CloseHold&) = delete;
    };

    QWidget* Window() const { return window_; }
    QMenuBar* MenuBar() const { return menuBar_; }
    /// The view of a control of the form; nullptr when it has none (yet).
    ControlView* ViewOf(const void* control) const;
    void Sync();

  private:
    class FormWindow;

    void SyncChildren(ControlView& view);
    void SyncFocus();
    /// Frame, window state, size and place.
    void SyncFrame();

    TCustomForm& form_;
    QWidget* window_;
    /// The border style whose window flags the window has.
    int frameStyle_ = -1;
    /// Where the model had the form when the window last went there or told it where it is: the window
    /// moves only when the program moves the form.
    QPoint modelPlace_;
    QMenuBar* menuBar_;
    std::unique_ptr<ControlView> client_;
};

}  // namespace platform
