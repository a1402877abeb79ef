/*
 * Keeps a tree's nodes and its selection. TTreeNodes owns the root nodes and each TTreeNode owns
 * its children through unique_ptr vectors, while parent, owner and selection pointers do not own.
 * Changes to text, expansion, selection or structure invalidate the view through the references
 * from node to list to tree view. Depth-first order comes from GetNext. Node counts, absolute
 * indexes and list indexing all walk that order from the first root, so they take time in
 * proportion to the nodes passed.
 */
#include "platform/vcl/TreeView.h"

#include "platform/vcl/ImageList.h"
#include "platform/vcl/ListIndex.h"
#include "platform/vcl/PropertyBuilder.h"

#include <algorithm>

namespace platform {
QVR_PUBLISHED(TTreeNode, p) {}

TTreeNode::TTreeNode(TTreeNodes& owner, TTreeNode* parent) : owner_(owner), parent_(parent) {}

TTreeNode::~TTreeNode() = default;

void TTreeNode::SetText(const std::string& text) {
    text_ = text;
    owner_.owner_.Invalidate();
}

void TTreeNode::SetExpanded(bool expanded) {
    expanded_ = expanded;
    owner_.owner_.Invalidate();
}

bool TTreeNode::Selected() const {
    return owner_.owner_.Selected() == this;
}

// Deselecting clears the view's selection only when this node holds it; a selection on another
// node stays.
void TTreeNode::SetSelected(bool selected) {
    if (selected)
        owner_.owner_.SetSelected(this);
    else if (Selected())
        owner_.owner_.SetSelected(nullptr);
}

TTreeNode* TTreeNode::Item(int index) const {
    CheckListIndex(index, Count());
    return children_[index].get();
}

// Finds itself by pointer in its sibling vector; a node missing from that vector would get the
// vector's size.
int TTreeNode::Index() const {
    const auto& siblings = Siblings();
    const auto found = std::find_if(siblings.begin(), siblings.end(),
                                    [this](const auto& node) { return node.get() == this; });
    return static_cast<int>(found - siblings.begin());
}

// Counts the nodes passed in depth-first order before this one, expanded or not. With roots A
// (children A1, A2) and B, B gets 3.
int TTreeNode::AbsoluteIndex() const {
    int index = 0;
    for (const TTreeNode* node = owner_.GetFirstNode(); node && node != this; node = node->GetNext()) ++index;
    return index;
}

int TTreeNode::Level() const {
    int level = 0;
    for (const TTreeNode* node = parent_; node; node = node->parent_) ++level;
    return level;
}

TTreeNode* TTreeNode::GetNextSibling() const {
    const auto& siblings = Siblings();
    const size_t next = static_cast<size_t>(Index()) + 1;
    return next < siblings.size() ? siblings[next].get() : nullptr;
}

TTreeNode* TTreeNode::GetPrevSibling() const {
    const int index = Index();
    return index > 0 ? Siblings()[index - 1].get() : nullptr;
}

// Pre-order step: the first child if there is one. Otherwise the next sibling of this node or of
// its nearest ancestor that has one, so after A2, the last child of A, comes B.
TTreeNode* TTreeNode::GetNext() const {
    if (TTreeNode* child = GetFirstChild()) return child;
    for (const TTreeNode* node = this; node; node = node->parent_)
        if (TTreeNode* sibling = node->GetNextSibling()) return sibling;
    return nullptr;
}

void TTreeNode::Delete() {
    owner_.Delete(this);
}

// Root nodes have no parent, so their siblings are the list's root vector.
std::vector<std::unique_ptr<TTreeNode>>& TTreeNode::Siblings() const {
    return parent_ ? parent_->children_ : owner_.roots_;
}

QVR_PUBLISHED(TTreeNodes, p) {}

TTreeNodes::TTreeNodes(TCustomTreeView& owner) : owner_(owner) {}

TTreeNodes::~TTreeNodes() = default;

int TTreeNodes::Count() const {
    int count = 0;
    for (const TTreeNode* node = GetFirstNode(); node; node = node->GetNext()) ++count;
    return count;
}

TTreeNode* TTreeNodes::Item(int index) const {
    CheckListIndex(index, Count());
    TTreeNode* node = GetFirstNode();
    while (index-- > 0) node = node->GetNext();
    return node;
}

TTreeNode* TTreeNodes::Add(TTreeNode* sibling, const std::string& text) {
    TTreeNode* parent = sibling ? sibling->parent_ : nullptr;
    return InsertAt(parent, parent ? parent->children_.size() : roots_.size(), text);
}

TTreeNode* TTreeNodes::AddFirst(TTreeNode* sibling, const std::string& text) {
    return InsertAt(sibling ? sibling->parent_ : nullptr, 0, text);
}

// Inserts at sibling's current index, so the new node takes that slot and sibling moves one place
// later.
TTreeNode* TTreeNodes::Insert(TTreeNode* sibling, const std::string& text) {
    if (!sibling) return InsertAt(nullptr, roots_.size(), text);
    return InsertAt(sibling->parent_, static_cast<size_t>(sibling->Index()), text);
}

TTreeNode* TTreeNodes::AddChild(TTreeNode* parent, const std::string& text) {
    return InsertAt(parent, parent ? parent->children_.size() : roots_.size(), text);
}

TTreeNode* TTreeNodes::AddChildFirst(TTreeNode* parent, const std::string& text) {
    return InsertAt(parent, 0, text);
}

// Ignores nullptr and nodes of another list. NodeDeleting runs before the erase, while the node's
// parent chain is still valid. Erasing the unique_ptr then frees the node and, through its
// children_ vector, all its descendants.
void TTreeNodes::Delete(TTreeNode* node) {
    if (!node || &node->owner_ != this) return;
    owner_.NodeDeleting(node);
    auto& siblings = node->Siblings();
    siblings.erase(siblings.begin() + node->Index());
    owner_.Invalidate();
}

// The selection is cleared before the roots are freed, so selected_ never points at a freed node.
void TTreeNodes::Clear() {
    owner_.SetSelected(nullptr);
    roots_.clear();
    owner_.Invalidate();
}

// Position must lie between 0 and the sibling vector's size; the callers pass 0, the end, or an
// existing sibling's index. Text is set on the field directly, so the view is invalidated only
// once, below.
TTreeNode* TTreeNodes::InsertAt(TTreeNode* parent, size_t position, const std::string& text) {
    auto& siblings = parent ? parent->children_ : roots_;
    auto node = std::make_unique<TTreeNode>(*this, parent);
    node->text_ = text;
    TTreeNode* added =
        siblings.insert(siblings.begin() + static_cast<ptrdiff_t>(position), std::move(node))->get();
    owner_.Invalidate();
    return added;
}

QVR_PUBLISHED(TCustomTreeView, p) {
    p.Object("Images", &TCustomTreeView::Images, &TCustomTreeView::SetImages);
    p.Object("Items", &TCustomTreeView::Items, nullptr);
    p.Property("ReadOnly", &TCustomTreeView::ReadOnly, &TCustomTreeView::SetReadOnly);
    p.Property("ShowLines", &TCustomTreeView::ShowLines, &TCustomTreeView::SetShowLines);
    p.Property("ShowRoot", &TCustomTreeView::ShowRoot, &TCustomTreeView::SetShowRoot);
    p.Event("OnChange", &TCustomTreeView::OnChange);
    p.Event("OnChanging", &TCustomTreeView::OnChanging);
}

TCustomTreeView::TCustomTreeView(TComponent* owner)
    : TWinControl(owner), items_(std::make_unique<TTreeNodes>(*this)) {
    SetBounds(0, 0, 121, 97);
    SetColor(clWindow);
    SetTabStop(true);
}

TCustomTreeView::~TCustomTreeView() = default;

// Nodes of another tree are ignored without error, and nullptr clears the selection; no events
// fire here.
void TCustomTreeView::SetSelected(TTreeNode* node) {
    if (node && node->Owner() != items_.get()) return;
    selected_ = node;
    Invalidate();
}

void TCustomTreeView::SetImages(TCustomImageList* images) {
    images_ = images;
    if (images) images->FreeNotification(this);
}

// Choosing the current node returns true with no events. It returns false when OnChanging clears
// allowChange or when *alive has become false by then. Only otherwise does it select and fire
// OnChange.
bool TCustomTreeView::UserSelect(TTreeNode* node) {
    if (node == selected_) return true;
    bool allowChange = true;
    const auto alive = Alive();
    OnChanging(this, node, allowChange);
    if (!*alive || !allowChange) return false;
    SetSelected(node);
    OnChange(this, node);
    return true;
}

void TCustomTreeView::KeyDown(uint16_t& key, TShiftState shift) {
    const auto alive = Alive();
    TWinControl::KeyDown(key, shift);
    // Base KeyDown may end the control's life, so nothing here runs unless *alive still holds.
    if (!*alive) return;
    // The nodes a user sees: roots, and the children of expanded nodes.
    std::vector<TTreeNode*> shown;
    for (TTreeNode* node = items_->GetFirstNode(); node; node = node->GetNext()) {
        // A node is shown only when every ancestor is expanded, not just its parent.
        bool visible = true;
        for (TTreeNode* parent = node->Parent(); parent; parent = parent->Parent())
            visible = visible && parent->Expanded();
        if (visible) shown.push_back(node);
    }
    if (shown.empty()) return;
    // When selected_ is not among the shown nodes (nullptr, or inside a collapsed branch), either
    // arrow selects the first shown node.
    const auto current = std::find(shown.begin(), shown.end(), selected_);
    switch (key) {
        case VK_DOWN:
            // Down stops at the last shown node. With three shown and the third selected, min
            // yields the third again, which UserSelect accepts with no events.
            UserSelect(current == shown.end() ? shown.front() : *std::min(current + 1, shown.end() - 1));
            break;
        case VK_UP:
            UserSelect(current == shown.end() || current == shown.begin() ? shown.front() : *(current - 1));
            break;
        case VK_RIGHT:
            // Right and Left change expansion only; the selection stays and no events fire.
            if (selected_) selected_->Expand();
            break;
        case VK_LEFT:
            if (selected_) selected_->Collapse();
            break;
        default:
            break;
    }
}

void TCustomTreeView::Notification(TComponent* component, TOperation operation) {
    TWinControl::Notification(component, operation);
    if (operation == opRemove && component == images_) images_ = nullptr;
}

// Walks up from the selection. If `node` is the selected node or one of its ancestors, the
// selection is cleared directly, without Invalidate or events.
void TCustomTreeView::NodeDeleting(const TTreeNode* node) {
    for (const TTreeNode* step = selected_; step; step = step->Parent())
        if (step == node) {
            selected_ = nullptr;
            return;
        }
}

QVR_PUBLISHED(TTreeView, p) {}

}  // namespace platform
