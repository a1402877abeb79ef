#pragma once
// Internal to the XML layer: how the bytes of a document reach the parser.
//
// Texts in the Chinese Windows code pages (declared GB2312, GBK, BIG5, ... or, for ANSI text without
// a declaration, the process code page) are decoded by the code-page layer, like every other
// conversion of this system, and handed to libxml2 as UTF-8. Everything else (a byte-order mark,
// UTF-8, UTF-16, ISO-8859-x, ...) is left to libxml2.

#include <optional>
#include <string>
#include <string_view>

namespace platform::xml_detail {

/// Where a text without a byte-order mark and without a declared encoding comes from.
enum class UndeclaredText {
    Utf8,  ///< a file: XML's default applies
    Ansi,  ///< a string of this API: ANSI text of the process code page
};

/// The bytes to parse and how.
struct ParserInput {
    std::string bytes;
    bool decoded = false;      ///< bytes were converted to UTF-8 here; the declaration must be ignored
    std::string encodingName;  ///< the document's own encoding when decoded here (kept for saving)
};

ParserInput PrepareParserInput(std::string_view text, UndeclaredText undeclared);
/// A text that holds characters already (read from a database or over the wire) as bytes of
/// `codePage` (65001: UTF-8): decoded here whatever its declaration says. Bytes the code page lacks
/// decode as the code page's conversion decodes them.
/// The UTF-8 text of file bytes; see XmlFileTextAsUtf8.
std::optional<std::string> FileTextAsUtf8(std::string_view bytes);
ParserInput PrepareDecodedInput(std::string_view text, unsigned codePage);

}  // namespace platform::xml_detail
