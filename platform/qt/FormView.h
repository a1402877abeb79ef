#pragma once
// The window of one shown form: a menu bar over a client area that holds the views of the form's
// controls. Sync walks the model from the form down, so it reaches only live controls: it makes views
// for controls that appeared, drops the views of controls that went, and brings every view up to date.
// The window's close button asks the model to close the form; resizing it resizes the form.

#include <QPointer>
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

    QWidget* Window() const { return window_; }
    QMenuBar* MenuBar() const { return menuBar_; }
    /// The view of a control of the form; nullptr when it has none (yet).
    ControlView* ViewOf(const void* control) const;
    void Sync();

  private:
    class FormWindow;

    void SyncChildren(ControlView& view);
    void SyncFocus();

    TCustomForm& form_;
    QWidget* window_;
    QMenuBar* menuBar_;
    std::unique_ptr<ControlView> client_;
};

}  // namespace platform
