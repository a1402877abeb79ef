#include "platform/spreadsheet/BiffValues_p.h"

#include "platform/core/CodePage.h"

#include <bit>
#include <cstring>
#include <optional>
#include <string>

namespace platform::spreadsheet {
namespace {

constexpr uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr uint32_t kFreeSector = 0xFFFFFFFF;

uint16_t U16(std::string_view bytes, size_t at) {
    return at + 2 <= bytes.size() ? static_cast<uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                                          static_cast<unsigned char>(bytes[at + 1]) << 8)
                                  : 0;
}
uint32_t U32(std::string_view bytes, size_t at) {
    return static_cast<uint32_t>(U16(bytes, at)) | static_cast<uint32_t>(U16(bytes, at + 2)) << 16;
}
double F64(std::string_view bytes, size_t at) {
    uint64_t bits = 0;
    if (at + 8 <= bytes.size()) std::memcpy(&bits, bytes.data() + at, 8);
    return std::bit_cast<double>(bits);
}

/// A stream of a compound file (version 3 or 4) by name, from the FAT or the mini stream.
std::optional<std::string> CompoundStream(std::string_view file, std::u16string_view wanted) {
    if (file.size() < 512 || file.substr(0, 8) != std::string_view("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8))
        return std::nullopt;
    const unsigned shift = U16(file, 30);
    const unsigned miniShift = U16(file, 32);
    if (shift < 9 || shift > 12 || miniShift > shift) return std::nullopt;
    const size_t sector = size_t{1} << shift;
    const uint32_t miniCutoff = U32(file, 56);
    auto at = [&](uint32_t id) { return (static_cast<size_t>(id) + 1) * sector; };
    // The FAT's sectors: 109 in the header, the rest in the DIFAT chain.
    std::vector<uint32_t> fatSectors;
    for (size_t i = 0; i < 109; ++i)
        if (const uint32_t id = U32(file, 76 + 4 * i); id < kEndOfChain) fatSectors.push_back(id);
    for (uint32_t difat = U32(file, 68), hops = 0; difat < kEndOfChain && at(difat) + sector <= file.size() && hops < 1 << 20;
         ++hops) {
        for (size_t i = 0; i + 1 < sector / 4; ++i)
            if (const uint32_t id = U32(file, at(difat) + 4 * i); id < kEndOfChain) fatSectors.push_back(id);
        difat = U32(file, at(difat) + sector - 4);
    }
    std::vector<uint32_t> fat;
    for (const uint32_t id : fatSectors)
        for (size_t i = 0; i < sector / 4 && at(id) + 4 * i + 4 <= file.size(); ++i) fat.push_back(U32(file, at(id) + 4 * i));
    auto chain = [&](uint32_t first, const std::vector<uint32_t>& table, auto&& read) {
        for (uint32_t id = first, hops = 0; id < kEndOfChain && id < table.size() && hops <= table.size(); ++hops) {
            read(id);
            id = table[id];
        }
    };
    auto streamOf = [&](uint32_t first) {
        std::string bytes;
        chain(first, fat, [&](uint32_t id) {
            if (at(id) + sector <= file.size()) bytes.append(file.substr(at(id), sector));
        });
        return bytes;
    };
    const std::string directory = streamOf(U32(file, 48));
    std::string miniStream;
    std::vector<uint32_t> miniFat;
    {
        const std::string table = streamOf(U32(file, 60));
        for (size_t i = 0; i + 4 <= table.size(); i += 4) miniFat.push_back(U32(table, i));
    }
    for (size_t entry = 0; entry + 128 <= directory.size(); entry += 128) {
        const size_t nameBytes = U16(directory, entry + 64);
        std::u16string name;
        for (size_t i = 0; i + 2 < nameBytes && i < 64; i += 2) name.push_back(static_cast<char16_t>(U16(directory, entry + i)));
        const uint8_t type = static_cast<uint8_t>(directory[entry + 66]);
        const uint32_t start = U32(directory, entry + 116);
        const uint32_t size = U32(directory, entry + 120);
        if (type == 5) miniStream = streamOf(start);  // the root entry holds the mini stream
        if (type != 2 || name != wanted) continue;
        std::string bytes;
        if (size < miniCutoff) {
            const size_t mini = size_t{1} << miniShift;
            chain(start, miniFat, [&](uint32_t id) {
                if ((id + 1) * mini <= miniStream.size()) bytes.append(miniStream, id * mini, mini);
            });
        } else {
            bytes = streamOf(start);
        }
        if (bytes.size() < size) return std::nullopt;
        bytes.resize(size);
        return bytes;
    }
    return std::nullopt;
}

/// A string record's text: character count, flags (bit 0: UTF-16), then the characters.
std::string RecordText(std::string_view data) {
    const size_t count = U16(data, 0);
    const bool wide = data.size() > 2 && (static_cast<unsigned char>(data[2]) & 1);
    std::u16string text;
    for (size_t i = 0; i < count; ++i) {
        const size_t at = 3 + (wide ? 2 * i : i);
        if (at + (wide ? 2 : 1) > data.size()) break;
        text.push_back(wide ? static_cast<char16_t>(U16(data, at)) : static_cast<unsigned char>(data[at]));
    }
    return WideToUtf8(text);
}

}  // namespace

BiffCells ReadFormulaAndBooleanCells(std::string_view file) {
    BiffCells sheets;
    std::optional<std::string> stream = CompoundStream(file, u"Workbook");
    if (!stream) stream = CompoundStream(file, u"Book");
    if (!stream) return sheets;
    const std::string_view bytes = *stream;
    // The sheets' substreams, from the BOUNDSHEET8 records of the globals (worksheets only).
    std::vector<uint32_t> offsets;
    for (size_t at = 0; at + 4 <= bytes.size();) {
        const uint16_t id = U16(bytes, at);
        const uint16_t length = U16(bytes, at + 2);
        if (id == 0x0085 && at + 4 + 6 <= bytes.size()) offsets.push_back(U32(bytes, at + 4));
        if (id == 0x000A) break;  // EOF of the globals
        at += 4 + length;
    }
    for (const uint32_t offset : offsets) {
        auto& cells = sheets.emplace_back();
        std::optional<std::pair<uint32_t, uint16_t>> pendingString;
        for (size_t at = offset; at + 4 <= bytes.size();) {
            const uint16_t id = U16(bytes, at);
            const uint16_t length = U16(bytes, at + 2);
            const std::string_view data = bytes.substr(at + 4, std::min<size_t>(length, bytes.size() - at - 4));
            at += 4 + length;
            if (id == 0x000A) break;
            const std::pair<uint32_t, uint16_t> place{U16(data, 0), U16(data, 2)};
            if (id == 0x0006 && data.size() >= 14) {  // FORMULA with its cached value
                ReadCell cell;
                if (U16(data, 12) != 0xFFFF) {
                    cell.kind = ReadCell::kNumber;
                    cell.number = F64(data, 6);
                } else if (data[6] == 0) {
                    pendingString = place;  // the text follows in a STRING record
                    continue;
                } else if (data[6] == 1) {
                    cell.kind = ReadCell::kBoolean;
                    cell.number = data[8] != 0;
                } else if (data[6] == 2) {
                    cell.kind = ReadCell::kError;
                    cell.text = "#ERROR";
                } else {
                    continue;
                }
                cells[place] = std::move(cell);
            } else if (id == 0x0207 && pendingString) {  // STRING: a formula's text
                ReadCell cell;
                cell.kind = ReadCell::kText;
                cell.text = RecordText(data);
                cells[*pendingString] = std::move(cell);
                pendingString.reset();
            } else if (id == 0x0205 && data.size() >= 8) {  // BOOLERR
                ReadCell cell;
                cell.kind = data[7] ? ReadCell::kError : ReadCell::kBoolean;
                cell.number = data[7] ? 0 : data[6] != 0;
                if (data[7]) cell.text = "#ERROR";
                cells[place] = std::move(cell);
            }
        }
    }
    return sheets;
}

}  // namespace platform::spreadsheet
