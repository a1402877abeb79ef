#pragma once
// The table converter between GB (code page 936) and BIG5 (code page 950) text.
//
// Two process-wide tables, read once from the installation's "Language" file, map a character of one
// code page to its code in the other by direct indexing; characters the tables leave unmapped go
// through the code pages (936 -> wide -> 950 and back). The euro sign is a single byte 0x80 in GB and
// the pair 0xA3 0xE1 in BIG5.

#include <string>
#include <string_view>

namespace framework {

/// Entries of complete tables: every position GBIndex gives, and every BIG5 character with a lead
/// byte from 0xA1 to 0xFE.
inline constexpr int kGBTableSize = 22729;
inline constexpr int kBig5TableSize = 14758;

/// Position of a GB double-byte character in the GB table; -1 when it has none. Highest: 22728.
int GBIndex(unsigned char lead, unsigned char trail);
/// Position of a BIG5 double-byte character in the BIG5 table; negative when it has none.
int Big5Index(unsigned char lead, unsigned char trail);

/// True when `text` starts with a GB pair: two bytes or more, lead 0x81 or above, trail not 0x7F.
bool IsGBPair(std::string_view text);
/// True when `text` starts with a BIG5 pair: two bytes or more, lead 0x80 or above, trail 0x40-0x7E or
/// 0xA1-0xFE.
bool IsBig5Pair(std::string_view text);

/// Reads the tables from "Language" in the installation folder, else in the host program's folder;
/// true once they are loaded. Without the file the tables stay unloaded, so the next conversion tries
/// again, and the user is told "Can't find file Language !!" the first time in the process only
/// (every conversion would tell it again). A malformed code stops the load with EConvertError; what
/// was read so far stays in use and the rest counts as unmapped. Does nothing once the tables are
/// loaded.
bool LoadCodeTables();
/// Forgets the tables (and that a missing file was told), so that the next conversion loads them
/// again. No conversion may run meanwhile.
void UnloadCodeTables();

/// GB text as BIG5 text; loads the tables first when needed (and may raise as LoadCodeTables does).
std::string GBToBig5Text(std::string_view gb);
/// BIG5 text as GB text; loads the tables first when needed.
std::string Big5ToGBText(std::string_view big5);

}  // namespace framework
