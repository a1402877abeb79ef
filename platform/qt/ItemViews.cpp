/*
 * Shows a model's list view and tree view in Qt widgets. ListViewView keeps a tree widget for the
 * report style and a list widget for the other styles, both filling a plain container, plus a line
 * edit for the caption being edited; SyncContent shows one of the two and copies columns, items,
 * images, checks, selection, current item and editor from the model, rebuilding items only when
 * their texts differ. TreeViewView rebuilds its items only when the depth-first list of levels and
 * texts changes, and tags each item with its node's address. User picks, expansions and collapses
 * go back to the model through that tag, looked up among live nodes, and are ignored while a sync
 * runs. Column widths the user drags go to the model's columns.
 */
#include "platform/qt/ItemViews.h"

#include "platform/qt/EditViews.h"
#include "platform/qt/GuardedCall.h"
#include "platform/qt/QtImages.h"
#include "platform/qt/QtLook.h"
#include "platform/vcl/ImageList.h"
#include "platform/vcl/ListView.h"
#include "platform/vcl/ScopedFlag.h"
#include "platform/vcl/Strings.h"
#include "platform/vcl/TreeView.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <algorithm>
#include <functional>

namespace platform {
namespace {

// Which image an item shows: its index in which list, to set icons only when that changes.
constexpr int kImageIndexRole = Qt::UserRole;
// In list widget items this role instead holds one string key made of the list address and the
// index.
constexpr int kImageListRole = Qt::UserRole + 1;
// A tree item's node.
constexpr int kNodeRole = Qt::UserRole + 2;

// Compares the stored index and list address with the wanted ones, so an unchanged image costs no
// icon lookup; the list address is only compared, never used as a pointer here.
void SetImage(QTreeWidgetItem& item, const TCustomImageList* images, int index) {
    const QVariant list = QVariant::fromValue(reinterpret_cast<quintptr>(images));
    if (item.data(0, kImageIndexRole) == QVariant(index) && item.data(0, kImageListRole) == list) return;
    item.setData(0, kImageIndexRole, index);
    item.setData(0, kImageListRole, list);
    item.setIcon(0, ImageListIcon(images, index));
}

// The cast is unchecked, so it is only for a widget made by MakeTreeWidget.
QTreeWidget& TreeWidget(QWidget* widget) {
    return static_cast<QTreeWidget&>(*widget);
}

QTreeWidget* MakeTreeWidget(QWidget* parent) {
    auto* tree = new QTreeWidget(parent);
    // Lets Qt size every row from one, which keeps long lists cheap to lay out.
    tree->setUniformRowHeights(true);
    return tree;
}

// The nodes' texts and levels depth first: the shape the widget must have.
QStringList Shape(const TTreeNodes& nodes, const std::function<QString(std::string_view)>& decode) {
    QStringList shape;
    // GetNext walks depth first, the order QTreeWidgetItemIterator visits the items AddNodes
    // makes; SyncContent relies on that to pair items with nodes.
    for (const TTreeNode* node = nodes.GetFirstNode(); node; node = node->GetNext())
        shape << QString::number(node->Level()) + '\t' + decode(node->Text());
    return shape;
}

// Adds first and each following sibling under parent, recursing into each one's children, so the
// items mirror the node tree; each item keeps its node's address under kNodeRole.
void AddNodes(QTreeWidgetItem& parent, const TTreeNode& first,
              const std::function<QString(std::string_view)>& decode) {
    for (const TTreeNode* node = &first; node; node = node->GetNextSibling()) {
        auto* item = new QTreeWidgetItem(&parent, QStringList{decode(node->Text())});
        item->setData(0, kNodeRole, QVariant::fromValue(reinterpret_cast<quintptr>(node)));
        if (const TTreeNode* child = node->GetFirstChild()) AddNodes(*item, *child, decode);
    }
}

}  // namespace

// Both widgets are children of a bare container, and SyncContent shows one of them by view style;
// the line edit stays hidden until the model edits a caption.
ListViewView::ListViewView(TControl& control, QWidget* parent)
    : ControlView(control, new QWidget(parent)),
      report_(MakeTreeWidget(Widget())),
      list_(new QListWidget(Widget())),
      editor_(new QLineEdit(Widget())) {
    report_->setRootIsDecorated(false);
    report_->setItemsExpandable(false);
    // The model selects; the widgets must be able to show any selection it makes.
    report_->setSelectionMode(QAbstractItemView::MultiSelection);
    list_->setSelectionMode(QAbstractItemView::MultiSelection);
    // Adjust lays the items out again when the widget resizes; Static keeps the user from dragging
    // them around.
    list_->setResizeMode(QListView::Adjust);
    list_->setMovement(QListView::Static);
    editor_->hide();
    // `sectionResized` also comes from Sync, which sets the widths the model already has.
    QObject::connect(report_->header(), &QHeaderView::sectionResized, report_,
                     [this](int index, int, int width) {
                         auto& model = static_cast<TCustomListView&>(Control());
                         // Skips the spare column the tree keeps when the model has no columns,
                         // and any call after the control is gone.
                         if (!ControlAlive() || index >= model.Columns()->Count()) return;
                         // Sending only a differing width keeps a width that came from the model
                         // from going back to it.
                         if (model.Column(index)->Width() != width)
                             GuardedCall([&] { model.Column(index)->SetWidth(width); });
                     });
}

// Only the item areas take the mouse; the header and scroll bars keep it.
bool ListViewView::ModelTakesMouse(const QWidget* target) const {
    return target == report_->viewport() || target == list_->viewport();
}

// Maps a point to the model by the item under it rather than by pixels, since the two layouts
// differ: the centre of the model's ItemRect for that item. A rect at Left 0, Top 34, 100 wide and
// 17 high gives (50, 42).
QPoint ListViewView::ModelPoint(const QWidget* target, QPoint at) const {
    const auto& model = static_cast<const TCustomListView&>(Control());
    int index = -1;
    // The header and other children of the report count as the report too.
    if (target == report_->viewport() || report_->isAncestorOf(target)) {
        const QPoint inRows = report_->viewport()->mapFrom(target, at);
        if (QTreeWidgetItem* item = report_->itemAt(inRows)) index = report_->indexOfTopLevelItem(item);
    } else {
        const QPoint inItems = list_->viewport()->mapFrom(target, at);
        if (QListWidgetItem* item = list_->itemAt(inItems)) index = list_->row(item);
    }
    if (index < 0) {
        // Beside the items: a point of the model's client area no item covers.
        const int32_t width = std::max(Control().ClientWidth() - 1, 0);
        const int32_t height = std::max(Control().ClientHeight() - 1, 0);
        return QPoint(width, height);
    }
    const TRect rect = model.ItemRect(index);
    return QPoint(rect.Left + rect.Width() / 2, rect.Top + rect.Height() / 2);
}

void ListViewView::SyncContent() {
    const auto& model = static_cast<const TCustomListView&>(Control());
    const bool report = model.ViewStyle() == vsReport;
    // Both widgets follow the container's size, hidden or not, so the one shown after a style
    // change already fits.
    const QRect area(QPoint(0, 0), Widget()->size());
    if (report_->geometry() != area) report_->setGeometry(area);
    if (list_->geometry() != area) list_->setGeometry(area);
    report_->setVisible(report);
    list_->setVisible(!report);
    if (report) {
        SyncColumns();
        SyncReportItems();
    } else {
        SyncListItems();
    }
    // Runs after the items, so the editor is placed on the item rectangles just synced.
    SyncEditor();
}

void ListViewView::SyncColumns() {
    QTreeWidget& tree = *report_;
    const auto& model = static_cast<const TCustomListView&>(Control());
    tree.setHeaderHidden(false);
    // At least one column, so a model without columns still shows its captions.
    const int columns = std::max(model.Columns()->Count(), 1);
    if (tree.columnCount() != columns) tree.setColumnCount(columns);
    for (int i = 0; i < model.Columns()->Count(); ++i) {
        const TListColumn& column = *model.Column(i);
        const QString caption = Text(column.Caption());
        if (tree.headerItem()->text(i) != caption) tree.headerItem()->setText(i, caption);
        tree.headerItem()->setTextAlignment(i, AlignmentOf(column.Alignment()));
        if (tree.columnWidth(i) != column.Width()) tree.setColumnWidth(i, column.Width());
    }
}

// Builds each row's texts first: the caption, then sub-items cut or padded to the column count.
// With 3 columns and sub-items X, Y, Z the row is caption, X, Y. All items are rebuilt only when a
// count or text differs; images, alignment, checks and selection are then updated in place.
void ListViewView::SyncReportItems() {
    QTreeWidget& tree = *report_;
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
        // Clearing drops the selection and current item as well; the loops below set them again
        // from the model.
        tree.clear();
        for (const QStringList& row : rows) tree.addTopLevelItem(new QTreeWidgetItem(row));
    }
    for (int i = 0; i < items.Count(); ++i) {
        const TListItem& item = *items.Item(i);
        QTreeWidgetItem& shown = *tree.topLevelItem(i);
        SetImage(shown, model.SmallImages(), item.ImageIndex());
        for (int column = 0; column < columns && column < model.Columns()->Count(); ++column)
            shown.setTextAlignment(column, AlignmentOf(model.Column(column)->Alignment()));
        // Without check boxes, a check state left from an earlier sync is removed so no box shows.
        if (model.Checkboxes())
            shown.setCheckState(0, item.Checked() ? Qt::Checked : Qt::Unchecked);
        else if (shown.data(0, Qt::CheckStateRole).isValid())
            shown.setData(0, Qt::CheckStateRole, QVariant());
        if (shown.isSelected() != item.Selected()) shown.setSelected(item.Selected());
    }
    // The current item is only moved, never cleared; NoUpdate keeps the selection the loop set,
    // and scrolling brings the item into view.
    const int current = model.ItemIndex();
    QTreeWidgetItem* currentItem = current >= 0 ? tree.topLevelItem(current) : nullptr;
    if (tree.currentItem() != currentItem && currentItem) {
        tree.selectionModel()->setCurrentIndex(tree.indexFromItem(currentItem),
                                               QItemSelectionModel::NoUpdate);
        tree.scrollToItem(currentItem);
    }
}

