#pragma once
// The view of one control: a Qt widget that shows the model's state. The model stays authoritative:
// Sync copies its state into the widget, and what the user does to the widget goes back to the model
// through the input entry points (UserInput.h), never by writing the widget's state into it.
//
// A view may outlive its control for a moment (the model frees controls while the view is idle), so it
// touches the control only while ControlAlive() and never in its destructor.

#include <QString>
#include <QWidget>

#include <memory>
#include <string_view>
#include <vector>

namespace platform {

class TControl;

class ControlView {
  public:
    ControlView(TControl& control, QWidget* widget);
    virtual ~ControlView();
    ControlView(const ControlView&) = delete;
    ControlView& operator=(const ControlView&) = delete;

    TControl& Control() const { return *control_; }
    bool ControlAlive() const { return *alive_; }
    QWidget* Widget() const { return widget_; }
    /// The widget the views of the child controls go into.
    virtual QWidget* ChildHost() const { return widget_; }
    /// Copies geometry, visibility, enabling, font and colour, then what the control family shows.
    void Sync();
    /// Whether the model takes the mouse on this widget (as clicks at a point); families whose widget
    /// handles the mouse itself (tab bars, drop-down lists) answer false.
    virtual bool ModelTakesMouse(const QWidget* target) const { return true; }
    /// Whether the model hears where the mouse moves over this control (grids: links and hints).
    virtual bool TracksMouse() const { return false; }
    /// Where a point of `target` (this widget or a child of it) lies in the control's client area.
    virtual QPoint ModelPoint(const QWidget* target, QPoint at) const;
    /// After the model took a click at a point of `target`: what only the widget can work out (the
    /// character under the mouse) goes to the model here.
    virtual void Clicked(const QWidget* target, QPoint at) {}

    std::vector<std::unique_ptr<ControlView>>& Children() { return children_; }
    /// The view showing a widget or one of its child widgets; nullptr for widgets of no view.
    static ControlView* Find(const QWidget* widget);

  protected:
    /// Where the widget goes in its parent widget: the control's bounds.
    virtual QRect Bounds() const;
    /// What the family shows beyond the common state.
    virtual void SyncContent() {}
    /// An ANSI text of the control, decoded with its font's code page.
    QString Text(std::string_view ansi) const;

  private:
    TControl* control_;
    std::shared_ptr<const bool> alive_;
    QWidget* widget_;
    std::vector<std::unique_ptr<ControlView>> children_;
};

}  // namespace platform
