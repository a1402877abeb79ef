/*
 * Keeps one process-wide table from each view's widget to its view, so that Find can walk up from
 * whatever widget an event reached to the view that owns it. The constructor registers the widget.
 * The destructor drops the child views, unregisters the widget, then silences it and defers its
 * deletion. Sync pushes the control's common state into the widget only where it differs, then
 * lets the family add its content through SyncContent, and sets visibility last.
 */
#include "platform/qt/ControlView.h"

#include "platform/qt/QtLook.h"
#include "platform/vcl/Control.h"
#include "platform/vcl/Font.h"

#include <QAbstractScrollArea>
#include <QHash>

namespace platform {
namespace {

// A function-local static, so the table exists before the first view registers and is shared by
// every view.
QHash<const QWidget*, ControlView*>& ViewsByWidget() {
    static QHash<const QWidget*, ControlView*> views;
    return views;
}

}  // namespace

ControlView::ControlView(TControl& control, QWidget* widget)
    : control_(&control), alive_(control.Alive()), widget_(widget) {
    ViewsByWidget().insert(widget_, this);
}

ControlView::~ControlView() {
    // Child views go first, so their widgets are unregistered and their deletion deferred while
    // this widget, which holds them, still exists.
    children_.clear();
    ViewsByWidget().remove(widget_);
    // The widget may be delivering the event that made the model drop this control. Until it goes, no
    // signal of it or its parts may reach this view.
    widget_->hide();
    widget_->blockSignals(true);
    for (QObject* part : widget_->findChildren<QObject*>()) part->blockSignals(true);
    // The widget is deleted with deleteLater rather than delete, so it goes only once control is
    // back in the event loop, after any event it is delivering.
    widget_->deleteLater();
}

ControlView* ControlView::Find(const QWidget* widget) {
    // Walks up the parent widgets, so an event on an inner part (a viewport, a scroll bar) finds
    // the view of the nearest registered ancestor.
    for (; widget; widget = widget->parentWidget())
        if (ControlView* view = ViewsByWidget().value(widget)) return view;
    return nullptr;
}

void ControlView::Sync() {
    const TControl& control = *control_;
    const QRect bounds = Bounds();
    if (widget_->geometry() != bounds) widget_->setGeometry(bounds);
    if (widget_->isEnabled() != control.Enabled()) widget_->setEnabled(control.Enabled());
    const QFont font = ToQFont(*control.Font());
    if (widget_->font() != font) widget_->setFont(font);
    QPalette palette = widget_->palette();
    const QColor text = ToQColor(control.Font()->Color());
    const QColor back = ToQColor(control.Color());
    // When the model's colour converts to no valid QColor, the palette keeps its current entries
    // for these roles.
    if (text.isValid()) {
        palette.setColor(QPalette::WindowText, text);
        palette.setColor(QPalette::Text, text);
        palette.setColor(QPalette::ButtonText, text);
    }
    if (back.isValid()) {
        palette.setColor(QPalette::Window, back);
        palette.setColor(QPalette::Button, back);
    }
    if (widget_->palette() != palette) widget_->setPalette(palette);
    // The model hears of the mouse moving only where it listens.
    const bool tracking = static_cast<bool>(control.OnMouseMove);
    if (widget_->hasMouseTracking() != tracking) {
        widget_->setMouseTracking(tracking);
        // Scroll areas get mouse events on their viewports. So tracking is also set on the
        // viewports of direct child scroll areas, and on this widget's own viewport if it is a
        // scroll area.
        for (auto* area : widget_->findChildren<QAbstractScrollArea*>(Qt::FindDirectChildrenOnly))
            area->viewport()->setMouseTracking(tracking);
        if (auto* area = qobject_cast<QAbstractScrollArea*>(widget_))
            area->viewport()->setMouseTracking(tracking);
    }
    // SyncContent runs before visibility is set, so a widget that becomes visible already has its
    // content in place.
    SyncContent();
    // The check uses isVisibleTo the parent, not isVisible, so a control in a hidden window still
    // keeps its own visibility flag.
    if (widget_->isVisibleTo(widget_->parentWidget()) != control.Visible())
        widget_->setVisible(control.Visible());
}

QPoint ControlView::ModelPoint(const QWidget* target, QPoint at) const {
    // By default the origin of the view's widget is taken as the origin of the control's client
    // area.
    return target->mapTo(widget_, at);
}

QRect ControlView::Bounds() const {
    return QRect(control_->Left(), control_->Top(), control_->Width(), control_->Height());
}

QString ControlView::Text(std::string_view ansi) const {
    return DecodeText(ansi, control_->Font());
}

}  // namespace platform
