#pragma once
// The demo company database's rows: the program information of PTCI08, the currencies, a colour
// document for the job and classification codes of every kind.

#include <string_view>
#include <vector>

namespace server {

class Database;

struct DemoClassification {
    std::string_view kind;  ///< MR001: 1 to 9, A to F
    std::string_view code;  ///< MR002
    std::string_view shortName;
    std::string_view fullName;
};

const std::vector<DemoClassification>& DemoClassifications();

/// Inside the caller's transaction.
void SeedDemoCompany(Database& company);

}  // namespace server
