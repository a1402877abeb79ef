#pragma once
// Tree views, Delphi's TCustomTreeView and TTreeView, with their nodes (TTreeNodes of TTreeNode). Nodes
// belong to the tree's node list, which frees them; Item(i) counts nodes depth first, so a path such
// as Items_4.Text reaches the fifth node. Deleting the selected node (or one above it) clears Selected.
// The user's arrow keys move the selection through the expanded nodes: OnChanging may veto, OnChange
// follows.

#include "platform/vcl/Event.h"
#include "platform/vcl/WinControl.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class TCustomImageList;
class TCustomTreeView;
class TTreeNodes;

class TTreeNode : public TPersistent {
    QVR_CLASS(TTreeNode, TPersistent)

  public:
    TTreeNode(TTreeNodes& owner, TTreeNode* parent);
    ~TTreeNode() override;

    TTreeNodes* Owner() const { return &owner_; }
    const std::string& Text() const { return text_; }
    void SetText(const std::string& text);
    int32_t ImageIndex() const { return imageIndex_; }
    void SetImageIndex(int32_t imageIndex) { imageIndex_ = imageIndex; }
    int32_t SelectedIndex() const { return selectedIndex_; }
    void SetSelectedIndex(int32_t selectedIndex) { selectedIndex_ = selectedIndex; }
    bool Expanded() const { return expanded_; }
    void SetExpanded(bool expanded);
    void Expand() { SetExpanded(true); }
    void Collapse() { SetExpanded(false); }
    bool Selected() const;
    void SetSelected(bool selected);

    TTreeNode* Parent() const { return parent_; }
    int Count() const { return static_cast<int>(children_.size()); }
    bool HasChildren() const { return !children_.empty(); }
    /// EListError for a bad index.
    TTreeNode* Item(int index) const;
    /// Position among its parent's children.
    int Index() const;
    /// Position in the whole tree, depth first.
    int AbsoluteIndex() const;
    /// 0 for root nodes.
    int Level() const;
    TTreeNode* GetFirstChild() const { return children_.empty() ? nullptr : children_.front().get(); }
    TTreeNode* GetNextSibling() const;
    TTreeNode* GetPrevSibling() const;
    /// The next node depth first; nullptr after the last.
    TTreeNode* GetNext() const;
    /// Deletes the node and its children.
    void Delete();

  private:
    friend class TTreeNodes;

    std::vector<std::unique_ptr<TTreeNode>>& Siblings() const;

    TTreeNodes& owner_;
    TTreeNode* parent_;
    std::vector<std::unique_ptr<TTreeNode>> children_;
    std::string text_;
    int32_t imageIndex_ = -1;
    int32_t selectedIndex_ = -1;
    bool expanded_ = false;
};

class TTreeNodes : public TPersistent {
    QVR_CLASS(TTreeNodes, TPersistent)

  public:
    explicit TTreeNodes(TCustomTreeView& owner);
    ~TTreeNodes() override;

    TCustomTreeView* Owner() const { return &owner_; }
    /// Every node of the tree.
    int Count() const;
    /// Node `index` depth first; EListError for a bad index.
    TTreeNode* Item(int index) const;
    TTreeNode* GetFirstNode() const { return roots_.empty() ? nullptr : roots_.front().get(); }
    /// A new last node at `sibling`'s level (the root level for nullptr).
    TTreeNode* Add(TTreeNode* sibling, const std::string& text);
    /// A new first node at `sibling`'s level.
    TTreeNode* AddFirst(TTreeNode* sibling, const std::string& text);
    /// A new node right before `sibling` (at the end of the root level for nullptr).
    TTreeNode* Insert(TTreeNode* sibling, const std::string& text);
    /// A new last child of `parent` (a root node for nullptr).
    TTreeNode* AddChild(TTreeNode* parent, const std::string& text);
    TTreeNode* AddChildFirst(TTreeNode* parent, const std::string& text);
    void Delete(TTreeNode* node);
    void Clear();

  private:
    friend class TTreeNode;

    TTreeNode* InsertAt(TTreeNode* parent, size_t position, const std::string& text);

    TCustomTreeView& owner_;
    std::vector<std::unique_ptr<TTreeNode>> roots_;
};

/// procedure (Sender; Node: TTreeNode)
using TTVChangedEvent = Event<"TTVChangedEvent", TObject*, TTreeNode*>;
/// procedure (Sender; Node: TTreeNode; var AllowChange: Boolean)
using TTVChangingEvent = Event<"TTVChangingEvent", TObject*, TTreeNode*, bool&>;

class TCustomTreeView : public TWinControl {
    QVR_CLASS(TCustomTreeView, TWinControl)

  public:
    /// 121 by 97, window colour, a tab stop.
    explicit TCustomTreeView(TComponent* owner);
    ~TCustomTreeView() override;

    TTreeNodes* Items() const { return items_.get(); }
    TTreeNode* Selected() const { return selected_; }
    /// Selects a node of this tree (nullptr: none), without events.
    void SetSelected(TTreeNode* node);
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool readOnly) { readOnly_ = readOnly; }
    bool ShowLines() const { return showLines_; }
    void SetShowLines(bool showLines) { showLines_ = showLines; }
    bool ShowRoot() const { return showRoot_; }
    void SetShowRoot(bool showRoot) { showRoot_ = showRoot; }
    /// The node images; cleared when freed.
    TCustomImageList* Images() const { return images_; }
    void SetImages(TCustomImageList* images);

    /// The user selects `node`: OnChanging may veto; false then.
    bool UserSelect(TTreeNode* node);

    TTVChangingEvent OnChanging;
    TTVChangedEvent OnChange;

  protected:
    void KeyDown(uint16_t& key, TShiftState shift) override;
    uint32_t DialogCodes() const override { return DLGC_WANTARROWS; }
    void Notification(TComponent* component, TOperation operation) override;

  private:
    friend class TTreeNodes;

    /// Nodes `node` and those below it are going away.
    void NodeDeleting(const TTreeNode* node);

    std::unique_ptr<TTreeNodes> items_;
    TTreeNode* selected_ = nullptr;
    bool readOnly_ = false;
    bool showLines_ = true;
    bool showRoot_ = true;
    TCustomImageList* images_ = nullptr;
};

class TTreeView : public TCustomTreeView {
    QVR_CLASS(TTreeView, TCustomTreeView)

  public:
    using TCustomTreeView::TCustomTreeView;
};

}  // namespace platform
