/*
 * Qt widget views of button controls. Each constructor creates its Qt widget, and SyncContent
 * copies the model's state onto it. Values are written only when they differ from what the widget
 * shows, so repeated syncs skip redundant repaints and state-change signals. BitBtnView runs
 * ButtonView's sync and then adds the glyph and its layout. Speed buttons use a tool button so
 * that the icon can sit above the text.
 */
#include "platform/qt/ButtonViews.h"

#include "platform/qt/QtImages.h"
#include "platform/vcl/BitBtn.h"
#include "platform/vcl/Bitmap.h"
#include "platform/vcl/Button.h"
#include "platform/vcl/CheckBox.h"
#include "platform/vcl/SpeedButton.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include <algorithm>

namespace platform {
namespace {

void SetCaption(QAbstractButton& button, const QString& caption) {
    // Setting the text only when it differs avoids a relayout and repaint on every sync.
    if (button.text() != caption) button.setText(caption);
}

// Sets the glyph when its pixels changed since the last time.
void SetGlyph(QAbstractButton& button, const TBitmap& glyph, int count) {
    // An empty glyph gives a null image, so clearing a glyph is still noticed as a change.
    const QImage image = glyph.Empty() ? QImage() : ToQImage(glyph, true);
    // The last image is kept in the widget's "glyph" dynamic property; unchanged pixels skip
    // rebuilding the icon.
    if (button.property("glyph").value<QImage>() == image) return;
    button.setProperty("glyph", image);
    button.setIcon(GlyphIcon(glyph, count));
    // The bitmap holds `count` images side by side, so a 64x16 glyph with count 4 gives a 16x16
    // icon; std::max keeps a count of 0 from dividing by zero.
    if (!glyph.Empty()) button.setIconSize(QSize(glyph.Width() / std::max(count, 1), glyph.Height()));
}

// Qt puts the icon left of the text, or right of it in a right-to-left layout; above it only in tool
// buttons. A glyph below its caption is shown above it.
Qt::LayoutDirection DirectionOf(TButtonLayout layout) {
    return layout == blGlyphRight ? Qt::RightToLeft : Qt::LeftToRight;
}

}  // namespace

ButtonView::ButtonView(TControl& control, QWidget* parent) : ControlView(control, new QPushButton(parent)) {}

void ButtonView::SyncContent() {
    auto& button = static_cast<QPushButton&>(*Widget());
    SetCaption(button, Text(Control().Caption()));
    // The default flag comes from the model on every sync.
    button.setDefault(static_cast<const TButton&>(Control()).Default());
}

void BitBtnView::SyncContent() {
    ButtonView::SyncContent();
    auto& button = static_cast<QPushButton&>(*Widget());
    const auto& model = static_cast<const TBitBtn&>(Control());
    SetGlyph(button, *model.Glyph(), model.NumGlyphs());
    button.setLayoutDirection(DirectionOf(model.Layout()));
}

SpeedButtonView::SpeedButtonView(TControl& control, QWidget* parent)
    : ControlView(control, new QToolButton(parent)) {
    // NoFocus keeps a click on the button from taking focus from the current control.
    Widget()->setFocusPolicy(Qt::NoFocus);
}

void SpeedButtonView::SyncContent() {
    auto& button = static_cast<QToolButton&>(*Widget());
    const auto& model = static_cast<const TSpeedButton&>(Control());
    SetCaption(button, Text(model.Caption()));
    SetGlyph(button, *model.Glyph(), model.NumGlyphs());
    const bool vertical = model.Layout() == blGlyphTop || model.Layout() == blGlyphBottom;
    // The checks run in this order: no caption gives icon only, even without a glyph; a caption
    // without a glyph gives text only; a top or bottom layout puts the text under the icon;
    // otherwise the text is beside it.
    button.setToolButtonStyle(model.Caption().empty()  ? Qt::ToolButtonIconOnly
                              : model.Glyph()->Empty() ? Qt::ToolButtonTextOnly
                              : vertical               ? Qt::ToolButtonTextUnderIcon
                                                       : Qt::ToolButtonTextBesideIcon);
    button.setLayoutDirection(DirectionOf(model.Layout()));
    button.setAutoRaise(model.Flat());
    // Qt ignores setChecked on a button that is not checkable, so with GroupIndex 0 the Down state
    // is not shown.
    button.setCheckable(model.GroupIndex() != 0);
    // Comparing first avoids emitting toggled when nothing changed.
    if (button.isChecked() != model.Down()) button.setChecked(model.Down());
}

CheckBoxView::CheckBoxView(TControl& control, QWidget* parent)
    : ControlView(control, new QCheckBox(parent)) {}

void CheckBoxView::SyncContent() {
    auto& box = static_cast<QCheckBox&>(*Widget());
    const auto& model = static_cast<const TCustomCheckBox&>(Control());
    SetCaption(box, Text(model.Caption()));
    box.setTristate(model.AllowGrayed());
    // cbChecked maps to Checked and cbGrayed to PartiallyChecked; every other state shows as
    // Unchecked.
    const Qt::CheckState state = model.State() == cbChecked  ? Qt::Checked
                                 : model.State() == cbGrayed ? Qt::PartiallyChecked
                                                             : Qt::Unchecked;
    // Writing only a differing state keeps stateChanged from firing on each sync.
    if (box.checkState() != state) box.setCheckState(state);
}

RadioButtonView::RadioButtonView(TControl& control, QWidget* parent)
    : ControlView(control, new QRadioButton(parent)) {
    // The model unchecks the other radio buttons itself.
    static_cast<QRadioButton*>(Widget())->setAutoExclusive(false);
}

void RadioButtonView::SyncContent() {
    auto& button = static_cast<QRadioButton&>(*Widget());
    const auto& model = static_cast<const TRadioButton&>(Control());
    SetCaption(button, Text(model.Caption()));
    // With auto-exclusion off, each radio button shows exactly the model's Checked value.
    if (button.isChecked() != model.Checked()) button.setChecked(model.Checked());
}

}  // namespace platform
