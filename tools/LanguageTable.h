#pragma once
// Generates a complete "Language" code table from the conversion library's own answers (OpenCC with
// the code-page fallback): every BIG5 character with its GB code, then every GB character with its BIG5
// code, each at its table position; characters without an answer get 0000.

#include <string>

namespace tools {

/// Lines "BIG5_A440=$B0A1" (name, '=', one ignored '$', four upper-case hexadecimal digits) ended
/// by CR LF, under the section lines "[BIG5]" and "[GB]".
std::string GenerateLanguageTable();

}  // namespace tools
