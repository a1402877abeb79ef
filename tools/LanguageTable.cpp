/*
 * Builds the text of a GB/BIG5 code table by asking the platform converters about every character
 * position. Big5PairAt turns a BIG5 table index into its lead and trail bytes. GBPairsByIndex
 * inverts framework::GBIndex over the whole double-byte range. Line formats one entry by
 * converting its pair and reading the answer back as a code with CodeOf. GenerateLanguageTable
 * writes the BIG5 section in index order and then the GB section, so each line's position matches
 * its table index.
 */
#include "tools/LanguageTable.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "framework/language/CodeTables.h"
#include "platform/rudirodezi/ChineseConversion.h"

namespace tools {
namespace {

using Pair = std::array<unsigned char, 2>;

constexpr int kBig5TrailsPerLead = 157;
// Each lead byte has 157 trails: 63 low ones from 0x40, then 94 from 0xA1, so column 63 maps to
// trail 0xA1.
constexpr int kBig5LowTrails = 63;  // 0x40-0x7E, then 0xA1-0xFE

std::string Hex4(unsigned value) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text(4, '0');
    for (int i = 3; i >= 0; --i, value >>= 4) text[i] = kDigits[value & 0xF];
    return text;
}

/// The code of a one-character answer that is a double-byte character, else 0 (unmapped).
unsigned CodeOf(const std::string& converted) {
    // An answer of any other length, or one whose first byte is below 0x81, counts as unmapped and
    // is written as 0000.
    if (converted.size() != 2 || static_cast<unsigned char>(converted[0]) < 0x81) return 0;
    return static_cast<unsigned char>(converted[0]) << 8 | static_cast<unsigned char>(converted[1]);
}

std::string Line(std::string_view prefix, std::optional<Pair> pair,
                 std::string (*convert)(std::string_view)) {
    if (!pair) return std::string(prefix) + "unused=$0000\r\n";
    const std::string character{static_cast<char>((*pair)[0]), static_cast<char>((*pair)[1])};
    return std::string(prefix) + Hex4((*pair)[0] << 8 | (*pair)[1]) + "=$" +
           Hex4(CodeOf(convert(character))) + "\r\n";
}

Pair Big5PairAt(int index) {
    // Index 200 gives lead 0xA1 + 200/157 = 0xA2 and column 43; since 43 is below 63, the trail is
    // 0x40 + 43 = 0x6B.
    const int lead = 0xA1 + index / kBig5TrailsPerLead;
    const int column = index % kBig5TrailsPerLead;
    const int trail = column < kBig5LowTrails ? 0x40 + column : 0xA1 + column - kBig5LowTrails;
    return {static_cast<unsigned char>(lead), static_cast<unsigned char>(trail)};
}

/// The GB character at each table position; positions no character has stay empty.
std::vector<std::optional<Pair>> GBPairsByIndex() {
    std::vector<std::optional<Pair>> pairs(framework::kGBTableSize);
    for (int lead = 0x81; lead <= 0xFE; ++lead)
        for (int trail = 0x40; trail <= 0xFE; ++trail) {
            const Pair pair{static_cast<unsigned char>(lead), static_cast<unsigned char>(trail)};
            if (const int index = framework::GBIndex(pair[0], pair[1]); index >= 0) pairs[index] = pair;
        }
    return pairs;
}

}  // namespace

std::string GenerateLanguageTable() {
    std::string table = "[BIG5]\r\n";
    for (int i = 0; i < framework::kBig5TableSize; ++i)
        table += Line("BIG5_", Big5PairAt(i), platform::ConvertBig5ToGb);
    table += "[GB]\r\n";
    for (const std::optional<Pair>& pair : GBPairsByIndex())
        table += Line("GB_", pair, platform::ConvertGbToBig5);
    return table;
}

}  // namespace tools
