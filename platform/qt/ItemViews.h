#pragma once
// List views and tree views as Qt item views: items, columns, images and the selection, all the
// model's. A list view shows its report style as a tree widget with a header and its icon, small-icon
// and list styles as a list widget laid out that way; its clicks go to the model at the middle of the
// model's place for the item under the mouse (the widget lays items out in its own sizes), and while
// the model edits a caption in place a line edit over the item shows the edited text. A tree view
// handles the mouse itself and hands the node the user picked or opened to the model, which may veto
// the pick.

#include "platform/qt/ControlView.h"

class QLineEdit;
class QListWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace platform {

class TControl;
class TTreeNode;

class ListViewView : public ControlView {
  public:
    ListViewView(TControl& control, QWidget* parent);
    /// The rows take the mouse; the header and the scroll bars keep it.
    bool ModelTakesMouse(const QWidget* target) const override;
    QPoint ModelPoint(const QWidget* target, QPoint at) const override;

  protected:
    void SyncContent() override;

  private:
    void SyncColumns();
    void SyncReportItems();
    void SyncListItems();
    void SyncEditor();

    QTreeWidget* report_;
    QListWidget* list_;
    QLineEdit* editor_;
};

class TreeViewView : public ControlView {
  public:
    TreeViewView(TControl& control, QWidget* parent);
    bool ModelTakesMouse(const QWidget*) const override { return false; }

  protected:
    void SyncContent() override;

  private:
    /// The live node an item shows; nullptr when it went.
    TTreeNode* NodeOf(const QTreeWidgetItem* item) const;
    void Picked(QTreeWidgetItem* item);
    void Opened(QTreeWidgetItem* item, bool expanded);

    /// Sync is writing the widget: its signals are not the user's.
    bool syncing_ = false;
};

}  // namespace platform
