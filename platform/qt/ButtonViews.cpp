#include "platform/qt/ButtonViews.h"

#include "platform/vcl/Button.h"
#include "platform/vcl/CheckBox.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

namespace platform {
namespace {

void SetCaption(QAbstractButton& button, const QString& caption) {
    if (button.text() != caption) button.setText(caption);
}

}  // namespace

ButtonView::ButtonView(TControl& control, QWidget* parent) : ControlView(control, new QPushButton(parent)) {}

void ButtonView::SyncContent() {
    auto& button = static_cast<QPushButton&>(*Widget());
    SetCaption(button, Text(Control().Caption()));
    button.setDefault(static_cast<const TButton&>(Control()).Default());
}

CheckBoxView::CheckBoxView(TControl& control, QWidget* parent)
    : ControlView(control, new QCheckBox(parent)) {}

void CheckBoxView::SyncContent() {
    auto& box = static_cast<QCheckBox&>(*Widget());
    const auto& model = static_cast<const TCustomCheckBox&>(Control());
    SetCaption(box, Text(model.Caption()));
    box.setTristate(model.AllowGrayed());
    const Qt::CheckState state = model.State() == cbChecked  ? Qt::Checked
                                 : model.State() == cbGrayed ? Qt::PartiallyChecked
                                                             : Qt::Unchecked;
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
    if (button.isChecked() != model.Checked()) button.setChecked(model.Checked());
}

}  // namespace platform
