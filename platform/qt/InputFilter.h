#pragma once
// Takes the user's keys, typing and mouse clicks from the widgets of the shown forms and hands them to
// the model through the same entry points the headless driver uses (UserInput.h), so key previews,
// shortcuts, dialog keys and focus rules run as they do without a screen. Widgets of no form (message
// boxes, open menus, drop-down lists) keep their input. The mouse moving over a control that watches
// it (OnMouseMove) moves over the model's control; pressing on a control that drags automatically and
// letting go elsewhere drags it there (DragControl) instead of clicking.

#include <QObject>
#include <QPoint>
#include <QPointer>

#include <functional>
#include <memory>

class QMouseEvent;

namespace platform {

/// The property that marks the window of a shown form.
inline constexpr char kFormWindowProperty[] = "modelFormWindow";

class InputFilter : public QObject {
  public:
    /// `changed` runs after every input the model took, to show its effect.
    explicit InputFilter(std::function<void()> changed);
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    bool Key(QObject* watched, QEvent* event);
    bool Mouse(QObject* watched, QEvent* event);
    bool MouseMove(QObject* watched, QEvent* event);
    /// A release that ends a drag: the drop on the control under the mouse. False when it was no drag.
    bool Drop(QEvent* event);

    /// A press on a control that drags automatically: where, in the model and on the screen.
    struct PendingDrag {
        QPointer<const QWidget> widget;
        std::shared_ptr<const bool> alive;
        QPoint modelPoint;
        QPoint globalPoint;
    };
    std::function<void()> changed_;
    PendingDrag drag_;
};

}  // namespace platform
