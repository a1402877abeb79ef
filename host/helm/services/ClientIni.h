#pragma once
// Where this workstation's client configuration lives: the installation folder the registry value
// "ClientPath" names, and its DirivoC.ini — the user's profile copy when the installation keeps
// profiles and the user has one.

#include <string>

namespace helm {

struct ClientIni {
    /// The client installation folder, ending in the path delimiter; empty when the registry names none.
    std::string installPath;
    /// The DirivoC.ini to read; empty with installPath.
    std::string file;
};

ClientIni FindClientIni();

}  // namespace helm