void ListViewView::SyncListItems() {
    QListWidget& list = *list_;
    const auto& model = static_cast<const TCustomListView&>(Control());
    const TViewStyle style = model.ViewStyle();
    // Large icons above their captions in rows; small icons beside them in rows; a list in columns.
    const QListView::ViewMode mode = style == vsIcon ? QListView::IconMode : QListView::ListMode;
    if (list.viewMode() != mode) list.setViewMode(mode);
    // The list style flows down and wraps into columns; the icon styles flow across and wrap into
    // rows.
    const QListView::Flow flow = style == vsList ? QListView::TopToBottom : QListView::LeftToRight;
    if (list.flow() != flow) list.setFlow(flow);
    list.setWrapping(true);
    const TCustomImageList* images = style == vsIcon ? model.LargeImages() : model.SmallImages();
    const QSize iconSize = images ? QSize(images->Width(), images->Height()) : QSize(16, 16);
    if (list.iconSize() != iconSize) list.setIconSize(iconSize);
    // Icons get a fixed 76 by 64 cell each; an empty size turns the grid off, so other styles size
    // cells to their content.
    const QSize grid = style == vsIcon ? QSize(76, 64) : QSize();
    if (list.gridSize() != grid) list.setGridSize(grid);

    const TListItems& items = *model.Items();
    // The items are rebuilt only when the count or a caption differs, as in the report.
    bool same = list.count() == items.Count();
    for (int i = 0; same && i < items.Count(); ++i)
        same = list.item(i)->text() == Text(items.Item(i)->Caption());
    if (!same) {
        list.clear();
        for (int i = 0; i < items.Count(); ++i) list.addItem(Text(items.Item(i)->Caption()));
    }
    for (int i = 0; i < items.Count(); ++i) {
        const TListItem& item = *items.Item(i);
        QListWidgetItem& shown = *list.item(i);
        // The list address and the index in one string, so a change of either sets the icon again.
        const QVariant key = QVariant::fromValue(
            QStringLiteral("%1:%2").arg(reinterpret_cast<quintptr>(images)).arg(item.ImageIndex()));
        if (shown.data(kImageListRole) != key) {
            shown.setData(kImageListRole, key);
            shown.setIcon(ImageListIcon(images, item.ImageIndex()));
        }
        shown.setTextAlignment(style == vsIcon ? Qt::AlignHCenter | Qt::AlignTop
                                               : Qt::AlignLeft | Qt::AlignVCenter);
        if (shown.isSelected() != item.Selected()) shown.setSelected(item.Selected());
    }
    const int current = model.ItemIndex();
    // A model with no current item leaves the widget's current row as it is.
    if (current >= 0 && list.currentRow() != current) {
        list.setCurrentRow(current, QItemSelectionModel::NoUpdate);
        list.scrollToItem(list.item(current));
    }
}

