#include "platform/spreadsheet/BiffValues_p.h"

#include "platform/core/CodePage.h"
#include "platform/core/DesignText.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace platform::spreadsheet {
namespace {

using namespace platform::literals;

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

/// The workbook stream of a compound file (version 3 or 4), found as FreeXL finds it, so that the
/// check sees the bytes FreeXL will parse: the first entry named "Workbook" or "Book" in the
/// directory's first sector (FreeXL looks no further), read through the mini stream when the file has
/// a mini FAT and the stream is no longer than the cut-off, the mini stream being that of the last
/// "Root Entry" before it. Empty, with `damage` set, when the file does not hold one soundly.
struct WorkbookStream {
    std::string bytes;
    bool biff8 = false;  // "Workbook"; BIFF5's is "Book"
};
std::optional<WorkbookStream> FindWorkbookStream(std::string_view file, std::string* damage) {
    *damage = "不是复合文件，或其文件头已损坏"_gb;
    if (file.size() < 512 || file.substr(0, 8) != std::string_view("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8))
        return std::nullopt;
    const unsigned shift = U16(file, 30);
    const unsigned miniShift = U16(file, 32);
    if ((shift != 9 && shift != 12) || miniShift > shift) return std::nullopt;
    const size_t sector = size_t{1} << shift;
    const bool hasMiniFat = U32(file, 64) > 0;
    const uint32_t miniCutoff = U32(file, 56);
    auto at = [&](uint32_t id) { return (static_cast<size_t>(id) + 1) * sector; };
    // No chain, and no table of the FAT's own sectors, is longer than the file has sectors: one that
    // is goes round in a circle, and a damaged file must not make the reader loop or swell.
    const size_t sectors = file.size() / sector;
    *damage = "复合文件的扇区表已损坏"_gb;
    // The FAT's sectors: 109 in the header, the rest in the DIFAT chain.
    std::vector<uint32_t> fatSectors;
    for (size_t i = 0; i < 109; ++i)
        if (const uint32_t id = U32(file, 76 + 4 * i); id < kEndOfChain) fatSectors.push_back(id);
    for (uint32_t difat = U32(file, 68), hops = 0; difat < kEndOfChain && at(difat) + sector <= file.size(); ++hops) {
        if (hops > sectors || fatSectors.size() > sectors) return std::nullopt;
        for (size_t i = 0; i + 1 < sector / 4; ++i)
            if (const uint32_t id = U32(file, at(difat) + 4 * i); id < kEndOfChain) fatSectors.push_back(id);
        difat = U32(file, at(difat) + sector - 4);
    }
    if (fatSectors.size() > sectors) return std::nullopt;
    std::vector<uint32_t> fat;
    for (const uint32_t id : fatSectors)
        for (size_t i = 0; i < sector / 4 && at(id) + 4 * i + 4 <= file.size(); ++i) fat.push_back(U32(file, at(id) + 4 * i));
    auto chain = [&](uint32_t first, const std::vector<uint32_t>& table, size_t longest, auto&& read) {
        for (uint32_t id = first, hops = 0; id < kEndOfChain && id < table.size() && hops <= longest; ++hops) {
            read(id);
            id = table[id];
        }
    };
    auto streamOf = [&](uint32_t first) {
        std::string bytes;
        chain(first, fat, sectors, [&](uint32_t id) {
            if (at(id) + sector <= file.size()) bytes.append(file.substr(at(id), sector));
        });
        return bytes;
    };
    *damage = "复合文件的目录已损坏"_gb;
    const std::string directory = streamOf(U32(file, 48));
    // A name holds 64 bytes at most; FreeXL converts as many as an entry claims.
    for (size_t entry = 0; entry + 128 <= directory.size(); entry += 128)
        if (U16(directory, entry + 64) > 64) return std::nullopt;
    std::optional<size_t> root;
    std::optional<size_t> found;
    bool biff8 = false;
    for (size_t entry = 0; entry + 128 <= std::min(directory.size(), sector) && !found; entry += 128) {
        const size_t nameBytes = U16(directory, entry + 64);
        std::u16string name;
        for (size_t i = 0; i + 2 <= nameBytes && U16(directory, entry + i) != 0; i += 2)
            name.push_back(static_cast<char16_t>(U16(directory, entry + i)));
        if (name == u"Root Entry") root = entry;
        if (name == u"Workbook" || name == u"Book") found = entry, biff8 = name == u"Workbook";
    }
    *damage = "找不到工作簿流"_gb;
    if (!found || directory[*found + 66] != 2) return std::nullopt;  // 2: a stream
    WorkbookStream stream;
    stream.biff8 = biff8;
    const uint32_t start = U32(directory, *found + 116);
    const uint32_t size = U32(directory, *found + 120);
    *damage = "工作簿流超出文件"_gb;
    if (hasMiniFat && size <= miniCutoff) {
        // FreeXL allocates the mini stream at the size its root entry declares before reading it,
        // so a size the root's chain in the file cannot hold is refused here.
        *damage = "迷你流的长度超出文件"_gb;
        if (!root) return std::nullopt;
        std::string miniStream = streamOf(U32(directory, *root + 116));
        const uint32_t miniSize = U32(directory, *root + 120);
        if (miniSize > miniStream.size()) return std::nullopt;
        miniStream.resize(miniSize);
        std::vector<uint32_t> miniFat;
        const std::string table = streamOf(U32(file, 60));
        for (size_t i = 0; i + 4 <= table.size(); i += 4) miniFat.push_back(U32(table, i));
        const size_t mini = size_t{1} << miniShift;
        chain(start, miniFat, miniStream.size() / mini, [&](uint32_t id) {
            if ((id + 1) * mini <= miniStream.size()) stream.bytes.append(miniStream, id * mini, mini);
        });
    } else {
        stream.bytes = streamOf(start);
    }
    if (stream.bytes.size() < size) return std::nullopt;
    stream.bytes.resize(size);
    return stream;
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

/// BIFF8's largest record body.
constexpr size_t kMaxRecordBytes = 8224;

/// The bytes of a record and its CONTINUE records, read across their boundaries as BIFF8 splits a
/// string: a string's characters go on after a boundary behind a new flags byte.
class ContinuedRecord {
  public:
    explicit ContinuedRecord(std::vector<std::string_view> parts) : parts_(std::move(parts)) {}

    bool Skip(size_t bytes) {
        while (bytes > 0) {
            if (!Available()) return false;
            const size_t step = std::min(bytes, parts_[part_].size() - at_);
            at_ += step;
            bytes -= step;
        }
        return true;
    }
    bool Read(size_t bytes, std::string& out) {
        out.clear();
        while (out.size() < bytes) {
            if (!Available()) return false;
            const size_t step = std::min(bytes - out.size(), parts_[part_].size() - at_);
            out.append(parts_[part_].substr(at_, step));
            at_ += step;
        }
        return true;
    }
    /// A string's characters, which may go on in the next part behind a flags byte of their own.
    bool SkipCharacters(size_t count, bool wide) {
        while (count > 0) {
            if (at_ == parts_[part_].size()) {
                if (++part_ >= parts_.size() || parts_[part_].empty()) return false;
                wide = static_cast<unsigned char>(parts_[part_][0]) & 1;
                at_ = 1;
            }
            const size_t width = wide ? 2 : 1;
            const size_t fit = std::min(count, (parts_[part_].size() - at_) / width);
            if (fit == 0) return false;  // a character split across records
            at_ += fit * width;
            count -= fit;
        }
        return true;
    }

  private:
    bool Available() {
        while (part_ < parts_.size() && at_ == parts_[part_].size()) {
            ++part_;
            at_ = 0;
        }
        return part_ < parts_.size();
    }

    std::vector<std::string_view> parts_;
    size_t part_ = 0;
    size_t at_ = 0;
};

/// A string of `countBytes` (1 or 2) characters count, a flags byte and its optional parts.
bool StringFits(ContinuedRecord& record, size_t countBytes) {
    std::string head;
    if (!record.Read(countBytes + 1, head)) return false;
    const size_t count = countBytes == 1 ? static_cast<unsigned char>(head[0]) : U16(head, 0);
    const auto flags = static_cast<unsigned char>(head[countBytes]);
    std::string field;
    size_t runs = 0;
    size_t phonetic = 0;
    if ((flags & 0x08) && record.Read(2, field)) runs = U16(field, 0);
    else if (flags & 0x08) return false;
    if ((flags & 0x04) && record.Read(4, field)) phonetic = U32(field, 0);
    else if (flags & 0x04) return false;
    return record.SkipCharacters(count, flags & 1) && record.Skip(runs * 4) && record.Skip(phonetic);
}

bool StringFits(std::string_view data, size_t at, size_t countBytes) {
    if (at > data.size()) return false;
    ContinuedRecord record({data.substr(at)});
    return StringFits(record, countBytes);
}

}  // namespace

std::string WorkbookStreamDamage(std::string_view file) {
    std::string damage;
    const std::optional<WorkbookStream> stream = FindWorkbookStream(file, &damage);
    if (!stream) return damage;
    // BIFF5's "Book" has strings of another form: only its records' lengths are checked.
    const bool biff8 = stream->biff8;
    const std::string_view bytes = stream->bytes;
    const std::string recordDamage = "工作簿流的记录与其长度不符"_gb;
    uint32_t sharedStrings = 0;
    for (size_t at = 0; at + 4 <= bytes.size();) {
        const uint16_t id = U16(bytes, at);
        const uint16_t length = U16(bytes, at + 2);
        if (length > kMaxRecordBytes || at + 4 + length > bytes.size()) return recordDamage;
        const std::string_view data = bytes.substr(at + 4, length);
        at += 4 + length;
        if (!biff8) continue;
        switch (id) {
            case 0x00FC: {  // SST and its CONTINUE records
                std::vector<std::string_view> parts{data};
                while (at + 4 <= bytes.size() && U16(bytes, at) == 0x003C) {
                    const uint16_t more = U16(bytes, at + 2);
                    if (more > kMaxRecordBytes || at + 4 + more > bytes.size()) return recordDamage;
                    parts.push_back(bytes.substr(at + 4, more));
                    at += 4 + more;
                }
                if (data.size() < 8) return recordDamage;
                sharedStrings = U32(data, 4);
                ContinuedRecord record(std::move(parts));
                if (!record.Skip(8)) return recordDamage;
                for (uint32_t i = 0; i < sharedStrings; ++i)
                    if (!StringFits(record, 2)) return recordDamage;
                break;
            }
            case 0x0085:  // BOUNDSHEET8
                if (data.size() < 8 || !StringFits(data, 6, 1)) return recordDamage;
                break;
            case 0x041E:  // FORMAT
                if (data.size() < 5 || !StringFits(data, 2, 2)) return recordDamage;
                break;
            case 0x0204:  // LABEL
                if (data.size() < 9 || !StringFits(data, 6, 2)) return recordDamage;
                break;
            case 0x00FD:  // LABELSST
                if (data.size() < 10 || U32(data, 6) >= sharedStrings) return recordDamage;
                break;
            default:
                break;
        }
    }
    return {};
}

BiffCells ReadFormulaAndBooleanCells(std::string_view file) {
    BiffCells sheets;
    std::string damage;
    const std::optional<WorkbookStream> stream = FindWorkbookStream(file, &damage);
    if (!stream) return sheets;
    const std::string_view bytes = stream->bytes;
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
