#pragma once
// "user": the users who may log in to appserverd over the network.
//
//   qvtool user add USER --group GROUP [--name NAME] --company COMPANY [--company ...] [--password-file FILE]
//   qvtool user passwd USER [--password-file FILE]
//   qvtool user disable USER | enable USER
//
// A password comes from the first line of FILE, or else from the first line of standard input,
// never from the command line, where other users of the machine could read it.

#include <istream>
#include <ostream>
#include <string>
#include <vector>

namespace tools {

int RunUser(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace tools
