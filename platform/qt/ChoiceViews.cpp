#include "platform/qt/ChoiceViews.h"
#include "platform/qt/GuardedCall.h"

#include "platform/vcl/ComboBox.h"
#include "platform/vcl/ListBox.h"
#include "platform/vcl/Strings.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>

namespace platform {
namespace {

QStringList ItemTexts(const TStrings& items, const std::function<QString(std::string_view)>& decode) {
    QStringList texts;
    for (int i = 0; i < items.Count(); ++i) texts << decode(items[i]);
    return texts;
}

}  // namespace

ComboBoxView::ComboBoxView(TControl& control, QWidget* parent) : ControlView(control, new QComboBox(parent)) {
    auto& combo = static_cast<QComboBox&>(*Widget());
    // `activated` comes from the user only, never from Sync.
    QObject::connect(&combo, &QComboBox::activated, &combo, [this](int index) {
        if (ControlAlive()) GuardedCall([&] { static_cast<TCustomComboBox&>(Control()).PickItem(index); });
    });
}

void ComboBoxView::SyncContent() {
    auto& combo = static_cast<QComboBox&>(*Widget());
    const auto& model = static_cast<const TCustomComboBox&>(Control());
    const QStringList items = ItemTexts(*model.Items(), [this](std::string_view text) { return Text(text); });
    QStringList shown;
    for (int i = 0; i < combo.count(); ++i) shown << combo.itemText(i);
    if (shown != items) {
        combo.clear();
        combo.addItems(items);
    }
    if (combo.isEditable() != model.Editable()) combo.setEditable(model.Editable());
    if (combo.maxVisibleItems() != model.DropDownCount()) combo.setMaxVisibleItems(model.DropDownCount());
    if (combo.currentIndex() != model.ItemIndex()) combo.setCurrentIndex(model.ItemIndex());
    if (model.Editable() && combo.lineEdit()->text() != Text(model.Text()))
        combo.lineEdit()->setText(Text(model.Text()));
}

ListBoxView::ListBoxView(TControl& control, QWidget* parent)
    : ControlView(control, new QListWidget(parent)) {}

void ListBoxView::SyncContent() {
    auto& list = static_cast<QListWidget&>(*Widget());
    const auto& model = static_cast<const TCustomListBox&>(Control());
    const QStringList items = ItemTexts(*model.Items(), [this](std::string_view text) { return Text(text); });
    QStringList shown;
    for (int i = 0; i < list.count(); ++i) shown << list.item(i)->text();
    if (shown != items) {
        list.clear();
        list.addItems(items);
    }
    if (list.currentRow() != model.ItemIndex()) list.setCurrentRow(model.ItemIndex());
}

}  // namespace platform
