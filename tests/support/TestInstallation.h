#pragma once
// A throw-away runtime installation: a private registry file naming a client and a server folder
// inside a temporary folder, made current through QVR_REGISTRY for the fixture's lifetime.

#include <initializer_list>
#include <utility>
#include <string>

#include "tests/support/TestEnv.h"

namespace testsupport {

class TestInstallation {
public:
    /// Registry values of the installation key; ClientPath and ServerPath default to folders
    /// "client/" and "server/" of the temporary folder. A value of "" is written as empty;
    /// leave `withKey` false to write a registry file without the key.
    explicit TestInstallation(std::initializer_list<std::pair<const std::string, std::string>> values = {},
                              bool withKey = true);

    std::string clientPath() const { return dir_.file("client/"); }
    std::string serverPath() const { return dir_.file("server/"); }
    const TempDir& dir() const { return dir_; }

    /// Writes a file below the temporary folder, e.g. writeFile("client/DirivoC.ini", "...").
    void writeFile(const std::string& relative, const std::string& bytes) const;

private:
    TempDir dir_;
    ScopedEnv registry_;
};

}  // namespace testsupport
