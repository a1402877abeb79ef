#pragma once
// Internal to the XML layer: XPath selection over libxml2.

#include <libxml/tree.h>

#include <string_view>
#include <vector>

namespace platform::xml_detail {

/// The nodes that `xpath` selects from `context` (a document or a node), in document order; empty
/// for an expression that does not compile or does not yield nodes. Only node kinds that XmlNode
/// represents are returned.
std::vector<xmlNodePtr> EvaluateXPath(xmlNodePtr context, std::string_view xpath);

}  // namespace platform::xml_detail
