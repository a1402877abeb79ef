#pragma once
// A node of an XmlDocument: a light, copyable handle that does not own the node.
//
// A handle stays valid as long as its document lives, also after its node was removed from the tree
// or the document was loaded again (the document keeps such nodes until it is destroyed). A null
// handle (default-constructed, or the answer "nothing there") is false, reads as empty and ignores
// every change. Text in and out is ANSI text of the process code page (see XmlDocument.h).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct _xmlNode;  // libxml2's node; only the implementation sees inside

namespace platform {

enum class XmlNodeType { Element, Attribute, Text, CData, Comment, ProcessingInstruction, Other };

struct XmlAttribute {
    std::string name;
    std::string value;
    friend bool operator==(const XmlAttribute&, const XmlAttribute&) = default;
};

class XmlNode;
using XmlNodeList = std::vector<XmlNode>;

class XmlNode {
  public:
    XmlNode() = default;

    explicit operator bool() const { return node_ != nullptr; }
    /// Same node.
    friend bool operator==(const XmlNode&, const XmlNode&) = default;

    XmlNodeType Type() const;
    /// The tag or attribute name (with its prefix); "#text", "#cdata-section", "#comment"; a
    /// processing instruction's target.
    std::string NodeName() const;

    /// The text content: of an element, all text below it; of an attribute, its value.
    std::string Text() const;
    /// The same in another code page than the process's (the process code page when `codePage` is not
    /// supported), so no character is lost on a way through the process code page.
    std::string Text(unsigned codePage) const;
    /// Replaces the content: an element's children give way to one text node (none for "").
    void SetText(std::string_view text) const;

    /// An element's attribute value; nullopt when the attribute is absent.
    std::optional<std::string> GetAttribute(std::string_view name) const;
    /// Sets or adds an element's attribute; an invalid name is ignored.
    void SetAttribute(std::string_view name, std::string_view value) const;
    void RemoveAttribute(std::string_view name) const;
    /// An element's attributes in document order.
    std::vector<XmlAttribute> Attributes() const;
    /// The same with names and values in another code page (see Text).
    std::vector<XmlAttribute> Attributes(unsigned codePage) const;

    /// XPath relative to this node; a bad expression selects nothing.
    XmlNode SelectSingleNode(std::string_view xpath) const;
    XmlNodeList SelectNodes(std::string_view xpath) const;

    /// All child nodes in order: elements, text, CDATA, comments and processing instructions.
    /// Attributes are not children (use Attributes()).
    XmlNodeList ChildNodes() const;
    XmlNode FirstChild() const;
    XmlNode NextSibling() const;
    /// The parent element; null for the document element, a detached node or an attribute.
    XmlNode ParentNode() const;

    /// Moves `child` (a node of the same document; not this node or one of its ancestors) to the end
    /// of this element's children. Returns `child`, or a null handle when refused.
    XmlNode AppendChild(XmlNode child) const;
    /// Detaches `child` when it is a child of this node; returns it, or a null handle.
    XmlNode RemoveChild(XmlNode child) const;

    /// The node's markup: an element with everything below it; an attribute as name="value".
    std::string Xml() const;

  private:
    friend class XmlDocument;
    explicit XmlNode(_xmlNode* node) : node_(node) {}
    static XmlNodeList Wrap(const std::vector<_xmlNode*>& nodes);

    _xmlNode* node_ = nullptr;
};

}  // namespace platform
