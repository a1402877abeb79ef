/*
 * Keeps one framed QLabel per status panel as direct children of a plain widget, reusing the
 * labels of earlier syncs, adding missing ones and deleting extras, then lays them out left to
 * right.
 */
#include "platform/qt/StatusBarView.h"

#include "platform/qt/QtLook.h"

#include "platform/vcl/StatusBar.h"

#include <QLabel>

namespace platform {
namespace {

}  // namespace

StatusBarView::StatusBarView(TControl& control, QWidget* parent) : ControlView(control, new QWidget(parent)) {
    Widget()->setAutoFillBackground(true);
}

void StatusBarView::SyncContent() {
    const auto& model = static_cast<const TStatusBar&>(Control());
    // A simple panel needs a single label, whatever the panel list holds.
    const int count = model.SimplePanel() ? 1 : model.Panels()->Count();
    QList<QLabel*> labels = Widget()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
    for (int i = static_cast<int>(labels.size()); i < count; ++i) {
        auto* label = new QLabel(Widget());
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->show();
        labels.append(label);
    }
    while (labels.size() > count) delete labels.takeLast();
    int left = 0;
    for (int i = 0; i < count; ++i) {
        QLabel& label = *labels[i];
        const TStatusPanel* panel = model.SimplePanel() ? nullptr : model.Panels()->Items(i);
        const QString text = Text(panel ? panel->Text() : model.SimpleText());
        if (label.text() != text) label.setText(text);
        label.setAlignment(AlignmentOf(panel ? panel->Alignment() : taLeftJustify));
        label.setFrameShadow(panel && panel->Bevel() == pbRaised ? QFrame::Raised : QFrame::Sunken);
        // The last label, or the simple one, takes what is left of the bar's width, never below 0:
        // with a 400-pixel bar and panels of 100, 150 and 80, the last gets 150.
        const int width = !panel || i == count - 1 ? std::max(model.Width() - left, 0) : panel->Width();
        label.setGeometry(left, 0, width, model.Height());
        left += width;
    }
}

}  // namespace platform
