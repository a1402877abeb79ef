#include "platform/xml/XmlLibrary_p.h"

#include "platform/core/CodePage.h"

#include <libxml/parser.h>
#include <libxml/xmlsave.h>

#include <memory>
#include <mutex>

namespace platform::xml_detail {
namespace {

xmlParserInputPtr RefuseExternalResource(const char*, const char*, xmlParserCtxtPtr) {
    return nullptr;
}

}  // namespace

void EnsureLibrary() {
    static std::once_flag once;
    std::call_once(once, [] {
        xmlInitParser();
        xmlSetExternalEntityLoader(RefuseExternalResource);
        // Output only (input in these code pages is decoded by the code-page layer): the labels that
        // real files carry map to the Windows code pages, whose tables are supersets (GBK characters
        // appear in files labelled GB2312).
        xmlAddEncodingAlias("CP936", "GB2312");
        xmlAddEncodingAlias("CP950", "BIG5");
    });
}

std::string ToUtf8(std::string_view ansi) {
    return AnsiToUtf8(ansi);
}

std::string ToAnsi(const xmlChar* utf8) {
    return ToCodePage(utf8, AnsiCodePage());
}

std::string TakeAnsi(xmlChar* utf8) {
    return TakeInCodePage(utf8, AnsiCodePage());
}

std::string ToCodePage(const xmlChar* utf8, unsigned codePage) {
    if (!utf8) return {};
    const std::u16string wide = Utf8ToWide(reinterpret_cast<const char*>(utf8));
    return WideToMultiByte(codePage, wide).value_or(WideToAnsi(wide));
}

std::string TakeInCodePage(xmlChar* utf8, unsigned codePage) {
    std::string text = ToCodePage(utf8, codePage);
    xmlFree(utf8);
    return text;
}

std::string AnsiEncodingName() {
    const unsigned codePage = AnsiCodePage();
    if (codePage == kCodePageGb) return "GB2312";
    if (codePage == kCodePageBig5) return "BIG5";
    // The code-page layer falls back to 437 for a code page it cannot convert; so does this name.
    return MultiByteToWide(codePage, "") ? "CP" + std::to_string(codePage)
                                         : "CP" + std::to_string(kCodePageOem);
}

std::string Serialize(xmlNodePtr node, const std::string& encoding, bool indent) {
    EnsureLibrary();
    std::unique_ptr<xmlBuffer, decltype(&xmlBufferFree)> buffer(xmlBufferCreate(), xmlBufferFree);
    xmlSaveCtxtPtr save = xmlSaveToBuffer(buffer.get(), encoding.c_str(), indent ? XML_SAVE_FORMAT : 0);
    if (!save) return {};
    if (node->type == XML_DOCUMENT_NODE)
        xmlSaveDoc(save, reinterpret_cast<xmlDocPtr>(node));
    else
        xmlSaveTree(save, node);
    xmlSaveClose(save);
    return std::string(reinterpret_cast<const char*>(xmlBufferContent(buffer.get())),
                       xmlBufferLength(buffer.get()));
}

}  // namespace platform::xml_detail
