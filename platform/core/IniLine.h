#pragma once
// Internal to IniFile: the lines of an INI file and what each one is.

#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// One line of an INI file as reads see it. Views point into the line.
struct IniLine {
    enum class Kind {
        Section,  ///< "[name]"; `name` trimmed
        Entry,    ///< "name=value"; both trimmed, matching quotes around the value removed
        Other     ///< blank, comment (';'), malformed
    };
    Kind kind = Kind::Other;
    std::string_view name;
    std::string_view value;
};

IniLine ParseIniLine(std::string_view line);

/// The lines of a file ending in LF or CR LF, without their line ends.
std::vector<std::string> SplitIniLines(std::string_view content);
/// The lines, each ended by CR LF.
std::string JoinIniLines(const std::vector<std::string>& lines);

}  // namespace platform
