#include "platform/qt/InputFilter.h"

#include "platform/qt/ControlView.h"
#include "platform/qt/GuardedCall.h"
#include "platform/qt/KeyMapping.h"
#include "platform/qt/QtLook.h"
#include "platform/vcl/Control.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/Screen.h"
#include "platform/vcl/UserInput.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>

namespace platform {
namespace {

void Type(const QString& text) {
    if (!text.isEmpty() && Screen().ActiveForm()) TypeWideText(text.toStdU16String());
}

TMouseButton ButtonOf(Qt::MouseButton button) {
    if (button == Qt::RightButton) return mbRight;
    if (button == Qt::MiddleButton) return mbMiddle;
    return mbLeft;
}

// Whether a widget sits in the window of a shown form (pop-ups and message boxes are windows of their own).
bool OnForm(const QObject* watched) {
    const auto* widget = qobject_cast<const QWidget*>(watched);
    return widget && widget->window()->property(kFormWindowProperty).toBool();
}

}  // namespace

InputFilter::InputFilter(std::function<void()> changed) : changed_(std::move(changed)) {}

bool InputFilter::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::InputMethod:
            return Key(watched, event);
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            return Mouse(watched, event);
        case QEvent::MouseMove:
            return MouseMove(watched, event);
        default:
            return false;
    }
}

bool InputFilter::Key(QObject* watched, QEvent* event) {
    if (!OnForm(watched)) return false;
    // Accepting the override turns a would-be Qt shortcut into a key press for the model.
    if (event->type() == QEvent::ShortcutOverride) {
        event->accept();
        return false;
    }
    if (event->type() == QEvent::InputMethod) {
        const QString text = static_cast<QInputMethodEvent*>(event)->commitString();
        GuardedCall([&text] { Type(text); });
    } else if (event->type() == QEvent::KeyPress && Screen().ActiveForm()) {
        const auto& key = static_cast<const QKeyEvent&>(*event);
        const uint16_t vk = VirtualKeyOf(key);
        const TShiftState shift = ShiftStateOf(key.modifiers());
        GuardedCall([&] {
            if (vk)
                PressKey(vk, shift);
            else if (!shift.Contains(ssCtrl) && !shift.Contains(ssAlt))
                Type(key.text());
        });
    }
    // The model saw the key; the widget must not act on it too.
    changed_();
    return true;
}

bool InputFilter::Mouse(QObject* watched, QEvent* event) {
    const auto* widget = qobject_cast<const QWidget*>(watched);
    ControlView* view = widget ? ControlView::Find(widget) : nullptr;
    if (!view || !view->ControlAlive()) return false;
    TControl& control = view->Control();
    const auto& mouse = static_cast<const QMouseEvent&>(*event);
    if (!view->ModelTakesMouse(widget)) {
        // The widget handles the mouse itself, but a press still moves the model's focus there.
        auto* windowed = dynamic_cast<TWinControl*>(&control);
        if (event->type() == QEvent::MouseButtonPress && windowed && windowed->CanFocus() &&
            !windowed->Focused())
            GuardedCall([windowed] { windowed->SetFocus(); });
        changed_();
        return false;
    }
    const QPoint local = mouse.position().toPoint();
    const QPoint at = view->ModelPoint(widget, local);
    const TPoint point{at.x(), at.y()};
    const auto alive = control.Alive();
    const QPointer<const QWidget> target(widget);
    if (event->type() == QEvent::MouseButtonPress) {
        drag_ = {};
        if (mouse.button() == Qt::LeftButton && control.DragMode() == dmAutomatic)
            drag_ = {target, alive, at, mouse.globalPosition().toPoint()};
    } else if (event->type() == QEvent::MouseButtonRelease && Drop(event)) {
        changed_();
        return true;
    }
    bool clicked = false;
    GuardedCall([&] {
        if (event->type() == QEvent::MouseButtonRelease)
            clicked =
                ClickControlAt(control, point, ButtonOf(mouse.button()), ShiftStateOf(mouse.modifiers())) &&
                mouse.button() == Qt::LeftButton;
        else if (event->type() == QEvent::MouseButtonDblClick)
            DoubleClickControlAt(control, point);
    });
    // The click may have freed the control, and its view with it.
    if (clicked && *alive && target && ControlView::Find(target) == view) view->Clicked(target, local);
    changed_();
    return true;
}

bool InputFilter::MouseMove(QObject* watched, QEvent* event) {
    const auto* widget = qobject_cast<const QWidget*>(watched);
    ControlView* view = widget ? ControlView::Find(widget) : nullptr;
    if (!view || !view->ControlAlive() || !view->ModelTakesMouse(widget)) return false;
    const auto& mouse = static_cast<const QMouseEvent&>(*event);
    // A drag under way shows where it goes; the model hears of it when the button is let go.
    if (drag_.widget && (mouse.buttons() & Qt::LeftButton)) return false;
    TControl& control = view->Control();
    // A control with a handler of its own hears the mouse while no button is held; one that follows
    // the mouse itself (a grid's links and hints) hears it always, with the keys held.
    if (!view->TracksMouse() && (!control.OnMouseMove || mouse.buttons() != Qt::NoButton)) return false;
    const QPoint at = view->ModelPoint(widget, mouse.position().toPoint());
    const TShiftState shift = ShiftStateOf(mouse.modifiers());
    GuardedCall([&] { MoveMouseOver(control, {at.x(), at.y()}, shift); });
    changed_();
    return false;
}

bool InputFilter::Drop(QEvent* event) {
    const PendingDrag drag = drag_;
    drag_ = {};
    const auto& mouse = static_cast<const QMouseEvent&>(*event);
    const QPoint global = mouse.globalPosition().toPoint();
    if (!drag.widget || !drag.alive || !*drag.alive ||
        (global - drag.globalPoint).manhattanLength() < QApplication::startDragDistance())
        return false;
    ControlView* source = ControlView::Find(drag.widget);
    const QWidget* under = QApplication::widgetAt(global);
    ControlView* target = under ? ControlView::Find(under) : nullptr;
    if (!source || !target || !target->ControlAlive() || !target->ModelTakesMouse(under)) return true;
    const QPoint at = target->ModelPoint(under, under->mapFromGlobal(global));
    GuardedCall([&] {
        DragControl(source->Control(), {drag.modelPoint.x(), drag.modelPoint.y()}, target->Control(),
                    {at.x(), at.y()});
    });
    return true;
}

}  // namespace platform
