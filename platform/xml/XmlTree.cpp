#include "platform/xml/XmlTree_p.h"

#include <algorithm>

namespace platform::xml_detail {

XmlTree::XmlTree(xmlDocPtr doc) : doc_(doc) {
    doc_->_private = this;
}

XmlTree::~XmlTree() {
    // Only nodes without a parent are roots of detached trees; the others are freed with their root
    // or with the document. Decide before freeing anything.
    std::vector<xmlNodePtr> roots;
    for (xmlNodePtr node : kept_)
        if (!node->parent) roots.push_back(node);
    std::sort(roots.begin(), roots.end());
    roots.erase(std::unique(roots.begin(), roots.end()), roots.end());
    for (xmlNodePtr root : roots) xmlFreeNode(root);
    xmlFreeDoc(doc_);
}

XmlTree& XmlTree::Of(xmlNodePtr node) {
    return *static_cast<XmlTree*>(node->doc->_private);
}

void XmlTree::Keep(xmlNodePtr node) {
    kept_.push_back(node);
}

void XmlTree::Detach(xmlNodePtr node) {
    xmlUnlinkNode(node);
    Keep(node);
}

void LinkLastChild(xmlNodePtr parent, xmlNodePtr child) {
    child->parent = parent;
    child->next = nullptr;
    child->prev = parent->last;
    if (parent->last)
        parent->last->next = child;
    else
        parent->children = child;
    parent->last = child;
}

}  // namespace platform::xml_detail
