#pragma once
// The programs a user may run, for the shell's launcher: those whose permission for him (his own, else
// his group's) grants them, as Connect judges, with their names from the company's program table
// (ADMMB) in the three interface languages.

#include <string>
#include <string_view>
#include <vector>

namespace server {

class Database;

struct ProgramEntry {
    std::string code;
    /// MB002, MB012 and MB011; the code where the program table names none.
    std::string simplifiedName;
    std::string traditionalName;
    std::string englishName;
};

/// In code order; empty for an unknown user.
std::vector<ProgramEntry> ProgramsOf(Database& system, Database& company, std::string_view user);

}  // namespace server
