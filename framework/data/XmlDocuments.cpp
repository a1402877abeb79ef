#include "framework/data/XmlDocuments.h"

#include "platform/core/CodePage.h"

namespace framework {

platform::XmlDocument LoadXmlDocument(std::string_view text) {
    platform::XmlDocument document = platform::XmlDocument::Create();
    // The text came as characters of the process code page; a declaration naming the encoding the
    // document once had no longer applies.
    document.LoadXmlText(text, platform::AnsiCodePage());
    return document;
}

}  // namespace framework
