#include "framework/language/LangMessage.h"

#include "framework/language/LangXPath.h"
#include "framework/language/LanguageFolder.h"
#include "platform/core/CodePage.h"
#include "platform/core/Paths.h"
#include "platform/xml/XmlDocument.h"

#include <exception>

namespace framework {

std::string GetLangMessage(TDesignType designType, const std::string& packageName, const std::string& key,
                           const std::string& defaultText) {
    try {
        const std::string folder = GetLanguageFolder(designType);
        const std::string xpath = ElementXPath(key);
        // Without a language folder a bare file name would be looked for in the working folder.
        if (folder.empty() || xpath.empty()) return defaultText;
        const std::string fileName = folder + packageName + ".Lng";
        if (!platform::FileExists(fileName)) return defaultText;
        platform::XmlDocument document = platform::XmlDocument::Create();
        if (!document.Load(fileName)) return defaultText;
        const platform::XmlNode message = document.SelectSingleNode(xpath + "/@Msg");
        // Read in GB directly: a way through the process code page would lose what BIG5 lacks.
        return message ? message.Text(platform::kCodePageGb) : defaultText;
    } catch (const std::exception&) {
        return defaultText;
    }
}

}  // namespace framework
