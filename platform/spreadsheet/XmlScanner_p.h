#pragma once
// A pull reader of the UTF-8 XML a workbook package holds, node by node out of a stream: start tags
// with their attributes, end tags and texts (entities and character references resolved, CDATA as
// text); comments and processing instructions are passed over. It keeps one buffer for the input
// and reuses its strings, so a sheet of many cells costs no allocation per cell. Anything that is
// not well-formed, a document type declaration, an encoding other than UTF-8 and bytes that are
// not UTF-8 end the read with EXmlScan: workbooks are written without them.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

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

    /// The next node; false after the root element's end. EXmlScan for anything not well-formed.
    bool Next();

    Node Kind() const { return node_; }
    /// A start tag that closes itself ("<c/>"): no end node follows it.
    bool IsEmptyElement() const { return empty_; }
    /// The element's name without its prefix, for start and end nodes.
    std::string_view LocalName() const;
    /// Open elements around the node (the root's start is at 0).
    int Depth() const { return depth_; }
    /// A text node's text.
    const std::string& Text() const { return text_; }
    /// The value of the start tag's attribute named `localName` (prefix ignored; namespace
    /// declarations are no attributes); nullptr when it has none.
    const std::string* Attribute(std::string_view localName) const;

  private:
    struct Attr {
        size_t nameAt = 0;
        size_t nameSize = 0;
        std::string value;
    };

    /// Makes buffer_[pos_ + n - 1] readable; false when the document ends before.
    bool Have(size_t n) { return buffer_.size() - pos_ >= n || Fill(n); }
    bool Fill(size_t n);
    /// The index of `c` at or after `from` (reading on as needed); npos at the document's end.
    size_t Find(char c, size_t from);
    size_t Find(std::string_view text, size_t from);
    void StartTag();
    void EndTag();
    /// Passes over "<?...?>" (reading the declaration's encoding) and "<!--...-->".
    void Instruction();
    void Comment();
    void Cdata();
    void CharacterData(size_t end);
    /// A name at `at`; returns its end. EXmlScan when there is none.
    size_t NameEnd(size_t at) const;
    /// Appends [from, to) to `out` with references resolved and line ends normalised, checking
    /// that it is UTF-8 and has no character XML forbids; blanks become spaces in attributes, and
    /// a CDATA section's text stands as it is.
    enum class Content : uint8_t { kText, kAttribute, kCdata };
    void Decode(size_t from, size_t to, std::string& out, Content content) const;

    Source source_;
    std::string buffer_;
    size_t pos_ = 0;
    bool ended_ = false;
    bool started_ = false;

    Node node_ = Node::kNone;
    bool empty_ = false;
    int depth_ = 0;
    size_t nameAt_ = 0;
    size_t nameSize_ = 0;
    std::string text_;
    std::vector<Attr> attrs_;
    size_t attrCount_ = 0;
    /// The open elements' qualified names, each ended by a '>'.
    std::string open_;
    std::vector<size_t> openAt_;
    bool rootSeen_ = false;
    bool rootClosed_ = false;
};

}  // namespace platform::spreadsheet
