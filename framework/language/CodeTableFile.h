#pragma once
// Internal to the table converter: the "Language" code-table file.
//
// Lines starting with '[' and blank lines are skipped; the others are used in file order. With b
// lines starting with "BIG5" and g starting with "GB", the first b used lines are the BIG5 table and
// the next g the GB table. Only the value of a line is read (between the first and the second '='):
// its first character is ignored, the next four are upper-case hexadecimal digits, lead byte first.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "framework/language/CodeTables.h"

namespace framework {

/// Entries as read: the target character's lead byte * 256 + trail byte.
struct CodeTables {
    std::vector<uint16_t> big5;  ///< by Big5Index: the GB code of each BIG5 character
    std::vector<uint16_t> gb;    ///< by GBIndex: the BIG5 code of each GB character
};

/// Entries beyond these positions can never be looked up, so a longer table keeps only these (lead
/// byte 0xFF still has BIG5 positions).
inline constexpr size_t kMaxBig5Entries = kBig5TableSize + 157;
inline constexpr size_t kMaxGBEntries = kGBTableSize;

/// Sizes both tables from the file, then fills them line by line. A file that is not a regular file of
/// at most platform::kMaxReadFileBytes raises EInOutError; a malformed value raises EConvertError and
/// leaves the entries not yet filled 0 (unmapped).
void ReadCodeTableFile(const std::string& fileName, CodeTables& tables);

}  // namespace framework
