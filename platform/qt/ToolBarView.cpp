/*
 * Makes the widgets of tool bars and their buttons, and keeps each button's text, tooltip, icon
 * and Down state in step with the model; separators and dividers become plain frames that get no
 * content sync.
 */
#include "platform/qt/ToolBarView.h"

#include "platform/qt/QtImages.h"
#include "platform/vcl/ImageList.h"
#include "platform/vcl/ToolBar.h"

#include <QFrame>
#include <QToolButton>

namespace platform {
namespace {

QWidget* MakeButtonWidget(const TControl& control, QWidget* parent) {
    const TToolButtonStyle style = static_cast<const TToolButton&>(control).Style();
    if (style == tbsSeparator || style == tbsDivider) {
        auto* line = new QFrame(parent);
        // A divider draws a vertical line; a separator is an empty frame that only takes space.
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
    // Separator and divider views hold a frame, not a tool button, so they have nothing to sync.
    if (!button) return;
    const auto& model = static_cast<const TToolButton&>(Control());
    // An empty caption falls back to the hint.
    const QString caption = Text(model.Caption().empty() ? model.Hint() : model.Caption());
    if (button->text() != caption) button->setText(caption);
    button->setToolTip(Text(model.Hint()));
    // A button with an image shows the image alone, as a tool bar without captions does.
    const auto* bar = dynamic_cast<const TToolBar*>(model.Parent());
    const TCustomImageList* images = bar ? bar->Images() : nullptr;
    // A key made of the image list's address, its image count and the index is stored on the
    // button, so the icon is rebuilt only when one of them changes, such as a list that gains
    // images.
    const QString image = QStringLiteral("%1:%2:%3")
                              .arg(reinterpret_cast<quintptr>(images))
                              .arg(images ? images->Count() : 0)
                              .arg(model.ImageIndex());
    if (button->property("image").toString() != image) {
        button->setProperty("image", image);
        const QIcon icon = ImageListIcon(images, model.ImageIndex());
        button->setIcon(icon);
        if (images) button->setIconSize(QSize(images->Width(), images->Height()));
        // With no icon, the caption shows instead.
        button->setToolButtonStyle(icon.isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonIconOnly);
    }
    button->setCheckable(model.Style() == tbsCheck);
    // Checked and pressed both follow Down, so a plain button the model holds down also looks
    // pressed.
    if (button->isChecked() != model.Down()) button->setChecked(model.Down());
    button->setDown(model.Down());
}

}  // namespace platform
