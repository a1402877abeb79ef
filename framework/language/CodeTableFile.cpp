/*
 * Parses the code-table file in two passes over the same split lines. The first pass counts lines
 * beginning with "BIG5" and "GB" to size both tables. The second parses the value of each used
 * line and stores it by its position among used lines.
 */
#include "framework/language/CodeTableFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>
#include <vector>

#include "platform/core/AnsiString.h"
#include "platform/core/Exceptions.h"
#include "platform/core/FileIo.h"

namespace framework {
namespace {

bool IsBlank(std::string_view line) {
    for (char c : line)
        if (static_cast<unsigned char>(c) > ' ') return false;
    return true;
}

bool IsUsed(std::string_view line) {
    // A line starting with '[' is skipped whatever follows, and so is a line of spaces or control
    // characters only.
    return !line.starts_with('[') && !IsBlank(line);
}

/// The text between the first and the second '=' (to the end of the line without a second one).
std::string_view ValueOf(std::string_view line) {
    const size_t first = line.find('=');
    // A line without '=' has an empty value, which ParseCode then rejects.
    if (first == std::string_view::npos) return {};
    const std::string_view rest = line.substr(first + 1);
    return rest.substr(0, rest.find('='));
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

uint16_t ParseCode(std::string_view line, size_t lineNumber, const std::string& fileName) {
    const std::string_view value = ValueOf(line);
    unsigned code = 0;
    // Character 0 of the value is skipped and characters 1 to 4 are read, so the value "x1234"
    // gives 0x1234. Lower-case digits or a value shorter than five characters raise, and
    // characters after the fourth digit are ignored.
    for (size_t i = 1; i <= 4; ++i) {
        const int digit = i < value.size() ? HexDigit(value[i]) : -1;
        if (digit < 0)
            throw platform::EConvertError("'" + std::string(value) + "' is not a valid code (" + fileName +
                                          ", line " + std::to_string(lineNumber) + ")");
        code = code * 16 + static_cast<unsigned>(digit);
    }
    return static_cast<uint16_t>(code);
}

}  // namespace

void ReadCodeTableFile(const std::string& fileName, CodeTables& tables) {
    const std::optional<std::string> text = platform::ReadWholeFile(fileName);
    if (!text) throw platform::EInOutError("cannot read " + fileName + ": " + std::strerror(errno), errno);
    // Read whole: a code table is a regular file of well under a megabyte, so a device or a pipe in
    // its place is refused instead of read without end.
    const std::vector<std::string_view> lines = platform::SplitLines(*text);
    size_t big5Lines = 0;
    size_t gbLines = 0;
    for (const std::string_view line : lines) {
        if (!IsUsed(line)) continue;
        big5Lines += line.starts_with("BIG5");
        gbLines += line.starts_with("GB");
    }
    // The counts stay uncapped for the split below. Only the storage is capped.
    tables.big5.assign(std::min(big5Lines, kMaxBig5Entries), 0);
    tables.gb.assign(std::min(gbLines, kMaxGBEntries), 0);

    size_t used = 0;
    size_t lineNumber = 0;
    for (const std::string_view line : lines) {
        // Every used line counts toward the positions, whatever its prefix. With an unrelated used
        // line first, then one BIG5 line and one GB line, the unrelated line fills big5[0], the
        // BIG5 line fills gb[0] and the GB line is never read.
        if (used >= big5Lines + gbLines) break;
        // Counted before the skip check, so an error message gives the position in the whole file.
        ++lineNumber;
        if (!IsUsed(line)) continue;
        const uint16_t code = ParseCode(line, lineNumber, fileName);
        if (used < big5Lines) {
            // Entries past the cap are still parsed, and so still checked, but are dropped.
            if (used < tables.big5.size()) tables.big5[used] = code;
        } else if (used - big5Lines < tables.gb.size()) {
            tables.gb[used - big5Lines] = code;
        }
        ++used;
    }
}

}  // namespace framework
