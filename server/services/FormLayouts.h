#pragma once
// GetFormat: the form-layout document of a program, per company.

#include <string>
#include <string_view>

namespace server {

class Database;

/// The document (UTF-8); empty when the company has none for the program.
std::string GetFormat(Database& system, std::string_view companyId, std::string_view programId);

}  // namespace server
