/*
 * Builds a throw-away installation. The constructor writes registry.ini into the temporary folder,
 * points QVR_REGISTRY at it through registry_, and creates the client and server folders that
 * ClientPath and ServerPath name. writeFile places further files relative to the same folder.
 */
#include "tests/support/TestInstallation.h"

#include <filesystem>
#include <map>

namespace testsupport {

// dir_ is declared before registry_, so the folder exists when registry_ takes the registry file's
// name from it.
TestInstallation::TestInstallation(std::initializer_list<std::pair<const std::string, std::string>> initial,
                                   bool withKey)
    : registry_("QVR_REGISTRY", dir_.file("registry.ini")) {
    // Caller values go in first, so try_emplace fills ClientPath and ServerPath only when the
    // caller gave none; std::map also writes the lines sorted by name.
    std::map<std::string, std::string> values(initial);
    values.try_emplace("ClientPath", clientPath());
    values.try_emplace("ServerPath", serverPath());
    // An unrelated key always comes first, so readers must look for the installation key rather
    // than take the first section; with withKey false it is the only section.
    std::string text = "[HKEY_LOCAL_MACHINE\\Software\\Other]\r\nX=1\r\n";
    if (withKey) {
        text += "[HKEY_LOCAL_MACHINE\\Software\\QVR\\Dirivo]\r\n";
        for (const auto& [name, value] : values) text += name + "=" + value + "\r\n";
    }
    testsupport::writeFile(dir_.file("registry.ini"), text);
    std::filesystem::create_directories(clientPath());
    std::filesystem::create_directories(serverPath());
}

void TestInstallation::writeFile(const std::string& relative, const std::string& bytes) const {
    testsupport::writeFile(dir_.file(relative), bytes);
}

}  // namespace testsupport
