#pragma once
// The user and company of the last login through the login window, remembered per workstation user
// in $XDG_CONFIG_HOME/qvr/helm.ini (~/.config/qvr/helm.ini). Never the password.

#include <string>

namespace helm {

struct LastLogin {
    std::string user;  ///< ANSI, as the shell keeps them
    std::string company;
};

/// Empty fields when nothing is remembered or the file cannot be read.
LastLogin LoadLastLogin();
/// Best effort: a workstation without a writable home folder simply remembers nothing.
void SaveLastLogin(const LastLogin& login);

}  // namespace helm
