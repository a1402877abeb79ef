#pragma once
// The client and server configuration of the runtime environment: installation folder from the
// registry, code pages, conversion kinds, the application-server list and the job-library folders
// from DirivoC.ini / DirivoS.ini. Objects are loaded once, in the constructor, and never written
// back; callers create one whenever they need current values and look at `ErrorCode`.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Variant.h"

namespace platform {
class IniFile;
}

namespace framework {

/// A configuration folder made absolute: folders with a drive or network prefix and absolute POSIX
/// folders are kept; a leading backslash means "below the installation folder", as does a relative
/// folder. The result uses native separators.
std::string ResolveConfigPath(std::string_view folder, std::string_view installPath);

/// The fields both sides share, in their declared order.
class TDirivoIni {
public:
    std::string InstallPath;     ///< installation folder, ending in a separator
    std::string ProfilePath;     ///< folder of the INI file in use, ending in a separator
    std::string ProfileType;     ///< "0": one shared INI file; otherwise per-user profiles
    std::string ProfileName;     ///< "Default", or the user name with per-user profiles
    std::string UICodePage;      ///< "936", "950" or "437"
    std::string DBCodePage;      ///< code page of the database texts
    std::string SystemCodePage;  ///< the process ANSI code page, "437" unless 936 or 950
    uint8_t UIConvert = 0;       ///< conversion kind of interface texts (0, 2 or 4)
    uint8_t DBConvert = 0;       ///< conversion kind of database texts (0, 1 or 2)
    bool SupportCallBack = false;
    std::string IniFileName;  ///< full name of the INI file in use

protected:
    enum class Side { Client, Server };

    /// Steps shared by both sides up to the choice of the INI file; false when the load ends early
    /// (registry key missing: `errorCode` becomes "E;000015"; installation path empty).
    bool LoadCommon(Side side, std::string& errorCode);
    /// The code pages of section "CodePage" and the conversion kinds they give.
    void ReadCodePages(const platform::IniFile& ini);
    void ComputeConversions();
    /// "SupportCallBack" of `section`: true for "1", "Y", "YES" or "TRUE" in any letter case.
    void ReadSupportCallBack(const platform::IniFile& ini, std::string_view section);
    /// `WorkDLLPath` folders resolved against the installation folder, or the side's default.
    std::vector<std::string> ReadWorkDllPaths(const platform::IniFile& ini, std::string_view defaultFolder) const;
};

/// The client configuration (registry "ClientPath", file "DirivoC.ini").
class TDirivoIniC : public TDirivoIni {
public:
    TDirivoIniC();

    platform::Variant Servers;  ///< [0, i] address of server i, [1, i] its port
    std::string ErrorCode;      ///< "", "E;000015" (registry key missing) or "E;000016" (no server)
    std::string LangType = "ENG";
    std::vector<std::string> WorkDllPaths;
    std::string ProductVersion;
    std::string CreateGifBeforeSendEF = "Y";
    std::string AutoCheckNewMsg = "1";
    std::string CheckInterval = "1";
    std::string PopupMsg = "1";
    std::string LoginCheck = "0";

private:
    void Load();
};

/// The server configuration (registry "ServerPath", file "DirivoS.ini").
class TDirivoIniS : public TDirivoIni {
public:
    TDirivoIniS();

    /// [0, *] main database, [1, *] temporary database, [2, *] password control service,
    /// [3, *] EDI database; see the constructor for the places.
    platform::Variant DBSettings;
    std::string ErrorCode;
    std::vector<std::string> WorkDllPaths;
    std::string ProductVersion;
    uint8_t DBKind = 0;  ///< 1 ORACLE, 2 DB2, otherwise 0
    std::string SystemControlAddress;
    std::string OtherSystemControlAddress;

private:
    void Load();
};

}  // namespace framework
