#pragma once
// "server init": the databases of the configured engine (MainDBType in DirivoS.ini) made ready for
// appserverd, above all a new PostgreSQL database: the system database's schema and, with --demo,
// the demo company with its users and data, the demo users' new passwords written beside the
// installation's server folder (passwords/USER) as demo-init writes them; with --showcase also the
// administrator's customisations demo-init --showcase sets up.
//
//   qvtool server init [--demo [--showcase]]

#include <ostream>
#include <string>
#include <vector>

namespace tools {

int RunServerInit(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace tools
