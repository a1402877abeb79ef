#include "framework/data/XmlDocuments.h"

namespace framework {

platform::XmlDocument LoadXmlDocument(std::string_view text) {
    platform::XmlDocument document = platform::XmlDocument::Create();
    document.LoadXml(text);
    return document;
}

}  // namespace framework
