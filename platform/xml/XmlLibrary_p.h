#pragma once
// Internal to the XML layer: the one-time set-up of libxml2 and the conversions between the ANSI text
// of this API and the UTF-8 that libxml2 keeps.

#include <libxml/tree.h>

#include <string>
#include <string_view>

namespace platform::xml_detail {

/// Initialises libxml2 once per process. It installs an external-entity loader that refuses every
/// resource, so no document can make the parser read a file or reach the network.
void EnsureLibrary();

/// ANSI text of the process code page as UTF-8.
std::string ToUtf8(std::string_view ansi);
/// UTF-8 from libxml2 as ANSI text; nullptr reads as "".
std::string ToAnsi(const xmlChar* utf8);
/// As ToAnsi, then frees the libxml2 string.
std::string TakeAnsi(xmlChar* utf8);
/// UTF-8 from libxml2 as text of `codePage` (the process code page when that one is not supported).
std::string ToCodePage(const xmlChar* utf8, unsigned codePage);
/// As ToCodePage, then frees the libxml2 string.
std::string TakeInCodePage(xmlChar* utf8, unsigned codePage);

inline const xmlChar* XmlChars(const std::string& utf8) {
    return reinterpret_cast<const xmlChar*>(utf8.c_str());
}

/// The encoding name that carries ANSI text of the process code page ("GB2312" for 936, "BIG5" for
/// 950, "CP<n>" otherwise).
std::string AnsiEncodingName();

/// A document (XML_DOCUMENT_NODE) or a single node serialised in `encoding`, without indentation
/// unless `indent`; characters the encoding cannot hold become character references. Empty when
/// libxml2 knows no such encoding.
std::string Serialize(xmlNodePtr node, const std::string& encoding, bool indent);

}  // namespace platform::xml_detail
