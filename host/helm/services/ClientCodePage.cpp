#include "host/helm/services/ClientCodePage.h"

#include "platform/core/CodePage.h"
#include "platform/core/Environment.h"
#include "platform/core/IniFile.h"
#include "platform/core/NumberText.h"
#include "platform/core/Paths.h"
#include "platform/core/Registry.h"

#include <string>

namespace helm {
namespace {

constexpr size_t kMaxProfileName = 31;

// Only the two Chinese code pages have interfaces of their own; every other one is English.
unsigned InterfaceCodePageOf(unsigned codePage) {
    return codePage == platform::kCodePageGb || codePage == platform::kCodePageBig5 ? codePage
                                                                                    : platform::kCodePageOem;
}

std::string ClientIniFile() {
    const auto key = platform::RegistryKey::OpenReadOnly("HKEY_LOCAL_MACHINE", "Software\\QVR\\Dirivo");
    if (!key) return "";
    const std::string path = key->ReadString("ClientPath").value_or("");
    if (path.empty()) return "";
    const std::string install = platform::IncludeTrailingPathDelimiter(platform::ToNativeSeparators(path));
    const std::string profileType = key->ReadString("ProfileType").value_or("0");
    if (!profileType.empty() && profileType != "0") {
        const std::string profile = install + "Profile" + platform::PathDelim +
                                    platform::UserName().substr(0, kMaxProfileName) + platform::PathDelim +
                                    "DirivoC.ini";
        if (platform::FileExists(profile)) return profile;
    }
    return install + "DirivoC.ini";
}

}  // namespace

unsigned ConfiguredInterfaceCodePage() {
    const unsigned system = InterfaceCodePageOf(platform::AnsiCodePage());
    const std::string file = ClientIniFile();
    if (file.empty()) return system;
    const int32_t configured =
        platform::StrToIntDef(platform::IniFile(file).ReadString("CodePage", "UICodePage", ""), 0);
    return configured > 0 ? InterfaceCodePageOf(static_cast<unsigned>(configured)) : system;
}

}  // namespace helm
