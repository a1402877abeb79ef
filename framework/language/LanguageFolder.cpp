#include "framework/language/LanguageFolder.h"

#include "framework/kernel/DirivoIni.h"
#include "platform/core/Paths.h"

#include <string_view>

namespace framework {
namespace {

struct LanguageOfCodePage {
    std::string_view codePage;
    std::string_view folder;
};

// The code pages that have a language folder.
constexpr LanguageOfCodePage kLangDirOfCodePage[] = {{"936", "CHS"}, {"950", "CHT"}, {"437", "ENG"}};

std::string LangDirOfCodePage(std::string_view codePage) {
    for (const auto& entry : kLangDirOfCodePage)
        if (entry.codePage == codePage) return std::string(entry.folder);
    return {};
}

}  // namespace

std::string GetLanguageFolder(TDesignType designType) {
    std::string installPath;
    std::string codePage;
    if (designType == dtServer) {
        const TDirivoIniS ini;
        installPath = ini.InstallPath;
        codePage = ini.UICodePage;
    } else {
        const TDirivoIniC ini;
        installPath = ini.InstallPath;
        codePage = ini.UICodePage;
    }
    const std::string language = LangDirOfCodePage(codePage);
    if (language.empty()) return {};
    const std::string folder =
        installPath + "MultiLanguage" + platform::PathDelim + language + platform::PathDelim;
    return platform::DirectoryExists(folder) ? folder : std::string();
}

}  // namespace framework