// Puts the line edit over the item being edited in whichever widget shows, and hides it when the
// model is not editing, when the item is beyond the shown ones, or when its rectangle is invalid.
void ListViewView::SyncEditor() {
    const auto& model = static_cast<const TCustomListView&>(Control());
    const int index = model.IsEditing() ? model.Items()->IndexOf(model.EditingItem()) : -1;
    QRect at;
    if (index >= 0 && model.ViewStyle() == vsReport && index < report_->topLevelItemCount())
        at = report_->visualItemRect(report_->topLevelItem(index)).translated(report_->viewport()->pos());
    else if (index >= 0 && model.ViewStyle() != vsReport && index < list_->count())
        at = list_->visualItemRect(list_->item(index)).translated(list_->viewport()->pos());
    if (!at.isValid()) {
        editor_->hide();
        return;
    }
    // The caption's part of the item, at least wide enough to type in.
    if (model.ViewStyle() == vsIcon) at.setTop(at.bottom() - editor_->sizeHint().height());
    // Every style gets at least the hint's height and 80 pixels of width, so an 18-high, 60-wide
    // item with a 24-high hint gets a 24 by 80 editor.
    at.setHeight(std::max(at.height(), editor_->sizeHint().height()));
    at.setWidth(std::max(at.width(), 80));
    editor_->setGeometry(at);
    editor_->setFont(Widget()->font());
    ShowEditorText(*editor_, model.EditText(), model.EditSelStart(), model.EditSelLength(), model.Font());
}

