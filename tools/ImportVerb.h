#pragma once
// "import": a spreadsheet imported into a program's table by the program's own window, without
// showing it (run mode 14 of the shell), for administrators migrating data. The window's import
// engine checks and applies exactly as the menu command does; the report goes to the terminal.
#include <ostream>
#include <string>
#include <vector>

namespace tools {

/// "import PROGRAM FILE --company C --user U [--db DB] [--mode add|change|both] [--dry-run]
/// [--sheet N] [--encoding utf8|gb|big5] [--report OUT.xlsx]" (`args` with the verb first). Status 0
/// when every row went in, 1 when rows were refused, 2 when the import could not run.
int RunImport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace tools
