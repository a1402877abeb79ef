#pragma once
// "permission": reads or sets one user's permission text and component overrides for a program in the
// installation's server storage, for administrators and for test set-ups that need rights the demo does
// not give.

#include <ostream>
#include <string>
#include <vector>

namespace tools {

/// "permission USER PROGRAM [POWER_DATA [EX_POWER]]" (`args` with the verb first): prints
/// USER PROGRAM POWER_DATA EX_POWER as stored, after storing the texts when given (EX_POWER empty
/// when left out). User and program must exist; they are matched without regard to case.
int RunPermission(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace tools
