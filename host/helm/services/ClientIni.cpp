/*
 * Locates the client configuration file through the machine registry key. The installation path
 * comes from ClientPath, and the file named there is used by default. When profiles are on and the
 * user's own copy exists, that copy is used instead. A missing key or path leaves both fields
 * empty.
 */
#include "host/helm/services/ClientIni.h"

#include "platform/core/Environment.h"
#include "platform/core/Paths.h"
#include "platform/core/Registry.h"

namespace helm {

namespace {

// The user name is cut to this many characters before it becomes a profile folder name.
constexpr size_t kMaxProfileName = 31;

}  // namespace

ClientIni FindClientIni() {
    ClientIni found;
    const auto key = platform::RegistryKey::OpenReadOnly("HKEY_LOCAL_MACHINE", "Software\\QVR\\Dirivo");
    if (!key) return found;
    const std::string path = key->ReadString("ClientPath").value_or("");
    if (path.empty()) return found;
    found.installPath = platform::IncludeTrailingPathDelimiter(platform::ToNativeSeparators(path));
    found.file = found.installPath + "DirivoC.ini";
    const std::string profileType = key->ReadString("ProfileType").value_or("0");
    // A missing ProfileType reads as "0"; both "0" and an empty value mean no profiles.
    if (!profileType.empty() && profileType != "0") {
        // A user name that is no plain file name has no profile folder.
        const auto folder = platform::JoinPlainName(found.installPath + "Profile",
                                                    platform::UserName().substr(0, kMaxProfileName));
        const std::string profile = folder ? *folder + platform::PathDelim + "DirivoC.ini" : "";
        // Only the profile copy is checked for existence; the installation file is returned
        // without a check.
        if (folder && platform::FileExists(profile)) found.file = profile;
    }
    return found;
}

}  // namespace helm
