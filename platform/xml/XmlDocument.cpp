/*
 * Implements XmlDocument over a libxml2 tree held by XmlTree; State owns the current tree and
 * every tree that a load replaced. The load methods turn text or file bytes into ParserInput.
 * Parse runs libxml2 with a handler that records the first error. State::Load then swaps in the
 * parsed tree, or an empty one on failure. Serializing and XPath work on the current tree. Nodes
 * made by CreateElement and CreateTextNode, and a displaced root, are handed to that tree's Keep.
 */
#include "platform/xml/XmlDocument.h"

#include "platform/core/AnsiString.h"
#include "platform/core/CodePage.h"
#include "platform/core/FileIo.h"
#include "platform/xml/XPath_p.h"
#include "platform/xml/XmlEncoding_p.h"
#include "platform/xml/XmlLibrary_p.h"
#include "platform/xml/XmlTree_p.h"

#include <libxml/parser.h>

#include <climits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform {

using namespace xml_detail;

namespace {

// No network, entities expanded in place (external ones are refused by the library's loader), and
// whitespace between elements dropped so children are the document's real content.
constexpr int kParseOptions = XML_PARSE_NONET | XML_PARSE_NOENT | XML_PARSE_NOBLANKS;

std::unique_ptr<XmlTree> EmptyTree() {
    EnsureLibrary();
    return std::make_unique<XmlTree>(xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0")));
}

// Keeps the first error of a parse as the reason; warnings do not make a load fail.
void CaptureFirstError(void* parserContext, xmlErrorPtr error) {
    // The reason string arrives through the parser context's _private, which Parse sets before
    // reading. Only the first error is kept and warnings are skipped.
    auto* reason = static_cast<std::string*>(static_cast<xmlParserCtxtPtr>(parserContext)->_private);
    if (!reason->empty() || error->level < XML_ERR_ERROR) return;
    reason->assign(Format("%s (line %d, column %d)",
                          TrimRight(Utf8ToAnsi(error->message ? error->message : "")).c_str(), error->line,
                          error->int2));
}

// The parsed document, or nullptr with `reason` set.
xmlDocPtr Parse(const ParserInput& input, std::string& reason) {
    EnsureLibrary();
    // libxml2 takes the length as an int, so input above INT_MAX is refused before the cast.
    if (input.bytes.size() > INT_MAX) {
        reason = "The document is too large";
        return nullptr;
    }
    std::unique_ptr<xmlParserCtxt, decltype(&xmlFreeParserCtxt)> context(xmlNewParserCtxt(),
                                                                         xmlFreeParserCtxt);
    if (!context) {
        reason = "Out of memory";
        return nullptr;
    }
    context->_private = &reason;
    context->sax->serror = CaptureFirstError;
    // Text that was already decoded is read as UTF-8, whatever encoding its declaration names.
    const int options = kParseOptions | (input.decoded ? XML_PARSE_IGNORE_ENC : 0);
    xmlDocPtr doc = xmlCtxtReadMemory(context.get(), input.bytes.data(), static_cast<int>(input.bytes.size()),
                                      nullptr, input.decoded ? "UTF-8" : nullptr, options);
    // A document libxml2 returns despite errors is still refused, so only well-formed input loads.
    if (doc && !context->wellFormed) {
        xmlFreeDoc(doc);
        doc = nullptr;
    }
    if (!doc) {
        if (reason.empty()) reason = "The document could not be parsed";
        return nullptr;
    }
    if (input.decoded) {
        // Remember the encoding the text declared, so Save writes it back the same way.
        if (doc->encoding) xmlFree(const_cast<xmlChar*>(doc->encoding));
        doc->encoding = xmlStrdup(XmlChars(input.encodingName));
    }
    return doc;
}

}  // namespace

struct XmlDocument::State {
    // Starts as an empty document, so a tree exists before any load.
    std::unique_ptr<XmlTree> tree = EmptyTree();
    // Trees of earlier loads: handles into them stay valid until the document is destroyed.
    std::vector<std::unique_ptr<XmlTree>> replaced;
    std::string parseError;

    xmlNodePtr DocNode() const { return reinterpret_cast<xmlNodePtr>(tree->Doc()); }

    bool Load(const ParserInput& input) {
        parseError.clear();
        xmlDocPtr doc = Parse(input, parseError);
        // A failed load still swaps in an empty tree, so the document ends up empty.
        Replace(doc ? std::make_unique<XmlTree>(doc) : EmptyTree());
        return doc != nullptr;
    }

