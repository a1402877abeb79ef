#include "platform/qt/ToolBarView.h"

#include "platform/vcl/ToolBar.h"

#include <QFrame>
#include <QToolButton>

namespace platform {
namespace {

QWidget* MakeButtonWidget(const TControl& control, QWidget* parent) {
    const TToolButtonStyle style = static_cast<const TToolButton&>(control).Style();
    if (style == tbsSeparator || style == tbsDivider) {
        auto* line = new QFrame(parent);
        line->setFrameShape(style == tbsDivider ? QFrame::VLine : QFrame::NoFrame);
        line->setFrameShadow(QFrame::Sunken);
        return line;
    }
    auto* button = new QToolButton(parent);
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return button;
}

}  // namespace

ToolBarView::ToolBarView(TControl& control, QWidget* parent) : ControlView(control, new QFrame(parent)) {
    Widget()->setAutoFillBackground(true);
}

ToolButtonView::ToolButtonView(TControl& control, QWidget* parent)
    : ControlView(control, MakeButtonWidget(control, parent)) {}

void ToolButtonView::SyncContent() {
    auto* button = qobject_cast<QToolButton*>(Widget());
    if (!button) return;
    const auto& model = static_cast<const TToolButton&>(Control());
    const QString caption = Text(model.Caption().empty() ? model.Hint() : model.Caption());
    if (button->text() != caption) button->setText(caption);
    button->setToolTip(Text(model.Hint()));
    button->setCheckable(model.Style() == tbsCheck);
    if (button->isChecked() != model.Down()) button->setChecked(model.Down());
    button->setDown(model.Down());
}

}  // namespace platform
