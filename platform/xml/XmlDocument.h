#pragma once
// An XML document with DOM navigation and XPath selection, over libxml2.
//
// Text in and out of this API (names, values, XPath expressions, Xml()) is ANSI text of the process
// code page, like every string of the module; libxml2 keeps UTF-8 inside and the conversion happens
// at this boundary.
//
// Loading honours a byte-order mark or the declared encoding (GB2312 and GBK read with the Windows
// code page 936 table, since files labelled GB2312 carry GBK characters; BIG5 with 950; UTF-8, UTF-16
// and whatever else libxml2 knows). Without either, LoadXml reads ANSI text of the process code page
// and Load reads UTF-8, XML's default. Whitespace-only text between elements is dropped.
//
// Loading never touches the network and never reads external entities or DTDs; internal entities
// are expanded within libxml2's limits against entity amplification.

#include "platform/xml/XmlNode.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

/// The characters of an XML file's bytes as UTF-8, decoded as Load decodes them (a UTF-8 byte-order
/// mark, a declared GB or BIG5 encoding, else UTF-8); nullopt for text in any other encoding or
/// bytes that are no UTF-8 where UTF-8 is due. Storing a document as text keeps it this way.
std::optional<std::string> XmlFileTextAsUtf8(std::string_view bytes);

class XmlDocument {
  public:
    /// An empty document: no document element.
    static XmlDocument Create();
    ~XmlDocument();
    XmlDocument(XmlDocument&&) noexcept;
    XmlDocument& operator=(XmlDocument&&) noexcept;
    XmlDocument(const XmlDocument&) = delete;
    XmlDocument& operator=(const XmlDocument&) = delete;

    /// Replaces the content with the parsed text. False when the text does not parse; the document
    /// is then empty and ParseErrorReason() tells why.
    bool LoadXml(std::string_view text);
    /// The same for a text that was decoded into characters before (a document kept in a database
    /// and read over the wire): its bytes are `codePage` (65001 for UTF-8), whatever encoding its
    /// declaration names, since the text is no longer in that encoding.
    bool LoadXmlText(std::string_view text, unsigned codePage);
    /// The same for a file's bytes; a missing or unreadable file fails likewise.
    bool Load(const std::string& fileName);
    /// Why the last load failed; empty after a successful one.
    const std::string& ParseErrorReason() const;

    /// The root element, or a null handle for an empty document.
    XmlNode DocumentElement() const;
    /// Makes `element`, an element of this document, the root (detaching it from where it was); the
    /// previous root is removed. False for anything else.
    bool SetDocumentElement(XmlNode element);
    /// A new element, not yet in the tree; a null handle for a name that is not an XML name.
    XmlNode CreateElement(std::string_view name);
    /// A new text node, not yet in the tree.
    XmlNode CreateTextNode(std::string_view text);

    /// The whole document as ANSI text of the process code page, with a declaration naming that
    /// encoding ("GB2312" for 936, "BIG5" for 950), so LoadXml reads it back. Characters the code
    /// page lacks are written as character references. Empty for an empty document.
    std::string Xml() const;
    /// Writes the document, indented, in the encoding it was loaded with (UTF-8 for a document built
    /// in code), replacing the file atomically. False on failure.
    bool Save(const std::string& fileName) const;

    /// XPath from the document; a bad expression selects nothing.
    XmlNode SelectSingleNode(std::string_view xpath) const;
    XmlNodeList SelectNodes(std::string_view xpath) const;

  private:
    struct State;
    explicit XmlDocument(std::unique_ptr<State> state);

    std::unique_ptr<State> state_;
};

}  // namespace platform
