#pragma once
// Help texts: one file per help identifier, in a folder per system below the shell's help folder,
// "<help folder>/<SYSTEM>/<help id>.htm" (or .html, .txt).

#include <optional>
#include <string>
#include <string_view>

namespace helm {

/// The help file of `helpId` in `system`; nullopt when the folder holds none. Both parts must be
/// plain names (system: letters and digits, at most 3; help id: letters, digits, '_' and '-', at most
/// 32), so a request never reaches a file outside the help folder; EOleError otherwise.
std::optional<std::string> FindHelpFile(const std::string& helpFolder, std::string_view system,
                                        std::string_view helpId);

}  // namespace helm
