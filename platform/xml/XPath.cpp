/*
 * Runs an XPath expression through libxml2, relative to a document or node, and returns the
 * selected nodes the XML layer can wrap. Any compile or evaluation failure, or a result that is
 * not a node set, gives an empty list.
 */
#include "platform/xml/XPath_p.h"

#include "platform/xml/XmlLibrary_p.h"

#include <libxml/xpath.h>

#include <memory>

namespace platform::xml_detail {
namespace {

// Compile and evaluation errors only mean "nothing selected"; keep them off stderr.
void IgnoreXPathError(void*, xmlErrorPtr) {}

// The document node is excluded, so an expression such as / selects nothing.
bool IsRepresentable(const xmlNode* node) {
    switch (node->type) {
        case XML_ELEMENT_NODE:
        case XML_ATTRIBUTE_NODE:
        case XML_TEXT_NODE:
        case XML_CDATA_SECTION_NODE:
        case XML_COMMENT_NODE:
        case XML_PI_NODE:
            return true;
        default:  // the document itself, namespace nodes (a different structure), DTD parts
            return false;
    }
}

}  // namespace

std::vector<xmlNodePtr> EvaluateXPath(xmlNodePtr context, std::string_view xpath) {
    EnsureLibrary();
    // A document node is itself an xmlDoc; any other node reaches its document through doc.
    xmlDocPtr doc = context->type == XML_DOCUMENT_NODE ? reinterpret_cast<xmlDocPtr>(context) : context->doc;
    std::unique_ptr<xmlXPathContext, decltype(&xmlXPathFreeContext)> xpathContext(xmlXPathNewContext(doc),
                                                                                  xmlXPathFreeContext);
    if (!xpathContext) return {};
    // Setting node makes relative expressions start at context rather than at the document.
    xpathContext->node = context;
    xpathContext->error = IgnoreXPathError;
    const std::string expression = ToUtf8(xpath);
    std::unique_ptr<xmlXPathObject, decltype(&xmlXPathFreeObject)> result(
        xmlXPathEvalExpression(XmlChars(expression), xpathContext.get()), xmlXPathFreeObject);
    // Number, string and boolean results, such as count(//a), select no nodes.
    if (!result || result->type != XPATH_NODESET || !result->nodesetval) return {};
    std::vector<xmlNodePtr> nodes;
    const xmlNodeSet& set = *result->nodesetval;
    for (int i = 0; i < set.nodeNr; ++i)
        if (IsRepresentable(set.nodeTab[i])) nodes.push_back(set.nodeTab[i]);
    return nodes;
}

}  // namespace platform::xml_detail
