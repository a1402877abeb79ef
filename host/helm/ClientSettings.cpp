/*
 * Builds the shell's client settings from the ini file that FindClientIni locates: the job module
 * folders, the server address list and port, an optional certificate path and the call timeout. If
 * no file is found, the ClientSettings defaults stay in place and installPath stays empty, which
 * RunHelm treats as no client installation. The helper turns each WorkDLLPath entry into a folder
 * below the installation.
 */
#include "host/helm/ClientSettings.h"

#include "host/helm/services/ClientIni.h"
#include "platform/core/AnsiString.h"
#include "platform/core/IniFile.h"
#include "platform/core/Paths.h"

#include <algorithm>

namespace helm {
namespace {

// Each section line is key=value, and only the part after the first '=' is kept. A line without
// '=' yields an empty folder, which ResolveBelow resolves against installPath. If the section has
// no entries at all, the installation's C_PKG folder becomes the only folder.
std::vector<std::string> WorkDllPaths(const platform::IniFile& ini, const std::string& installPath) {
    std::vector<std::string> folders;
    for (const std::string& line : ini.ReadSectionValues("WorkDLLPath")) {
        const size_t eq = line.find('=');
        const std::string folder = eq == std::string::npos ? std::string() : line.substr(eq + 1);
        folders.push_back(
            platform::IncludeTrailingPathDelimiter(platform::ResolveBelow(folder, installPath)));
    }
    if (folders.empty()) folders.push_back(installPath + "C_PKG/");
    return folders;
}

}  // namespace

ClientSettings LoadClientSettings() {
    ClientSettings settings;
    const ClientIni found = FindClientIni();
    if (found.file.empty()) return settings;
    settings.installPath = found.installPath;

    const platform::IniFile ini(found.file);
    settings.workDllPaths = WorkDllPaths(ini, settings.installPath);
    std::string addresses = platform::Trim(ini.ReadString("Server Information", "ComputerName", "127.0.0.1"));
    // One trailing ';' is dropped, so "srv1;srv2;" gives two addresses rather than a third empty
    // one.
    if (addresses.ends_with(';')) addresses.pop_back();
    settings.serverAddress = addresses.substr(0, addresses.find(';'));
    // Splits on ';'. For "a;b" the first pass takes [0,1) and moves start to 2. The second pass
    // finds no ';', clamps end to the size 3, takes "b" and sets start to 4, which ends the loop.
    // An empty string gives no addresses.
    for (size_t start = 0; start <= addresses.size() && !addresses.empty();) {
        const size_t end = std::min(addresses.find(';', start), addresses.size());
        settings.serverAddresses.push_back(addresses.substr(start, end - start));
        start = end + 1;
    }
    settings.serverPort = ini.ReadInteger("Server Information", "ServerPort", 211);
    const std::string certificate =
        platform::Trim(ini.ReadString("Server Information", "ServerCertificate", ""));
    if (!certificate.empty())
        settings.serverCertificate = platform::ResolveBelow(certificate, settings.installPath);
    // The timeout is at least one second: a zero or negative ini value becomes 1, and the struct's
    // 600 is the default when the key is absent.
    settings.callTimeoutSeconds =
        std::max(1, ini.ReadInteger("Server Information", "CallTimeout", settings.callTimeoutSeconds));
    return settings;
}

}  // namespace helm
