#pragma once
// "sa encode" and "sa decode": the stored form of the database passwords of DirivoS.ini.

#include <ostream>
#include <string>

namespace tools {

int EncodePassword(const std::string& plainUtf8, std::ostream& out, std::ostream& err);
/// Refuses anything but pairs of hexadecimal digits with a clear message (exit status 2).
int DecodePassword(const std::string& stored, std::ostream& out, std::ostream& err);

}  // namespace tools
