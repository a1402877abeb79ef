/*
 * Implements XmlNode as a non-owning handle over a libxml2 node. Reads convert libxml2's UTF-8 to
 * ANSI or to a given code page, and writes convert ANSI to UTF-8. Structural changes never free
 * nodes: removed nodes go to XmlTree::Detach, and insertion uses LinkLastChild instead of
 * xmlAddChild, so a handle's pointer stays valid while the document lives. Navigation shows only
 * element, text, CDATA, comment and processing-instruction nodes. XPath queries go through
 * EvaluateXPath.
 */
#include "platform/xml/XmlNode.h"

#include "platform/core/CodePage.h"
#include "platform/xml/XPath_p.h"
#include "platform/xml/XmlLibrary_p.h"
#include "platform/xml/XmlTree_p.h"

#include <libxml/tree.h>

namespace platform {

using namespace xml_detail;

namespace {

xmlAttrPtr AsAttribute(xmlNodePtr node) {
    // Valid only for nodes whose type is XML_ATTRIBUTE_NODE, which is the only case where SetText
    // uses it.
    return reinterpret_cast<xmlAttrPtr>(node);
}

bool CanBeChild(const xmlNode* node) {
    // Any other node type is skipped by FirstChild and NextSibling and refused by AppendChild.
    return node->type == XML_ELEMENT_NODE || node->type == XML_TEXT_NODE ||
           node->type == XML_CDATA_SECTION_NODE || node->type == XML_COMMENT_NODE ||
           node->type == XML_PI_NODE;
}

// "prefix:name" or "name", in UTF-8.
std::string QualifiedName(const xmlChar* name, const xmlNs* ns) {
    std::string qualified;
    // Only a namespace with a prefix adds one, so prefix "x" with name "id" gives "x:id", while a
    // default namespace gives the bare name.
    if (ns && ns->prefix) qualified.append(reinterpret_cast<const char*>(ns->prefix)).push_back(':');
    return qualified.append(reinterpret_cast<const char*>(name));
}

xmlAttrPtr FindAttribute(xmlNodePtr element, std::string_view name) {
    if (element->type != XML_ELEMENT_NODE) return nullptr;
    // Attributes are matched by comparing qualified-name bytes, not namespace URIs, and the first
    // match in document order wins.
    const std::string wanted = ToUtf8(name);
    for (xmlAttrPtr attribute = element->properties; attribute; attribute = attribute->next)
        if (QualifiedName(attribute->name, attribute->ns) == wanted) return attribute;
    return nullptr;
}

// An attribute's value is its list of text children; they are never handed out, so they may be freed.
void ReplaceAttributeValue(xmlAttrPtr attribute, const std::string& utf8) {
    // The old value's text nodes are freed outright, because no handle can point at them.
    xmlFreeNodeList(attribute->children);
    attribute->children = attribute->last = nullptr;
    // For an empty value the attribute is left with no children.
    if (utf8.empty()) return;
    xmlNodePtr text = xmlNewDocText(attribute->doc, XmlChars(utf8));
    // xmlNewDocText creates an unparented node, so the parent link is set here by hand.
    text->parent = reinterpret_cast<xmlNodePtr>(attribute);
    attribute->children = attribute->last = text;
}

bool IsSelfOrAncestor(const xmlNode* candidate, const xmlNode* node) {
    // Walks up from node, so AppendChild can refuse to move a node into its own subtree.
    for (; node; node = node->parent)
        if (node == candidate) return true;
    return false;
}

}  // namespace

XmlNodeList XmlNode::Wrap(const std::vector<_xmlNode*>& nodes) {
    XmlNodeList list;
    list.reserve(nodes.size());
    for (xmlNodePtr node : nodes) list.push_back(XmlNode(node));
    return list;
}

XmlNodeType XmlNode::Type() const {
    // A null handle reports Other, so NodeName returns "" for it.
    if (!node_) return XmlNodeType::Other;
    switch (node_->type) {
        case XML_ELEMENT_NODE:
            return XmlNodeType::Element;
        case XML_ATTRIBUTE_NODE:
            return XmlNodeType::Attribute;
        case XML_TEXT_NODE:
            return XmlNodeType::Text;
        case XML_CDATA_SECTION_NODE:
            return XmlNodeType::CData;
        case XML_COMMENT_NODE:
            return XmlNodeType::Comment;
        case XML_PI_NODE:
            return XmlNodeType::ProcessingInstruction;
        default:
            return XmlNodeType::Other;
    }
}

std::string XmlNode::NodeName() const {
    switch (Type()) {
        case XmlNodeType::Element:
        case XmlNodeType::Attribute:
            // QualifiedName returns UTF-8, which XmlChars wraps so it can be converted to ANSI.
            return ToAnsi(XmlChars(QualifiedName(node_->name, node_->ns)));
        case XmlNodeType::Text:
            return "#text";
        case XmlNodeType::CData:
            return "#cdata-section";
        case XmlNodeType::Comment:
            return "#comment";
        case XmlNodeType::ProcessingInstruction:
            return ToAnsi(node_->name);
        case XmlNodeType::Other:
            break;
    }
    return {};
}

std::string XmlNode::Text() const {
    return Text(AnsiCodePage());
}

std::string XmlNode::Text(unsigned codePage) const {
    // xmlNodeGetContent allocates a new string, and TakeInCodePage frees it after the conversion.
    return node_ ? TakeInCodePage(xmlNodeGetContent(node_), codePage) : std::string();
}

void XmlNode::SetText(std::string_view text) const {
    if (!node_) return;
    const std::string utf8 = ToUtf8(text);
    switch (Type()) {
        case XmlNodeType::Element: {
            XmlTree& tree = XmlTree::Of(node_);
            while (node_->children) tree.Detach(node_->children);
            if (!utf8.empty()) LinkLastChild(node_, xmlNewDocText(node_->doc, XmlChars(utf8)));
            break;
        }
        case XmlNodeType::Attribute:
            ReplaceAttributeValue(AsAttribute(node_), utf8);
            break;
        case XmlNodeType::Text:
        case XmlNodeType::CData:
        case XmlNodeType::Comment:
        case XmlNodeType::ProcessingInstruction:
            // For these node types, libxml2 replaces the node's own content string.
            xmlNodeSetContent(node_, XmlChars(utf8));
            break;
        case XmlNodeType::Other:
            break;
    }
}

std::optional<std::string> XmlNode::GetAttribute(std::string_view name) const {
    if (!node_) return std::nullopt;
    xmlAttrPtr attribute = FindAttribute(node_, name);
    if (!attribute) return std::nullopt;
    return TakeAnsi(xmlNodeGetContent(reinterpret_cast<xmlNodePtr>(attribute)));
}

void XmlNode::SetAttribute(std::string_view name, std::string_view value) const {
    if (!node_ || node_->type != XML_ELEMENT_NODE) return;
    const std::string utf8Value = ToUtf8(value);
    // An existing attribute is updated in place, and the name check below applies only to new
    // attributes.
    if (xmlAttrPtr existing = FindAttribute(node_, name)) {
        ReplaceAttributeValue(existing, utf8Value);
        return;
    }
    const std::string utf8Name = ToUtf8(name);
    // xmlValidateName returns 0 for a valid name, and any other result drops the call silently.
    // Because xmlNewProp stores a name such as "a:b" whole and without a namespace, a later
    // FindAttribute("a:b") finds it again.
    if (xmlValidateName(XmlChars(utf8Name), 0) != 0) return;
    xmlNewProp(node_, XmlChars(utf8Name), XmlChars(utf8Value));
}

void XmlNode::RemoveAttribute(std::string_view name) const {
    if (!node_) return;
    if (xmlAttrPtr attribute = FindAttribute(node_, name))
        XmlTree::Of(node_).Detach(reinterpret_cast<xmlNodePtr>(attribute));
}

std::vector<XmlAttribute> XmlNode::Attributes() const {
    return Attributes(AnsiCodePage());
}

std::vector<XmlAttribute> XmlNode::Attributes(unsigned codePage) const {
    std::vector<XmlAttribute> attributes;
    if (!node_ || node_->type != XML_ELEMENT_NODE) return attributes;
    // The properties list holds the attributes in document order.
    for (xmlAttrPtr attribute = node_->properties; attribute; attribute = attribute->next)
        attributes.push_back(
            {ToCodePage(XmlChars(QualifiedName(attribute->name, attribute->ns)), codePage),
             TakeInCodePage(xmlNodeGetContent(reinterpret_cast<xmlNodePtr>(attribute)), codePage)});
    return attributes;
}

XmlNode XmlNode::SelectSingleNode(std::string_view xpath) const {
    if (!node_) return {};
    const std::vector<xmlNodePtr> nodes = EvaluateXPath(node_, xpath);
    // An empty result, which also covers a bad expression, gives a null handle.
    return nodes.empty() ? XmlNode() : XmlNode(nodes.front());
}

XmlNodeList XmlNode::SelectNodes(std::string_view xpath) const {
    return node_ ? Wrap(EvaluateXPath(node_, xpath)) : XmlNodeList();
}

XmlNodeList XmlNode::ChildNodes() const {
    XmlNodeList children;
    // Built from FirstChild and NextSibling, so the same type filter applies here.
    for (XmlNode child = FirstChild(); child; child = child.NextSibling()) children.push_back(child);
    return children;
}

XmlNode XmlNode::FirstChild() const {
    // An attribute's children are its value's text nodes, which are never exposed as children.
    if (!node_ || node_->type == XML_ATTRIBUTE_NODE) return {};
    xmlNodePtr child = node_->children;
    while (child && !CanBeChild(child)) child = child->next;
    return XmlNode(child);
}

XmlNode XmlNode::NextSibling() const {
    if (!node_ || node_->type == XML_ATTRIBUTE_NODE) return {};
    xmlNodePtr sibling = node_->next;
    while (sibling && !CanBeChild(sibling)) sibling = sibling->next;
    return XmlNode(sibling);
}

XmlNode XmlNode::ParentNode() const {
    if (!node_ || node_->type == XML_ATTRIBUTE_NODE || !node_->parent) return {};
    // The document element's parent is the document node, which is not an element, so the result
    // is null.
    return node_->parent->type == XML_ELEMENT_NODE ? XmlNode(node_->parent) : XmlNode();
}

XmlNode XmlNode::AppendChild(XmlNode child) const {
    if (!node_ || !child || node_->type != XML_ELEMENT_NODE || !CanBeChild(child.node_)) return {};
    // Nodes from another document are refused, because only this document's XmlTree keeps and
    // frees this document's nodes.
    if (child.node_->doc != node_->doc || IsSelfOrAncestor(child.node_, node_)) return {};
    // A node that was kept after an earlier removal stays in the kept list. Once it has a parent,
    // the XmlTree destructor skips it and it is freed with the document.
    xmlUnlinkNode(child.node_);
    LinkLastChild(node_, child.node_);
    return child;
}

XmlNode XmlNode::RemoveChild(XmlNode child) const {
    // Attributes are refused here because they are not children; RemoveAttribute handles them.
    if (!node_ || !child || child.node_->parent != node_ || child.node_->type == XML_ATTRIBUTE_NODE)
        return {};
    XmlTree::Of(node_).Detach(child.node_);
    return child;
}

std::string XmlNode::Xml() const {
    if (!node_) return {};
    // Serialising in the ANSI encoding name makes the markup ANSI text.
    std::string markup = Serialize(node_, AnsiEncodingName(), false);
    // libxml2 writes an attribute with a leading space, which is removed to leave name="value".
    if (node_->type == XML_ATTRIBUTE_NODE && markup.starts_with(' ')) markup.erase(0, 1);
    return markup;
}

}  // namespace platform