    bool Fail(std::string reason) {
        Replace(EmptyTree());
        parseError = std::move(reason);
        return false;
    }

    // The old tree moves into replaced rather than being freed, so XmlNode handles into it stay
    // valid.
    void Replace(std::unique_ptr<XmlTree> next) { replaced.push_back(std::exchange(tree, std::move(next))); }
};

XmlDocument::XmlDocument(std::unique_ptr<State> state) : state_(std::move(state)) {}
XmlDocument::~XmlDocument() = default;
XmlDocument::XmlDocument(XmlDocument&&) noexcept = default;
XmlDocument& XmlDocument::operator=(XmlDocument&&) noexcept = default;

XmlDocument XmlDocument::Create() {
    return XmlDocument(std::make_unique<State>());
}

bool XmlDocument::LoadXml(std::string_view text) {
    return state_->Load(PrepareParserInput(text, UndeclaredText::Ansi));
}

bool XmlDocument::LoadXmlText(std::string_view text, unsigned codePage) {
    return state_->Load(PrepareDecodedInput(text, codePage));
}

bool XmlDocument::Load(const std::string& fileName) {
    const std::optional<std::string> bytes = ReadWholeFile(fileName);
    if (!bytes) return state_->Fail("Cannot read the file " + fileName);
    return state_->Load(PrepareParserInput(*bytes, UndeclaredText::Utf8));
}

const std::string& XmlDocument::ParseErrorReason() const {
    return state_->parseError;
}

XmlNode XmlDocument::DocumentElement() const {
    return XmlNode(xmlDocGetRootElement(state_->tree->Doc()));
}

bool XmlDocument::SetDocumentElement(XmlNode element) {
    xmlDocPtr doc = state_->tree->Doc();
    // Refuses null handles, non-elements, and elements from another document.
    if (!element || element.node_->type != XML_ELEMENT_NODE || element.node_->doc != doc) return false;
    if (element.node_ == xmlDocGetRootElement(doc)) return true;
    xmlUnlinkNode(element.node_);
    // xmlDocSetRootElement returns the detached old root, which goes to Keep just as a newly
    // created node does.
    if (xmlNodePtr previous = xmlDocSetRootElement(doc, element.node_)) state_->tree->Keep(previous);
    return true;
}

XmlNode XmlDocument::CreateElement(std::string_view name) {
    const std::string utf8 = ToUtf8(name);
    // xmlValidateName returns 0 for a valid name; a second argument of 0 disallows leading or
    // trailing spaces.
    if (xmlValidateName(XmlChars(utf8), 0) != 0) return {};
    xmlNodePtr element = xmlNewDocNode(state_->tree->Doc(), nullptr, XmlChars(utf8), nullptr);
    state_->tree->Keep(element);
    return XmlNode(element);
}

XmlNode XmlDocument::CreateTextNode(std::string_view text) {
    xmlNodePtr node = xmlNewDocText(state_->tree->Doc(), XmlChars(ToUtf8(text)));
    state_->tree->Keep(node);
    return XmlNode(node);
}

std::string XmlDocument::Xml() const {
    // A document with no children gives an empty string rather than a lone declaration.
    if (!state_->tree->Doc()->children) return {};
    return Serialize(state_->DocNode(), AnsiEncodingName(), false);
}

bool XmlDocument::Save(const std::string& fileName) const {
    const xmlChar* encoding = state_->tree->Doc()->encoding;
    const std::string text =
        Serialize(state_->DocNode(), encoding ? reinterpret_cast<const char*>(encoding) : "UTF-8", true);
    // An empty serialization counts as failure, and no file is written.
    return !text.empty() && WriteFileAtomically(fileName, text);
}

XmlNode XmlDocument::SelectSingleNode(std::string_view xpath) const {
    const std::vector<xmlNodePtr> nodes = EvaluateXPath(state_->DocNode(), xpath);
    // Returns the first selected node, or a null handle when nothing matched.
    return nodes.empty() ? XmlNode() : XmlNode(nodes.front());
}

XmlNodeList XmlDocument::SelectNodes(std::string_view xpath) const {
    return XmlNode::Wrap(EvaluateXPath(state_->DocNode(), xpath));
}

}  // namespace platform
