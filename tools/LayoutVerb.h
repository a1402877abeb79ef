#pragma once
// "layout": a company's form-layout document of a program (FORM_LAYOUTS), which the maintenance
// window applies when it opens. Administrators show the stored one, check a file and store it; a
// document the window could not read is refused before anything is stored.

#include <ostream>
#include <string>
#include <vector>

namespace tools {

/// "layout show COMPANY PROGRAM", "layout check FILE", "layout store COMPANY PROGRAM FILE",
/// "layout remove COMPANY PROGRAM" (`args` with the verb first).
int RunLayout(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace tools
