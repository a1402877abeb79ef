#pragma once
// "sysparam": reads or sets one system parameter of a company (SYS088, SYS151, ...) in the
// installation's server storage, for administrators and for test set-ups that need a company
// configured otherwise than the demo.

#include <ostream>
#include <string>
#include <vector>

namespace tools {

/// "sysparam COMPANY NAME [VALUE]" (`args` with the verb first): prints NAME=VALUE, after storing
/// VALUE when one is given. Names are letters, digits and '_' and are stored upper-case, as the
/// client looks them up without regard to case.
int RunSystemParameter(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace tools
