#include "platform/qt/ItemViews.h"

#include "platform/qt/GuardedCall.h"
#include "platform/qt/QtImages.h"
#include "platform/qt/QtLook.h"
#include "platform/vcl/ListView.h"
#include "platform/vcl/ScopedFlag.h"
#include "platform/vcl/Strings.h"
#include "platform/vcl/TreeView.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <algorithm>
#include <functional>

namespace platform {
namespace {

// The model's rows in a list view: 17 pixels high below a header as high.
constexpr int kModelRowHeight = 17;
// Which image an item shows: its index in which list, to set icons only when that changes.
constexpr int kImageIndexRole = Qt::UserRole;
constexpr int kImageListRole = Qt::UserRole + 1;
// A tree item's node.
constexpr int kNodeRole = Qt::UserRole + 2;

void SetImage(QTreeWidgetItem& item, const TCustomImageList* images, int index) {
    const QVariant list = QVariant::fromValue(reinterpret_cast<quintptr>(images));
    if (item.data(0, kImageIndexRole) == QVariant(index) && item.data(0, kImageListRole) == list) return;
    item.setData(0, kImageIndexRole, index);
    item.setData(0, kImageListRole, list);
    item.setIcon(0, ImageListIcon(images, index));
}

QTreeWidget& TreeWidget(QWidget* widget) {
    return static_cast<QTreeWidget&>(*widget);
}

QTreeWidget* MakeTreeWidget(QWidget* parent) {
    auto* tree = new QTreeWidget(parent);
    tree->setUniformRowHeights(true);
    return tree;
}

// The nodes' texts and levels depth first: the shape the widget must have.
QStringList Shape(const TTreeNodes& nodes, const std::function<QString(std::string_view)>& decode) {
    QStringList shape;
    for (const TTreeNode* node = nodes.GetFirstNode(); node; node = node->GetNext())
        shape << QString::number(node->Level()) + '\t' + decode(node->Text());
    return shape;
}

void AddNodes(QTreeWidgetItem& parent, const TTreeNode& first,
              const std::function<QString(std::string_view)>& decode) {
    for (const TTreeNode* node = &first; node; node = node->GetNextSibling()) {
        auto* item = new QTreeWidgetItem(&parent, QStringList{decode(node->Text())});
        item->setData(0, kNodeRole, QVariant::fromValue(reinterpret_cast<quintptr>(node)));
        if (const TTreeNode* child = node->GetFirstChild()) AddNodes(*item, *child, decode);
    }
}

}  // namespace

ListViewView::ListViewView(TControl& control, QWidget* parent)
    : ControlView(control, MakeTreeWidget(parent)) {
    QTreeWidget& tree = TreeWidget(Widget());
    tree.setRootIsDecorated(false);
    tree.setItemsExpandable(false);
    // The model selects; the widget must be able to show any selection it makes.
    tree.setSelectionMode(QAbstractItemView::MultiSelection);
    // `sectionResized` also comes from Sync, which sets the widths the model already has.
    QObject::connect(tree.header(), &QHeaderView::sectionResized, &tree, [this](int index, int, int width) {
        auto& model = static_cast<TCustomListView&>(Control());
        if (!ControlAlive() || index >= model.Columns()->Count()) return;
        if (model.Column(index)->Width() != width) GuardedCall([&] { model.Column(index)->SetWidth(width); });
    });
}

bool ListViewView::ModelTakesMouse(const QWidget* target) const {
    const QTreeWidget& tree = TreeWidget(Widget());
    return target == tree.viewport();
}

QPoint ListViewView::ModelPoint(const QWidget* target, QPoint at) const {
    const QTreeWidget& tree = TreeWidget(Widget());
    const QPoint inRows = tree.viewport()->mapFrom(target, at);
    QTreeWidgetItem* item = tree.itemAt(inRows);
    const int row = item ? tree.indexOfTopLevelItem(item) : tree.topLevelItemCount();
    const int x = std::clamp(inRows.x(), 0, std::max(Control().ClientWidth() - 1, 0));
    return QPoint(x, kModelRowHeight * (row + 1) + kModelRowHeight / 2);
}

void ListViewView::SyncContent() {
    SyncColumns();
    SyncItems();
}

void ListViewView::SyncColumns() {
    QTreeWidget& tree = TreeWidget(Widget());
    const auto& model = static_cast<const TCustomListView&>(Control());
    const bool report = model.ViewStyle() == vsReport;
    tree.setHeaderHidden(!report);
    const int columns = report ? std::max(model.Columns()->Count(), 1) : 1;
    if (tree.columnCount() != columns) tree.setColumnCount(columns);
    if (!report) return;
    for (int i = 0; i < model.Columns()->Count(); ++i) {
        const TListColumn& column = *model.Column(i);
        const QString caption = Text(column.Caption());
        if (tree.headerItem()->text(i) != caption) tree.headerItem()->setText(i, caption);
        tree.headerItem()->setTextAlignment(i, AlignmentOf(column.Alignment()));
        if (tree.columnWidth(i) != column.Width()) tree.setColumnWidth(i, column.Width());
    }
}

void ListViewView::SyncItems() {
    QTreeWidget& tree = TreeWidget(Widget());
    const auto& model = static_cast<const TCustomListView&>(Control());
    const TListItems& items = *model.Items();
    const int columns = tree.columnCount();
    std::vector<QStringList> rows;
    for (int i = 0; i < items.Count(); ++i) {
        const TListItem& item = *items.Item(i);
        QStringList row{Text(item.Caption())};
        for (int sub = 0; sub < item.SubItems()->Count() && row.size() < columns; ++sub)
            row << Text((*item.SubItems())[sub]);
        while (row.size() < columns) row << QString();
        rows.push_back(row);
    }
    bool same = tree.topLevelItemCount() == items.Count();
    for (int i = 0; same && i < items.Count(); ++i)
        for (int column = 0; same && column < columns; ++column)
            same = tree.topLevelItem(i)->text(column) == rows[i][column];
    if (!same) {
        tree.clear();
        for (const QStringList& row : rows) tree.addTopLevelItem(new QTreeWidgetItem(row));
    }
    const TCustomImageList* images = model.ViewStyle() == vsIcon ? model.LargeImages() : model.SmallImages();
    for (int i = 0; i < items.Count(); ++i) {
        const TListItem& item = *items.Item(i);
        QTreeWidgetItem& shown = *tree.topLevelItem(i);
        SetImage(shown, images, item.ImageIndex());
        for (int column = 1; column < columns && column - 1 < model.Columns()->Count(); ++column)
            shown.setTextAlignment(column, AlignmentOf(model.Column(column)->Alignment()));
        if (model.Checkboxes())
            shown.setCheckState(0, item.Checked() ? Qt::Checked : Qt::Unchecked);
        else if (shown.data(0, Qt::CheckStateRole).isValid())
            shown.setData(0, Qt::CheckStateRole, QVariant());
        if (shown.isSelected() != item.Selected()) shown.setSelected(item.Selected());
    }
    const int current = model.ItemIndex();
    QTreeWidgetItem* currentItem = current >= 0 ? tree.topLevelItem(current) : nullptr;
    if (tree.currentItem() != currentItem && currentItem) {
        tree.selectionModel()->setCurrentIndex(tree.indexFromItem(currentItem),
                                               QItemSelectionModel::NoUpdate);
        tree.scrollToItem(currentItem);
    }
}

TreeViewView::TreeViewView(TControl& control, QWidget* parent)
    : ControlView(control, MakeTreeWidget(parent)) {
    QTreeWidget& tree = TreeWidget(Widget());
    tree.setHeaderHidden(true);
    tree.setSelectionMode(QAbstractItemView::SingleSelection);
    QObject::connect(&tree, &QTreeWidget::currentItemChanged, &tree,
                     [this](QTreeWidgetItem* current) { Picked(current); });
    QObject::connect(&tree, &QTreeWidget::itemExpanded, &tree,
                     [this](QTreeWidgetItem* item) { Opened(item, true); });
    QObject::connect(&tree, &QTreeWidget::itemCollapsed, &tree,
                     [this](QTreeWidgetItem* item) { Opened(item, false); });
}

void TreeViewView::SyncContent() {
    ScopedFlag syncing(syncing_);
    QTreeWidget& tree = TreeWidget(Widget());
    const auto& model = static_cast<const TCustomTreeView&>(Control());
    const auto decode = [this](std::string_view text) { return Text(text); };
    const QStringList shape = Shape(*model.Items(), decode);
    if (tree.property("shape").toStringList() != shape) {
        tree.setProperty("shape", shape);
        tree.clear();
        if (const TTreeNode* first = model.Items()->GetFirstNode())
            AddNodes(*tree.invisibleRootItem(), *first, decode);
    }
    tree.setRootIsDecorated(model.ShowRoot());
    QTreeWidgetItem* selected = nullptr;
    const TTreeNode* node = model.Items()->GetFirstNode();
    for (QTreeWidgetItemIterator it(&tree); *it && node; ++it, node = node->GetNext()) {
        QTreeWidgetItem& item = **it;
        // Items made for nodes since freed and replaced at the same address show the new node.
        item.setData(0, kNodeRole, QVariant::fromValue(reinterpret_cast<quintptr>(node)));
        if (item.isExpanded() != node->Expanded()) item.setExpanded(node->Expanded());
        SetImage(item, model.Images(), node->Selected() ? node->SelectedIndex() : node->ImageIndex());
        if (node->Selected()) selected = &item;
    }
    if (tree.currentItem() != selected) {
        tree.setCurrentItem(selected);
        if (selected) tree.scrollToItem(selected);
    }
    if (!selected) tree.clearSelection();
}

TTreeNode* TreeViewView::NodeOf(const QTreeWidgetItem* item) const {
    if (!item || !ControlAlive()) return nullptr;
    const auto wanted = item->data(0, kNodeRole).value<quintptr>();
    const auto& model = static_cast<const TCustomTreeView&>(Control());
    for (TTreeNode* node = model.Items()->GetFirstNode(); node; node = node->GetNext())
        if (reinterpret_cast<quintptr>(node) == wanted) return node;
    return nullptr;
}

void TreeViewView::Picked(QTreeWidgetItem* item) {
    if (syncing_) return;
    TTreeNode* node = NodeOf(item);
    if (!node) return;
    auto& model = static_cast<TCustomTreeView&>(Control());
    const auto alive = model.Alive();
    if (node != model.Selected()) GuardedCall([&] { model.UserSelect(node); });
    // A refused pick changes nothing in the model; the widget must show its selection again.
    if (*alive) model.Invalidate();
}

void TreeViewView::Opened(QTreeWidgetItem* item, bool expanded) {
    if (syncing_) return;
    if (TTreeNode* node = NodeOf(item)) GuardedCall([&] { node->SetExpanded(expanded); });
}

}  // namespace platform
