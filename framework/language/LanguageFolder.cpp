/*
 * Finds an installation's language folder and interface code page from its settings, the server's
 * or the client's by design type. The code page text picks a folder name from a fixed table. A
 * folder is returned only when it exists on disk, and a code page only when its whole text is a
 * number.
 */
#include "framework/language/LanguageFolder.h"

#include "framework/kernel/DirivoIni.h"
#include "platform/core/Paths.h"

#include <charconv>
#include <string_view>
#include <system_error>

namespace framework {
namespace {

struct LanguageOfCodePage {
    std::string_view codePage;
    std::string_view folder;
};

// The code pages that have a language folder.
constexpr LanguageOfCodePage kLangDirOfCodePage[] = {{"936", "CHS"}, {"950", "CHT"}, {"437", "ENG"}};

// Exact text comparison: " 936" or "0936" has no folder.
std::string LangDirOfCodePage(std::string_view codePage) {
    for (const auto& entry : kLangDirOfCodePage)
        if (entry.codePage == codePage) return std::string(entry.folder);
    return {};
}

struct Installation {
    std::string installPath;
    std::string codePage;
};

Installation InstallationOf(TDesignType designType) {
    if (designType == dtServer) {
        const TDirivoIniS ini;
        return {ini.InstallPath, ini.UICodePage};
    }
    const TDirivoIniC ini;
    return {ini.InstallPath, ini.UICodePage};
}

}  // namespace

std::string GetLanguageFolder(TDesignType designType) {
    const auto [installPath, codePage] = InstallationOf(designType);
    const std::string language = LangDirOfCodePage(codePage);
    if (language.empty()) return {};
    const std::string folder =
        installPath + "MultiLanguage" + platform::PathDelim + language + platform::PathDelim;
    return platform::DirectoryExists(folder) ? folder : std::string();
}

unsigned InterfaceCodePage(TDesignType designType) {
    const std::string codePage = InstallationOf(designType).codePage;
    unsigned number = 0;
    const auto [end, error] = std::from_chars(codePage.data(), codePage.data() + codePage.size(), number);
    // Empty, signed or partly numeric text gives 0, which the readers treat as the process code
    // page; "936" gives 936.
    return error == std::errc() && end == codePage.data() + codePage.size() ? number : 0;
}

}  // namespace framework
