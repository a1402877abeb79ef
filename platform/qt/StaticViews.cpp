#include "platform/qt/StaticViews.h"

#include "platform/qt/QtLook.h"
#include "platform/vcl/Bevel.h"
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

namespace {

// The label that shows a container's caption; made when first needed. Named, since the views of
// the container's own labels are labels among its children too.
QLabel& CaptionLabel(QFrame& frame) {
    static const QString kName = QStringLiteral("containerCaption");
    auto* caption = frame.findChild<QLabel*>(kName, Qt::FindDirectChildrenOnly);
    if (!caption) {
        caption = new QLabel(&frame);
        caption->setObjectName(kName);
        caption->lower();
        caption->show();
    }
    return *caption;
}

}  // namespace

void ContainerView::SyncContent() {
    auto& frame = static_cast<QFrame&>(*Widget());
    // A bevel is only a frame.
    if (dynamic_cast<const TBevel*>(&Control())) {
        frame.setFrameStyle(QFrame::Box | QFrame::Sunken);
        frame.setAutoFillBackground(false);
        return;
    }
    // A panel shows its caption in the middle, as the model paints it.
    const auto* panel = dynamic_cast<const TCustomPanel*>(&Control());
    const int bevel = !panel                                ? QFrame::NoFrame
                      : panel->BevelOuter() == bvNone       ? QFrame::NoFrame
                      : panel->BevelOuter() == bvLowered    ? QFrame::Panel | QFrame::Sunken
                                                            : QFrame::Panel | QFrame::Raised;
    frame.setFrameStyle(bevel);
    if (!panel) return;
    QLabel& caption = CaptionLabel(frame);
    caption.setAlignment(Qt::AlignCenter);
    caption.setGeometry(frame.rect());
    caption.setText(Text(panel->Caption()));
}

GroupBoxView::GroupBoxView(TControl& control, QWidget* parent) : ControlView(control, new QGroupBox(parent)) {}

void GroupBoxView::SyncContent() {
    auto& box = static_cast<QGroupBox&>(*Widget());
    const QString title = Text(StripHotkey(static_cast<const TCustomGroupBox&>(Control()).Caption()));
    if (box.title() != title) box.setTitle(title);
}

LabelView::LabelView(TControl& control, QWidget* parent) : ControlView(control, new QLabel(parent)) {}

void LabelView::SyncContent() {
    auto& label = static_cast<QLabel&>(*Widget());
    const auto& model = static_cast<const TCustomLabel&>(Control());
    // Lines end as the model writes them (CR LF); the label breaks at LF alone.
    const QString text =
        Text(model.ShowAccelChar() ? StripHotkey(model.Caption()) : model.Caption()).remove(QLatin1Char('\r'));
    if (label.text() != text) label.setText(text);
    label.setWordWrap(model.WordWrap());
    const Qt::Alignment horizontal = model.Alignment() == taRightJustify ? Qt::AlignRight
                                     : model.Alignment() == taCenter     ? Qt::AlignHCenter
                                                                         : Qt::AlignLeft;
    const Qt::Alignment vertical = model.Layout() == tlBottom   ? Qt::AlignBottom
                                   : model.Layout() == tlCenter ? Qt::AlignVCenter
                                                                : Qt::AlignTop;
    label.setAlignment(horizontal | vertical);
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
    if (bar.value() != model.Progress()) {
        // QProgressBar paints itself at once when its text changes; the window's painting that follows
        // a sync (or the event loop) paints it anyway, so it is not painted twice per step.
        bar.setUpdatesEnabled(false);
        bar.setValue(model.Progress());
        bar.setUpdatesEnabled(true);
    }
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
