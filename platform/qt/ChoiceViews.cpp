/*
 * Qt views of combo boxes and list boxes. SyncContent rebuilds the widget's item list only when
 * its texts differ from the model's items. It then installs a TabStopDelegate that draws
 * "left<Tab>right" items in two aligned columns and copies index, selection and check states. The
 * combo box passes a user's pick back to the model through PickItem. In the list box, selection
 * belongs to the model: mouse points in its viewport are turned into model coordinates row by row.
 */
#include "platform/qt/ChoiceViews.h"
#include "platform/qt/GuardedCall.h"

#include "platform/vcl/CheckListBox.h"
#include "platform/vcl/ComboBox.h"
#include "platform/vcl/ListBox.h"
#include "platform/vcl/Strings.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QStyledItemDelegate>

#include <algorithm>

namespace platform {
namespace {

// The display columns of a text, a wide (CJK) character taking two, as the model pads labels in bytes.
int Columns(const QString& text) {
    int columns = 0;
    // Code points from U+1100 up count two columns, so "ab中" is 4 columns.
    for (const QChar c : text) columns += c.unicode() >= 0x1100 ? 2 : 1;
    return columns;
}

// Draws an item "left<Tab>right" in two columns: the right part starts at the tab stop after the left
// part, the stops every `tabWidth` columns of half the font's height (a column as the model's fonts
// measure a byte), so that items padded alike line up. Items without a tab are drawn as they are.
class TabStopDelegate : public QStyledItemDelegate {
  public:
    TabStopDelegate(int tabWidth, QObject* parent) : QStyledItemDelegate(parent), tabWidth_(tabWidth) {}
    void SetTabWidth(int tabWidth) { tabWidth_ = tabWidth; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const QString text = index.data(Qt::DisplayRole).toString();
        const qsizetype tab = text.indexOf('\t');
        // A tab width of 0 or less, or a text without a tab, is painted by the default delegate.
        if (tabWidth_ <= 0 || tab < 0) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem item = option;
        initStyleOption(&item, index);
        const QString left = text.left(tab);
        const QString right = text.mid(tab + 1);
        // With the text cleared, drawControl paints only background, selection and focus; both
        // parts are then drawn over it.
        item.text.clear();
        const QWidget* widget = option.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);
        const QRect area = style->subElementRect(QStyle::SE_ItemViewItemText, &item, widget);
        // The next stop after the left part: with tabWidth 8, a left part of 5 columns gives stop
        // 8, and one of 8 columns gives 16, so the right part always starts past the left.
        const int stop = (Columns(left) / tabWidth_ + 1) * tabWidth_;
        // QFont::pixelSize is -1 for a font sized in points, so the line height is used then:
        // height 16 gives max(-1, 12) / 2 = 6 pixels a column, and stop 8 gives x = 48.
        const int column = std::max(item.font.pixelSize(), item.fontMetrics.height() * 3 / 4) / 2;
        const int x = column * stop;
        painter->save();
        painter->setFont(item.font);
        painter->setPen(item.palette.color(item.state & QStyle::State_Selected ? QPalette::HighlightedText
                                                                               : QPalette::Text));
        // The left part gets the area up to x, clamped to the area's width, and the right part
        // gets the rest.
        const QRect leftRect = area.adjusted(0, 0, -(area.width() - std::min(x, area.width())), 0);
        painter->drawText(leftRect, Qt::AlignLeft | Qt::AlignVCenter,
                          item.fontMetrics.elidedText(left.trimmed(), Qt::ElideRight, leftRect.width()));
        const QRect rightRect = area.adjusted(std::min(x, area.width()), 0, 0, 0);
        painter->drawText(rightRect, Qt::AlignLeft | Qt::AlignVCenter,
                          item.fontMetrics.elidedText(right, Qt::ElideRight, rightRect.width()));
        painter->restore();
    }

  private:
    int tabWidth_;
};

// The delegate of an item view, made on first use.
TabStopDelegate& TabStops(QAbstractItemView& view, int tabWidth) {
    // Qt's default delegate fails the dynamic_cast, so the first sync installs one parented to the
    // view; later syncs reuse it.
    auto* delegate = dynamic_cast<TabStopDelegate*>(view.itemDelegate());
    if (!delegate) {
        delegate = new TabStopDelegate(tabWidth, &view);
        view.setItemDelegate(delegate);
    }
    // The tab width is set again on each sync, so a change in the model's TabWidth takes effect.
    delegate->SetTabWidth(tabWidth);
    return *delegate;
}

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
        // The model may already be destroyed while the widget still emits; the pick goes through
        // GuardedCall.
        if (ControlAlive()) GuardedCall([&] { static_cast<TCustomComboBox&>(Control()).PickItem(index); });
    });
}

