#include "platform/qt/StaticViews.h"

#include "platform/qt/QtLook.h"
#include "platform/vcl/Gauge.h"
#include "platform/vcl/Label.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/Panel.h"
#include "platform/vcl/RadioGroup.h"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>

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

GroupBoxView::GroupBoxView(TControl& control, QWidget* parent)
    : ControlView(control, new QGroupBox(parent)) {}

void GroupBoxView::SyncContent() {
    auto& box = static_cast<QGroupBox&>(*Widget());
    const QString title = Text(static_cast<const TCustomGroupBox&>(Control()).Caption());
    if (box.title() != title) box.setTitle(title);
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

GaugeView::GaugeView(TControl& control, QWidget* parent) : ControlView(control, new QProgressBar(parent)) {
    auto& bar = static_cast<QProgressBar&>(*Widget());
    bar.setAlignment(Qt::AlignCenter);
    bar.setFormat(QStringLiteral("%p%"));
}

void GaugeView::SyncContent() {
    auto& bar = static_cast<QProgressBar&>(*Widget());
    const auto& model = static_cast<const TGauge&>(Control());
    if (bar.minimum() != model.MinValue() || bar.maximum() != model.MaxValue())
        bar.setRange(model.MinValue(), model.MaxValue());
    if (bar.value() != model.Progress()) bar.setValue(model.Progress());
    bar.setTextVisible(model.ShowText());
    // Pies and needles show as bars; a text gauge shows its percentage only.
    bar.setOrientation(model.Kind() == gkVerticalBar ? Qt::Vertical : Qt::Horizontal);
    QPalette palette = bar.palette();
    const QColor back = ToQColor(model.BackColor());
    const QColor fore = ToQColor(model.Kind() == gkText ? model.BackColor() : model.ForeColor());
    if (back.isValid()) palette.setColor(QPalette::Base, back);
    if (fore.isValid()) palette.setColor(QPalette::Highlight, fore);
    if (bar.palette() != palette) bar.setPalette(palette);
}

}  // namespace platform
