/*
 * Lays out a compound file as a 512-byte header, then the stream's sectors numbered from 0, then
 * one directory sector, the FAT sectors and any DIFAT sectors, and writes them in that order.
 * WriteWorkbookCompoundFile first grows the FAT until it can number every sector, its own and the
 * DIFAT's included. It then builds each part in memory except the stream, whose pieces go straight
 * to the file. The stream's sectors form a single chain 0, 1, 2 … ending at its last sector.
 */
#include "platform/spreadsheet/CompoundFile.h"

#include "platform/core/FileIo.h"
#include "platform/spreadsheet/LittleEndian.h"

#include <cstdint>

namespace platform::spreadsheet {
namespace {

constexpr uint32_t kSectorSize = 512;
constexpr uint32_t kMinimumStreamSize = 4096;
constexpr uint32_t kHeaderFatEntries = 109;
constexpr uint32_t kEntriesPerSector = kSectorSize / 4;
constexpr uint32_t kFreeSector = 0xFFFFFFFF;
constexpr uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr uint32_t kFatSector = 0xFFFFFFFD;
constexpr uint32_t kDifatSector = 0xFFFFFFFC;
constexpr uint32_t kNoStream = 0xFFFFFFFF;

enum EntryType : uint8_t { kEmpty = 0, kStream = 2, kRoot = 5 };

// Rounds up to whole sectors: 4,096 bytes take 8 sectors and 4,097 take 9.
uint32_t SectorsFor(uint64_t bytes) {
    return static_cast<uint32_t>((bytes + kSectorSize - 1) / kSectorSize);
}

// One 128-byte directory entry.
void PutEntry(std::string& out, std::u16string_view name, EntryType type, uint32_t child, uint32_t start,
              uint32_t size) {
    // The name goes in UTF-16 into a 64-byte field, and its stored length counts the terminator in
    // bytes, so "Workbook" (8 characters) gives 18 and "Root Entry" gives 22.
    const size_t begin = out.size();
    for (char16_t c : name) PutU16(out, c);
    out.resize(begin + 64, '\0');
    PutU16(out, name.empty() ? 0 : static_cast<uint16_t>((name.size() + 1) * 2));
    PutU8(out, type);
    PutU8(out, 1);  // black: the tree is a single node per level
    PutU32(out, kNoStream);
    PutU32(out, kNoStream);
    PutU32(out, child);
    out.append(16 + 4 + 8 + 8, '\0');  // class id, state bits, creation and change times
    PutU32(out, start);
    PutU64(out, size);
}

}  // namespace

bool WriteWorkbookCompoundFile(AtomicFile& file, const std::vector<std::string_view>& pieces) {
    uint64_t streamSize = 0;
    for (std::string_view piece : pieces) streamSize += piece.size();
    // A 100-byte stream gets 3,996 bytes of padding and becomes 4,096 bytes in 8 sectors.
    const uint64_t padding = streamSize < kMinimumStreamSize ? kMinimumStreamSize - streamSize : 0;
    streamSize += padding;
    const uint32_t streamSectors = SectorsFor(streamSize);
    // The directory takes the sector right after the stream, since the stream occupies sectors 0
    // to streamSectors - 1.
    const uint32_t directorySector = streamSectors;

    // The FAT covers every sector, its own and the DIFAT's included.
    uint32_t fatSectors = 1;
    // For a 10,000-byte stream there are 20 stream sectors, and one FAT sector of 128 entries
    // covers them, the directory and itself (22 sectors), so the loop stops at once.
    uint32_t difatSectors = 0;
    while (true) {
        // Each DIFAT sector holds 127 FAT sector numbers plus a link to the next, so this is the
        // ceiling of the FAT sectors beyond the header's 109 divided by 127; 110 FAT sectors need
        // one DIFAT sector.
        difatSectors =
            fatSectors > kHeaderFatEntries
                ? (fatSectors - kHeaderFatEntries + kEntriesPerSector - 2) / (kEntriesPerSector - 1)
                : 0;
        if (static_cast<uint64_t>(fatSectors) * kEntriesPerSector >=
            streamSectors + 1 + fatSectors + difatSectors)
            break;
        ++fatSectors;
    }
    // The FAT sectors follow the directory, and the DIFAT sectors follow the FAT.
    const uint32_t firstFat = directorySector + 1;
    const uint32_t firstDifat = firstFat + fatSectors;

    std::string header;
    header.append("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    header.append(16, '\0');
    PutU16(header, 0x003E);  // minor version
    PutU16(header, 0x0003);  // major version: 512-byte sectors
    PutU16(header, 0xFFFE);  // byte order: little-endian
    PutU16(header, 9);       // sector size 2^9
    PutU16(header, 6);       // mini sector size 2^6
    header.append(6, '\0');
    PutU32(header, 0);  // directory sectors (always 0 in version 3)
    PutU32(header, fatSectors);
    PutU32(header, directorySector);
    PutU32(header, 0);  // transactions
    PutU32(header, kMinimumStreamSize);
    PutU32(header, kEndOfChain);  // no mini FAT
    PutU32(header, 0);
    PutU32(header, difatSectors > 0 ? firstDifat : kEndOfChain);
    PutU32(header, difatSectors);
    // The header's fields take 76 bytes and these 109 entries 436 more, making the header exactly
    // 512 bytes; sector 0 starts after it.
    for (uint32_t i = 0; i < kHeaderFatEntries; ++i)
        PutU32(header, i < fatSectors ? firstFat + i : kFreeSector);

    std::string directory;
    // The root's child is entry 1, the Workbook stream; with no mini stream the root has no
    // sectors and size 0.
    PutEntry(directory, u"Root Entry", kRoot, 1, kEndOfChain, 0);
    PutEntry(directory, u"Workbook", kStream, kNoStream, 0, static_cast<uint32_t>(streamSize));
    // Two empty entries fill the directory's one sector: 4 entries of 128 bytes make 512.
    PutEntry(directory, u"", kEmpty, kNoStream, 0, 0);
    PutEntry(directory, u"", kEmpty, kNoStream, 0, 0);

    std::string fat;
    // Each stream sector points to the next; for 20 stream sectors, entries 0 to 18 hold 1 to 19
    // and entry 19 ends the chain.
    for (uint32_t sector = 0; sector + 1 < streamSectors; ++sector) PutU32(fat, sector + 1);
    PutU32(fat, kEndOfChain);  // the stream's last sector
    PutU32(fat, kEndOfChain);  // the directory
    for (uint32_t i = 0; i < fatSectors; ++i) PutU32(fat, kFatSector);
    for (uint32_t i = 0; i < difatSectors; ++i) PutU32(fat, kDifatSector);
    while (fat.size() < static_cast<size_t>(fatSectors) * kSectorSize) PutU32(fat, kFreeSector);

    std::string difat;
    // The last slot of each DIFAT sector links to the next DIFAT sector, or ends the chain in the
    // last one.
    for (uint32_t i = 0; i < difatSectors; ++i) {
        for (uint32_t slot = 0; slot < kEntriesPerSector - 1; ++slot) {
            const uint32_t fatIndex = kHeaderFatEntries + i * (kEntriesPerSector - 1) + slot;
            PutU32(difat, fatIndex < fatSectors ? firstFat + fatIndex : kFreeSector);
        }
        PutU32(difat, i + 1 < difatSectors ? firstDifat + i + 1 : kEndOfChain);
    }

    // Fills the padding up to 4,096 bytes and then the rest of the stream's last sector; a
    // 10,000-byte stream gets 240 zero bytes, ending at 10,240.
    const std::string zeros(padding + (static_cast<uint64_t>(streamSectors) * kSectorSize - streamSize),
                            '\0');
    // The order of writes fixes each sector's position, so it must match the numbering used in the
    // header, directory and FAT.
    if (!file.Write(header)) return false;
    for (std::string_view piece : pieces)
        if (!file.Write(piece)) return false;
    return file.Write(zeros) && file.Write(directory) && file.Write(fat) && file.Write(difat);
}

}  // namespace platform::spreadsheet
