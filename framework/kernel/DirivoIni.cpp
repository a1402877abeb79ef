/*
 * Sets up the fields both configuration sides share. LoadCommon fills the defaults and conversion
 * kinds, reads the installation path and profile type from the registry key, and picks the INI
 * file. The derived loaders then pass an open IniFile to ReadCodePages, ReadSupportCallBack and
 * ReadWorkDllPaths, all of which rely on the InstallPath and IniFileName that LoadCommon set.
 * ComputeConversions has to run again after any code page changes, which LoadCommon and
 * ReadCodePages both do.
 */
#include "framework/kernel/DirivoIni.h"

#include "platform/core/AnsiString.h"
#include "platform/core/CodePage.h"
#include "platform/core/Environment.h"
#include "platform/core/IniFile.h"
#include "platform/core/Paths.h"
#include "platform/core/Registry.h"

namespace framework {

namespace {

constexpr std::string_view kRegistryKey = "Software\\QVR\\Dirivo";
constexpr size_t kMaxUserName = 31;

}  // namespace

std::string ResolveConfigPath(std::string_view folder, std::string_view installPath) {
    return platform::ResolveBelow(folder, installPath);
}

bool TDirivoIni::LoadCommon(Side side, std::string& errorCode) {
    ProfileType = "0";
    ProfileName = "Default";
    const unsigned acp = platform::AnsiCodePage();
    // Any other ANSI code page counts as "437": a process on 1252 gets SystemCodePage "437", and
    // UICodePage starts out equal to it.
    SystemCodePage = acp == 936 || acp == 950 ? std::to_string(acp) : "437";
    UICodePage = SystemCodePage;
    DBCodePage = "936";
    // Runs before the registry is opened, so the conversion kinds match the defaults even when the
    // load ends early.
    ComputeConversions();

    const auto key = platform::RegistryKey::OpenReadOnly("HKEY_LOCAL_MACHINE", kRegistryKey);
    if (!key) {
        errorCode = "E;000015";
        return false;
    }
    const std::string path = key->ReadString(side == Side::Client ? "ClientPath" : "ServerPath").value_or("");
    ProfileType = key->ReadString("ProfileType").value_or("0");
    // An empty path returns false without touching errorCode, so the caller's ErrorCode keeps its
    // prior value; ProfileType has already been read by then.
    if (path.empty()) return false;
    InstallPath = platform::IncludeTrailingPathDelimiter(platform::ToNativeSeparators(path));

    ProfilePath = InstallPath;
    // With per-user profiles the INI file is looked for under InstallPath + "Profile" + user name,
    // the name cut to kMaxUserName bytes.
    if (!ProfileType.empty() && ProfileType != "0") {
        ProfileName = platform::UserName().substr(0, kMaxUserName);
        // A user name that is no plain file name has no profile folder: the installation's own file.
        if (const auto profile = platform::JoinPlainName(InstallPath + "Profile", ProfileName))
            ProfilePath = *profile + platform::PathDelim;
    }

    const std::string fileName = side == Side::Client ? "DirivoC.ini" : "DirivoS.ini";
    IniFileName = ProfilePath + fileName;
    // A missing profile file falls back to the installation's file, and ProfilePath is reset so
    // that it still names the folder of the file in use.
    if (!platform::FileExists(IniFileName)) {
        ProfilePath = InstallPath;
        IniFileName = InstallPath + fileName;
    }
    return true;
}

void TDirivoIni::ReadCodePages(const platform::IniFile& ini) {
    UICodePage = ini.ReadString("CodePage", "UICodePage", SystemCodePage);
    DBCodePage = ini.ReadString("CodePage", "DBCodePage", "936");
    ComputeConversions();
}

void TDirivoIni::ComputeConversions() {
    // Example: UI "936" on a "950" system gives UIConvert 4 and, with DB "950", DBConvert 1; UI
    // "950" with DB "936" gives 2 and 2.
    UIConvert = UICodePage == "950" ? 2 : (UICodePage == "936" && SystemCodePage == "950") ? 4 : 0;
    DBConvert = (UICodePage == "950" && DBCodePage == "936") ? 2 : (UICodePage == "936" && DBCodePage == "950") ? 1 : 0;
}

void TDirivoIni::ReadSupportCallBack(const platform::IniFile& ini, std::string_view section) {
    const std::string upper = platform::AnsiUpperCase(ini.ReadString(section, "SupportCallBack", "0"));
    SupportCallBack = upper == "1" || upper == "Y" || upper == "YES" || upper == "TRUE";
}

std::vector<std::string> TDirivoIni::ReadWorkDllPaths(const platform::IniFile& ini,
                                                      std::string_view defaultFolder) const {
    std::vector<std::string> folders;
    for (const std::string& line : ini.ReadSectionValues("WorkDLLPath")) {
        const size_t eq = line.find('=');
        const std::string folder = eq == std::string::npos ? std::string() : line.substr(eq + 1);
        folders.push_back(platform::IncludeTrailingPathDelimiter(ResolveConfigPath(folder, InstallPath)));
    }
    // Without any WorkDLLPath line the single folder is InstallPath + defaultFolder + a separator,
    // such as InstallPath + "C_PKG" on the client.
    if (folders.empty()) folders.push_back(InstallPath + std::string(defaultFolder) + platform::PathDelim);
    return folders;
}

}  // namespace framework
