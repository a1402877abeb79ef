/*
 * Maps each pair of a double-byte user-defined area to a private-use value and back, through a
 * table of blocks. Each block numbers its pairs lead by lead and, within a lead, trail by trail,
 * starting from its first wide value. Both directions search the table for the block of the given
 * code page that holds the input.
 */
#include "platform/core/UserDefinedArea.h"

#include <array>

#include "platform/core/CodePage.h"

namespace platform {
namespace {

struct TrailRange {
    unsigned first;
    unsigned last;
    unsigned Size() const { return last - first + 1; }
};

/// Lead bytes `firstLead` to `lastLead`, each followed by the trail bytes of `trails` in order, take
/// the private-use values from `firstWide` on.
struct Block {
    unsigned codePage;
    unsigned firstLead;
    unsigned lastLead;
    std::array<TrailRange, 2> trails;
    char16_t firstWide;

    unsigned TrailsPerLead() const { return trails[0].Size() + trails[1].Size(); }
    unsigned Size() const { return (lastLead - firstLead + 1) * TrailsPerLead(); }
};

constexpr TrailRange kGbTrails{0xA1, 0xFE};
// Its Size is 0 and no byte lies in it, so a block with a single trail range uses it as its second
// range.
constexpr TrailRange kNone{1, 0};
constexpr std::array<TrailRange, 2> kBig5Trails{TrailRange{0x40, 0x7E}, TrailRange{0xA1, 0xFE}};

// Within a code page the lead ranges do not overlap, so at most one block matches a lead.
constexpr Block kBlocks[] = {
    {kCodePageGb, 0xAA, 0xAF, {kGbTrails, kNone}, 0xE000},
    {kCodePageGb, 0xF8, 0xFE, {kGbTrails, kNone}, 0xE234},
    {kCodePageGb, 0xA1, 0xA7, {TrailRange{0x40, 0x7E}, TrailRange{0x80, 0xA0}}, 0xE4C6},
    {kCodePageBig5, 0xFA, 0xFE, kBig5Trails, 0xE000},
    {kCodePageBig5, 0x8E, 0xA0, kBig5Trails, 0xE311},
    {kCodePageBig5, 0x81, 0x8D, kBig5Trails, 0xEEB8},
};

/// The position of `trail` among the block's trail bytes; -1 when it is none of them.
int TrailIndex(const Block& block, unsigned trail) {
    unsigned before = 0;
    for (const TrailRange& range : block.trails) {
        if (trail >= range.first && trail <= range.last)
            return static_cast<int>(before + trail - range.first);
        before += range.Size();
    }
    return -1;
}

unsigned TrailAt(const Block& block, unsigned index) {
    const TrailRange& first = block.trails[0];
    return index < first.Size() ? first.first + index : block.trails[1].first + index - first.Size();
}

}  // namespace

char16_t UserDefinedPairToWide(unsigned codePage, unsigned char lead, unsigned char trail) {
    for (const Block& block : kBlocks) {
        if (block.codePage != codePage || lead < block.firstLead || lead > block.lastLead) continue;
        const int trailIndex = TrailIndex(block, trail);
        // The lead's block is the only candidate, so a trail outside its ranges ends the search.
        if (trailIndex < 0) return 0;
        // GB lead 0xAB, trail 0xA2: 94 trails per lead and trail index 1, so 0xE000 + 94 + 1 =
        // 0xE05F.
        return static_cast<char16_t>(block.firstWide + (lead - block.firstLead) * block.TrailsPerLead() +
                                     static_cast<unsigned>(trailIndex));
    }
    return 0;
}

uint16_t WideToUserDefinedPair(unsigned codePage, char16_t wide) {
    for (const Block& block : kBlocks) {
        if (block.codePage != codePage || wide < block.firstWide || wide >= block.firstWide + block.Size())
            continue;
        const unsigned offset = wide - block.firstWide;
        // 0xE05F in the first GB block: offset 95 gives lead 0xAA + 95 / 94 = 0xAB and trail index
        // 95 % 94 = 1, which is 0xA2.
        const unsigned lead = block.firstLead + offset / block.TrailsPerLead();
        return static_cast<uint16_t>(lead << 8 | TrailAt(block, offset % block.TrailsPerLead()));
    }
    return 0;
}

}  // namespace platform
