// Translating a form (or a data module) through the language files of its class chain.
#include "framework/forms/QVForm.h"

#include "framework/language/LanguageController.h"
#include "platform/core/Paths.h"
#include "platform/vcl/ClassInfo.h"

#include <algorithm>
#include <vector>

namespace framework {

void TQVForm::ApplyLanguage(platform::TComponent* obj) {
    ApplyLanguageChain(obj, false);
}

void TQVForm::ApplyLanguageBelowRoot(platform::TComponent* obj) {
    ApplyLanguageChain(obj, true);
}

void TQVForm::ApplyLanguageChain(platform::TComponent* obj, bool stopBelowRoot) {
    if (!obj) return;
    // The framework's own classes end the chain: the platform's have no language files.
    std::vector<std::string> chain;
    for (const platform::ClassInfo* info = &obj->ClassType(); info; info = info->Parent()) {
        if (info == &platform::TForm::StaticClass() || info == &platform::TComponent::StaticClass()) break;
        if (stopBelowRoot && info == &TQVForm::StaticClass()) break;
        chain.push_back(info->Name());
    }
    std::reverse(chain.begin(), chain.end());
    for (const std::string& className : chain) {
        LangController->SetLangPackageName(className);
        const std::string& fileName = LangController->LangFileName();
        if (fileName.empty() || !platform::FileExists(fileName)) continue;
        LangController->SetActive(true);
        LangController->Reader().ReadComponent(obj);
    }
}

}  // namespace framework
