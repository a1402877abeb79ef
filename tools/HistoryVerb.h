#pragma once
// "qvtool history": a record's history as the server keeps it, and removing old entries.
//   history show PROGRAM KEY... [--company COMPANY]   the entries of the program's record, newest first
//   history purge [--before DATE] [--company COMPANY]  the entries before the local date, or older than
//                                                      each company's HISTORY_DAYS

#include <ostream>
#include <string>
#include <vector>

namespace tools {

/// `args` starts with "history".
int RunHistory(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace tools
