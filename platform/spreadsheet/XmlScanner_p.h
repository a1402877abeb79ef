#pragma once
// A pull reader of the XML a workbook package holds, node by node out of a stream: start tags with
// their attributes, end tags (an empty element "<c/>" gives a start and an end) and texts (entities and character references resolved, CDATA as text,
// adjacent pieces joined); comments and processing instructions are passed over. libxml2's SAX2 push
// parser does the reading: the scanner feeds it the stream a chunk at a time and queues the nodes its
// callbacks report, reusing the queue's strings, so a sheet of many cells costs no allocation per
// cell. Anything not well-formed, a document type declaration and an encoding libxml2 cannot read end
// the read with EXmlScan; no external resource is ever loaded.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

struct _xmlParserCtxt;

namespace platform::spreadsheet {

/// The reason, in English (the reader names the part around it).
class EXmlScan : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class XmlScanner {
  public:
    /// Fills `buffer` with up to `size` more bytes of the document; 0 at its end. May throw.
    using Source = std::function<size_t(char* buffer, size_t size)>;

    enum class Node : uint8_t { kNone, kStart, kEnd, kText };

    explicit XmlScanner(Source source);
    ~XmlScanner();
    XmlScanner(const XmlScanner&) = delete;
    XmlScanner& operator=(const XmlScanner&) = delete;

    /// The next node; false after the document's end. EXmlScan for anything not well-formed.
    bool Next();

    Node Kind() const { return current_ ? current_->kind : Node::kNone; }
    /// The element's name without its prefix, for start and end nodes.
    std::string_view LocalName() const;
    /// Open elements around the node (the root's start is at 0).
    int Depth() const { return current_ ? current_->depth : 0; }
    /// A text node's text.
    const std::string& Text() const;
    /// The value of the start tag's attribute named `localName` (prefix ignored; namespace
    /// declarations are no attributes); nullptr when it has none.
    const std::string* Attribute(std::string_view localName) const;

  private:
    /// Names point into the parser's dictionary, which keeps them while the parser lives.
    struct Attr {
        const char* name = nullptr;
        std::string value;
    };
    /// A node the parser reported; its strings keep their capacity when the slot is used again.
    struct Queued {
        Node kind = Node::kNone;
        int depth = 0;
        const char* name = nullptr;
        std::string text;
        std::vector<Attr> attrs;
        size_t attrCount = 0;
    };
    struct Callbacks;
    struct ContextFreer {
        void operator()(_xmlParserCtxt* context) const;
    };

    /// A free slot at the queue's end.
    Queued& Push(Node kind);
    /// Feeds the parser the next chunk of the stream (or its end); false once the document has ended.
    bool Feed();
    /// Stops the parser with `reason` unless it already has one.
    void Fail(std::string reason);
    [[noreturn]] void Raise() const;

    Source source_;
    std::unique_ptr<_xmlParserCtxt, ContextFreer> context_;
    std::vector<char> chunk_;
    bool finished_ = false;

    std::vector<Queued> queue_;
    size_t queued_ = 0;
    /// The next node to hand out.
    size_t next_ = 0;
    const Queued* current_ = nullptr;
    int depth_ = 0;
    /// The reason a read failed: the first error libxml2 reported or why the scanner stopped it.
    std::string error_;
    bool errorFatal_ = false;
    bool stopped_ = false;
};

}  // namespace platform::spreadsheet
