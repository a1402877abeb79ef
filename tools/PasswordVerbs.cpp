/*
 * Converts between a plain database password and its stored hexadecimal form with
 * framework::EncodeSQLSa and DecodeSQLSa, going between UTF-8 and the ANSI code page on each side.
 */
#include "tools/PasswordVerbs.h"

#include <algorithm>
#include <cctype>

#include "framework/kernel/RIVUZEruzirudiU.h"
#include "platform/core/CodePage.h"
#include "tools/QvTool.h"

namespace tools {

int EncodePassword(const std::string& plainUtf8, std::ostream& out, std::ostream&) {
    out << framework::EncodeSQLSa(platform::Utf8ToAnsi(plainUtf8)) << '\n';
    return kOk;
}

int DecodePassword(const std::string& stored, std::ostream& out, std::ostream& err) {
    const bool hex =
        std::all_of(stored.begin(), stored.end(), [](unsigned char c) { return std::isxdigit(c); });
    // std::all_of is true for an empty text, so emptiness is refused separately; "7A" passes,
    // while "7" and "7G" are refused with status 2.
    if (stored.empty() || stored.size() % 2 != 0 || !hex) {
        err << "qvtool: '" << stored << "' is not a stored password (pairs of hexadecimal digits)\n";
        return kBadArguments;
    }
    out << platform::AnsiToUtf8(framework::DecodeSQLSa(stored)) << '\n';
    return kOk;
}

}  // namespace tools
