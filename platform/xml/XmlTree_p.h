#pragma once
// Internal to the XML layer: a libxml2 document together with the nodes that left it.
//
// Node handles are plain pointers, so no node may be freed while its document lives: nodes that are
// created and not yet inserted, removed, or replaced are kept here and freed with the tree.

#include <libxml/tree.h>

#include <vector>

namespace platform::xml_detail {

class XmlTree {
  public:
    /// Takes ownership of `doc` and registers itself in it.
    explicit XmlTree(xmlDocPtr doc);
    ~XmlTree();
    XmlTree(const XmlTree&) = delete;
    XmlTree& operator=(const XmlTree&) = delete;

    xmlDocPtr Doc() const { return doc_; }
    /// The tree that owns `node`'s document.
    static XmlTree& Of(xmlNodePtr node);

    /// Keeps a node that is not (or no longer) part of the document.
    void Keep(xmlNodePtr node);
    /// Unlinks `node` from its parent and keeps it.
    void Detach(xmlNodePtr node);

  private:
    xmlDocPtr doc_;
    std::vector<xmlNodePtr> kept_;
};

/// Links `child` (without a parent) as the last child of `parent`. Unlike xmlAddChild it never merges
/// adjacent text nodes, which would free a node a handle may point to.
void LinkLastChild(xmlNodePtr parent, xmlNodePtr child);

}  // namespace platform::xml_detail
