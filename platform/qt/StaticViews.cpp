#include "platform/qt/StaticViews.h"

#include "platform/vcl/Label.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/Panel.h"

#include <QFrame>
#include <QLabel>

namespace platform {

ContainerView::ContainerView(TControl& control, QWidget* parent) : ControlView(control, new QFrame(parent)) {
    Widget()->setAutoFillBackground(true);
}

void ContainerView::SyncContent() {
    // A panel shows its caption in the middle, as the model paints it.
    const auto* panel = dynamic_cast<const TCustomPanel*>(&Control());
    auto& frame = static_cast<QFrame&>(*Widget());
    frame.setFrameStyle(panel ? QFrame::Panel | QFrame::Raised : QFrame::NoFrame);
    if (!panel) return;
    auto* caption = frame.findChild<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
    if (!caption) {
        caption = new QLabel(&frame);
        caption->setAlignment(Qt::AlignCenter);
        caption->lower();
        caption->show();
    }
    caption->setGeometry(frame.rect());
    caption->setText(Text(panel->Caption()));
}

LabelView::LabelView(TControl& control, QWidget* parent) : ControlView(control, new QLabel(parent)) {}

void LabelView::SyncContent() {
    auto& label = static_cast<QLabel&>(*Widget());
    const auto& model = static_cast<const TCustomLabel&>(Control());
    const QString text = Text(model.ShowAccelChar() ? StripHotkey(model.Caption()) : model.Caption());
    if (label.text() != text) label.setText(text);
    label.setWordWrap(model.WordWrap());
    label.setAutoFillBackground(!model.Transparent());
}

}  // namespace platform