// Single selection matches the model's one selected node; the three signals carry the user's
// choices back, and the changes SyncContent makes itself are filtered out through syncing_.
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
    // While the flag is set, Picked and Opened ignore the signals that clear, setExpanded and
    // setCurrentItem raise here.
    ScopedFlag syncing(syncing_);
    QTreeWidget& tree = TreeWidget(Widget());
    const auto& model = static_cast<const TCustomTreeView&>(Control());
    const auto decode = [this](std::string_view text) { return Text(text); };
    const QStringList shape = Shape(*model.Items(), decode);
    // The shape is stored on the widget, so an unchanged tree keeps its items, expansion and
    // scroll position.
    if (tree.property("shape").toStringList() != shape) {
        tree.setProperty("shape", shape);
        tree.clear();
        if (const TTreeNode* first = model.Items()->GetFirstNode())
            AddNodes(*tree.invisibleRootItem(), *first, decode);
    }
    tree.setRootIsDecorated(model.ShowRoot());
    QTreeWidgetItem* selected = nullptr;
    const TTreeNode* node = model.Items()->GetFirstNode();
    // Items and nodes are paired in the same depth-first order, and the loop stops at whichever
    // runs out first.
    for (QTreeWidgetItemIterator it(&tree); *it && node; ++it, node = node->GetNext()) {
        QTreeWidgetItem& item = **it;
        // Items made for nodes since freed and replaced at the same address show the new node.
        item.setData(0, kNodeRole, QVariant::fromValue(reinterpret_cast<quintptr>(node)));
        if (item.isExpanded() != node->Expanded()) item.setExpanded(node->Expanded());
        // A selected node shows its SelectedIndex image, and every other node its ImageIndex.
        SetImage(item, model.Images(), node->Selected() ? node->SelectedIndex() : node->ImageIndex());
        if (node->Selected()) selected = &item;
    }
    // With no selected node, the current item and the selection are cleared.
    if (tree.currentItem() != selected) {
        tree.setCurrentItem(selected);
        if (selected) tree.scrollToItem(selected);
    }
    if (!selected) tree.clearSelection();
}

// Returns the stored address only if a node of the live tree still has it, so an item whose node
// was freed yields null rather than a stale pointer; the search is linear in the number of nodes.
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
    // Taken before the call because UserSelect may free the control; the flag tells whether
    // Invalidate may still run.
    const auto alive = model.Alive();
    if (node != model.Selected()) GuardedCall([&] { model.UserSelect(node); });
    // A refused pick changes nothing in the model; the widget must show its selection again.
    if (*alive) model.Invalidate();
}

void TreeViewView::Opened(QTreeWidgetItem* item, bool expanded) {
    if (syncing_) return;
    // The node keeps the expanded state, and the next sync sets the item from it.
    if (TTreeNode* node = NodeOf(item)) GuardedCall([&] { node->SetExpanded(expanded); });
}

}  // namespace platform