void ComboBoxView::SyncContent() {
    auto& combo = static_cast<QComboBox&>(*Widget());
    const auto& model = static_cast<const TCustomComboBox&>(Control());
    const QStringList items = ItemTexts(*model.Items(), [this](std::string_view text) { return Text(text); });
    QStringList shown;
    for (int i = 0; i < combo.count(); ++i) shown << combo.itemText(i);
    // A rebuild resets the combo's current index; the code below sets it again from the model.
    if (shown != items) {
        combo.clear();
        combo.addItems(items);
    }
    TabStops(*combo.view(), model.TabWidth());
    // The drop-down list is at least as wide as the control itself.
    const int dropDownWidth = std::max(model.DropDownWidth(), model.Width());
    if (combo.view()->minimumWidth() != dropDownWidth) combo.view()->setMinimumWidth(dropDownWidth);
    if (combo.isEditable() != model.Editable()) combo.setEditable(model.Editable());
    if (combo.maxVisibleItems() != model.DropDownCount()) combo.setMaxVisibleItems(model.DropDownCount());
    // ItemIndex -1 leaves no current item.
    if (combo.currentIndex() != model.ItemIndex()) combo.setCurrentIndex(model.ItemIndex());
    // The editable text is written after the index, because setting the index replaces the line
    // edit's text.
    if (model.Editable() && combo.lineEdit()->text() != Text(model.Text()))
        combo.lineEdit()->setText(Text(model.Text()));
}

ListBoxView::ListBoxView(TControl& control, QWidget* parent) : ControlView(control, new QListWidget(parent)) {
    auto& list = static_cast<QListWidget&>(*Widget());
    // Every row gets the model's ItemHeight, so the view need not measure each item.
    list.setUniformItemSizes(true);
    // The model selects; the widget must be able to show any selection it makes.
    list.setSelectionMode(QAbstractItemView::MultiSelection);
}

// Only presses on the rows area go to the model; scroll bars keep Qt's handling.
bool ListBoxView::ModelTakesMouse(const QWidget* target) const {
    return target == static_cast<const QListWidget&>(*Widget()).viewport();
}

QPoint ListBoxView::ModelPoint(const QWidget* target, QPoint at) const {
    const auto& list = static_cast<const QListWidget&>(*Widget());
    const auto& model = static_cast<const TCustomListBox&>(Control());
    const QPoint inRows = list.viewport()->mapFrom(target, at);
    const QListWidgetItem* item = list.itemAt(inRows);
    // A point below the last item maps to the row count, one past the last row.
    const int row = item ? list.row(item) : list.count();
    // The y is the middle of that row in model units: ItemHeight 16 and row 3 give 56. The x is
    // kept from the viewport.
    return QPoint(inRows.x(), model.ItemHeight() * row + model.ItemHeight() / 2);
}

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
    TabStops(list, model.TabWidth());
    const auto* checks = dynamic_cast<const TCheckListBox*>(&model);
    for (int i = 0; i < list.count(); ++i) {
        QListWidgetItem& item = *list.item(i);
        // Giving each row the model's height keeps the row arithmetic in ModelPoint matching the
        // drawn rows.
        item.setSizeHint(QSize(-1, model.ItemHeight()));
        if (checks) {
            const Qt::CheckState state = checks->State(i) == cbChecked  ? Qt::Checked
                                         : checks->State(i) == cbGrayed ? Qt::PartiallyChecked
                                                                        : Qt::Unchecked;
            // An item without check-state data shows no check box, so the first sync sets the
            // state even when it is Unchecked.
            if (!item.data(Qt::CheckStateRole).isValid() || item.checkState() != state)
                item.setCheckState(state);
        }
        // Selection is copied item by item; MultiSelection lets any pattern the model holds be
        // shown.
        if (item.isSelected() != model.Selected(i)) item.setSelected(model.Selected(i));
    }
    // NoUpdate moves the current row without touching the selection just copied from the model.
    if (list.currentRow() != model.ItemIndex())
        list.setCurrentRow(model.ItemIndex(), QItemSelectionModel::NoUpdate);
}

}  // namespace platform
