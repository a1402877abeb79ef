/*
 * Builds a BIFF8 workbook in memory and hands its stream to the compound-file writer. Each cell
 * write appends a record to the last sheet's cell bytes and widens that sheet's used range. Texts
 * are kept once each in a shared string table in order of first use. WriteTo lays out the stream
 * as the globals substream (format, fonts, XFs, one BOUNDSHEET per sheet, shared strings), then
 * each sheet's head, cells and tail. Globals is built twice because the BOUNDSHEET records hold
 * offsets that depend on its own size. Calls that need a sheet add "Sheet1" when none exists yet.
 */
#include "platform/spreadsheet/BiffWorkbook.h"

#include "platform/core/Exceptions.h"
#include "platform/core/FileIo.h"
#include "platform/spreadsheet/CompoundFile.h"
#include "platform/spreadsheet/LittleEndian.h"

#include <algorithm>
#include <cmath>

namespace platform::spreadsheet {
namespace {

// Record types.
constexpr uint16_t kBof = 0x0809;
constexpr uint16_t kEof = 0x000A;
constexpr uint16_t kInterfaceHdr = 0x00E1;
constexpr uint16_t kMms = 0x00C1;
constexpr uint16_t kInterfaceEnd = 0x00E2;
constexpr uint16_t kCodePage = 0x0042;
constexpr uint16_t kWindow1 = 0x003D;
constexpr uint16_t kDateMode = 0x0022;
constexpr uint16_t kPrecision = 0x000E;
constexpr uint16_t kFont = 0x0031;
constexpr uint16_t kXf = 0x00E0;
constexpr uint16_t kStyle = 0x0293;
constexpr uint16_t kBoundSheet = 0x0085;
constexpr uint16_t kSst = 0x00FC;
constexpr uint16_t kContinue = 0x003C;
constexpr uint16_t kExtSst = 0x00FF;
constexpr uint16_t kDimensions = 0x0200;
constexpr uint16_t kWindow2 = 0x023E;
constexpr uint16_t kLabelSst = 0x00FD;
constexpr uint16_t kNumber = 0x0203;
constexpr uint16_t kColInfo = 0x007D;
constexpr uint16_t kPane = 0x0041;

// BIFF8's largest record body. The shared string table goes on in CONTINUE records beyond it.
constexpr size_t kMaxRecordData = 8224;
// Longer texts are cut to this many UTF-16 units before they are stored.
constexpr size_t kMaxCellCharacters = 32767;
// Texts are stored as Unicode; the code page record says so.
constexpr uint16_t kUtf16CodePage = 1200;
// Fifteen style formats and the default cell format, which every cell uses.
constexpr uint16_t kStyleFormats = 15;
// The one cell XF comes right after the 15 style XFs (indices 0 to 14) written by Globals, so its
// index is 15.
constexpr uint16_t kCellFormat = 15;
// The index of the shared string table has a bucket for every few strings, at most this many.
constexpr size_t kMaxSstBuckets = 128;

// Writes the 16-bit type, then the body's length as 16 bits, then the body.
void PutRecord(std::string& out, uint16_t type, std::string_view data) {
    PutU16(out, type);
    PutU16(out, static_cast<uint16_t>(data.size()));
    out.append(data);
}

// A narrow text is stored one byte per character. For example, u"Ab" is narrow and u"表" is not.
bool FitsInOneByte(std::u16string_view text) {
    return std::all_of(text.begin(), text.end(), [](char16_t c) { return c < 0x100; });
}

// A text with an 8-bit length, as sheet and font names are stored.
void PutShortText(std::string& out, std::u16string_view text) {
    // The length byte counts characters, not bytes. The flags byte is 0 for one-byte characters
    // and 1 for UTF-16.
    const bool narrow = FitsInOneByte(text);
    PutU8(out, static_cast<uint8_t>(text.size()));
    PutU8(out, narrow ? 0 : 1);
    for (char16_t c : text) narrow ? PutU8(out, static_cast<uint8_t>(c)) : PutU16(out, c);
}

// Starts a substream. Globals passes 0x0005 for the workbook globals and SheetHead passes 0x0010
// for a worksheet.
std::string Bof(uint16_t kind) {
    std::string data;
    PutU16(data, 0x0600);  // BIFF8
    PutU16(data, kind);
    PutU16(data, 0x0DBB);  // build
    PutU16(data, 0x07CC);  // year
    PutU32(data, 0);
    PutU32(data, 0x06);
    std::string out;
    PutRecord(out, kBof, data);
    return out;
}

// `style` chooses between a style XF and the cell XF; the cell XF also says which attributes it
// sets.
std::string Xf(bool style) {
    std::string data;
    PutU16(data, 0);                        // font
    PutU16(data, 0);                        // general number format
    PutU16(data, style ? 0xFFF5 : 0x0001);  // locked; a style, or a cell format of style 0
    PutU8(data, 0x20);                      // aligned at the bottom
    PutU8(data, 0);                         // no rotation
    PutU8(data, 0);                         // no indent
    PutU8(data, style ? 0 : 0xF8);          // a cell format says which attributes it sets
    PutU32(data, 0);                        // no borders
    PutU32(data, 0);
    PutU16(data, 0x20C0);  // automatic pattern colours
    std::string out;
    PutRecord(out, kXf, data);
    return out;
}

}  // namespace

// The name is cut to kMaxSheetName UTF-16 units. The new sheet becomes the last one, which
// receives all later writes.
void BiffWorkbook::AddSheet(std::u16string_view name) {
    Sheet sheet;
    sheet.name = std::u16string(name.substr(0, kMaxSheetName));
    sheets_.push_back(std::move(sheet));
}

// Checks the limits before a default sheet is added. The first cell sets the used range and later
// cells widen it: cells (3,1) then (1,5) give lastRow 3 and lastColumn 5.
BiffWorkbook::Sheet& BiffWorkbook::Current(uint32_t row, uint32_t column) {
    if (row >= kRowsPerSheet || column >= kColumnsPerSheet)
        throw EInvalidOperation("A sheet of this format has 65,536 rows of 256 columns");
    if (sheets_.empty()) AddSheet(u"Sheet1");
    Sheet& sheet = sheets_.back();
    sheet.lastRow = sheet.empty ? row : std::max(sheet.lastRow, row);
    sheet.lastColumn = sheet.empty ? column : std::max(sheet.lastColumn, column);
    sheet.empty = false;
    return sheet;
}

void BiffWorkbook::WriteText(uint32_t row, uint32_t column, std::u16string_view text) {
    Sheet& sheet = Current(row, column);
    text = text.substr(0, kMaxCellCharacters);
    // A repeated text keeps its first index. strings_ grows only for new texts, so a text's index
    // is its position in strings_: writing "a", "b", "a" stores indices 0, 1, 0.
    auto [found, added] =
        stringIndex_.try_emplace(std::u16string(text), static_cast<uint32_t>(strings_.size()));
    if (added) strings_.push_back(&found->first);
    // Counts every text cell, repeats included; the SST records this total next to the number of
    // distinct strings.
    ++textCells_;
    std::string& out = sheet.cells;
    PutU16(out, kLabelSst);
    // The LABELSST body is 10 bytes: row, column, XF index and a 32-bit string index.
    PutU16(out, 10);
    PutU16(out, static_cast<uint16_t>(row));
    PutU16(out, static_cast<uint16_t>(column));
    PutU16(out, kCellFormat);
    PutU32(out, found->second);
}

void BiffWorkbook::WriteNumber(uint32_t row, uint32_t column, double value) {
    Sheet& sheet = Current(row, column);
    std::string& out = sheet.cells;
    PutU16(out, kNumber);
    // The NUMBER body is 14 bytes: row, column, XF index and an 8-byte double.
    PutU16(out, 14);
    PutU16(out, static_cast<uint16_t>(row));
    PutU16(out, static_cast<uint16_t>(column));
    PutU16(out, kCellFormat);
    PutDouble(out, value);
}

void BiffWorkbook::AppendStrings(std::string& out) const {
    // Buckets hold at least 8 strings each, and enough that at most 128 buckets exist. For
    // example, 1000 strings give 8 per bucket (125 buckets), and 2000 strings give 16.
    const size_t perBucket = std::max<size_t>(8, (strings_.size() + kMaxSstBuckets - 1) / kMaxSstBuckets);
    std::string index;
    PutU16(index, static_cast<uint16_t>(perBucket));

    uint16_t type = kSst;
    std::string record;
    PutU32(record, textCells_);
    PutU32(record, static_cast<uint32_t>(strings_.size()));
    // Writes the pending body under the current type (SST first, CONTINUE after that) and starts
    // an empty body.
    const auto flush = [&out, &type, &record] {
        PutRecord(out, type, record);
        type = kContinue;
        record.clear();
    };

    for (size_t i = 0; i < strings_.size(); ++i) {
        const std::u16string& text = *strings_[i];
        const bool narrow = FitsInOneByte(text);
        const size_t charSize = narrow ? 1 : 2;
        // The length and flags of a string never part from its first character.
        if (record.size() + 3 + charSize > kMaxRecordData) flush();
        if (i % perBucket == 0) {
            // The string's offset in the stream: out.size() is already a stream offset because the
            // globals come first, plus the 4-byte header of the record not yet written.
            PutU32(index, static_cast<uint32_t>(out.size() + 4 + record.size()));
            // The same position measured from the start of its record, header included.
            PutU16(index, static_cast<uint16_t>(4 + record.size()));
            PutU16(index, 0);
        }
        PutU16(record, static_cast<uint16_t>(text.size()));
        PutU8(record, narrow ? 0 : 1);
        size_t done = 0;
        while (done < text.size()) {
            // Room is counted in whole characters, so a UTF-16 character is never split across
            // records.
            const size_t room = (kMaxRecordData - record.size()) / charSize;
            if (room == 0) {
                // The rest continues in the next record, which restates the flags.
                flush();
                // A CONTINUE record restates only the flags, without the count, before the rest of
                // the characters.
                PutU8(record, narrow ? 0 : 1);
                continue;
            }
            const size_t count = std::min(room, text.size() - done);
            for (size_t k = done; k < done + count; ++k)
                narrow ? PutU8(record, static_cast<uint8_t>(text[k])) : PutU16(record, text[k]);
            done += count;
        }
    }
    // This last flush always runs, so an SST record with its 8-byte counts is written even when
    // there are no strings.
    flush();
    PutRecord(out, kExtSst, index);
}

// Every sheet offset takes a fixed 4 bytes, so the output's size does not depend on the values in
// sheetOffsets. sheetOffsets needs one entry per sheet.
std::string BiffWorkbook::Globals(const std::vector<uint32_t>& sheetOffsets) const {
    std::string out = Bof(0x0005);
    std::string data;
    PutU16(data, kUtf16CodePage);
    PutRecord(out, kInterfaceHdr, data);
    PutRecord(out, kMms, std::string(2, '\0'));
    PutRecord(out, kInterfaceEnd, {});
    // Reuses `data`, which still holds 1200 from the INTERFACEHDR record.
    PutRecord(out, kCodePage, data);

    data.clear();
    for (uint16_t value : {0x01E0, 0x005A, 0x3FCF, 0x2A4E, 0x0038, 0, 0, 1, 0x0258}) PutU16(data, value);
    PutRecord(out, kWindow1, data);
    PutRecord(out, kDateMode, std::string(2, '\0'));
    data.clear();
    PutU16(data, 1);
    PutRecord(out, kPrecision, data);

    // Font 4 does not exist in this format: five records make fonts 0 to 3 and 5.
    data.clear();
    PutU16(data, 200);     // 10 points
    PutU16(data, 0);       // plain
    PutU16(data, 0x7FFF);  // automatic colour
    PutU16(data, 400);     // normal weight
    PutU16(data, 0);
    PutU8(data, 0);
    PutU8(data, 0);
    PutU8(data, 0);
    PutU8(data, 0);
    PutShortText(data, u"Arial");
    for (int i = 0; i < 5; ++i) PutRecord(out, kFont, data);

    // Writes XFs 0 to 14 as styles, then the cell XF that becomes index 15.
    for (uint16_t i = 0; i < kStyleFormats; ++i) out += Xf(true);
    out += Xf(false);
    PutRecord(out, kStyle, std::string("\x00\x80\x00\xFF", 4));

    // BOUNDSHEET records appear in sheet order, and each one points to the BOF of its sheet.
    for (size_t i = 0; i < sheets_.size(); ++i) {
        data.clear();
        PutU32(data, sheetOffsets[i]);
        PutU8(data, 0);  // visible
        PutU8(data, 0);  // worksheet
        PutShortText(data, sheets_[i].name);
        PutRecord(out, kBoundSheet, data);
    }
    AppendStrings(out);
    PutRecord(out, kEof, {});
    return out;
}

// Applies to the last sheet and replaces any width set before for that column.
void BiffWorkbook::SetColumnWidth(uint32_t column, double characters) {
    if (column >= kColumnsPerSheet) throw EInvalidOperation("A sheet of this format has 256 columns");
    if (sheets_.empty()) AddSheet(u"Sheet1");
    // In 1/256 of a character, at most 255 characters.
    const auto width = static_cast<uint16_t>(std::lround(std::clamp(characters, 0.0, 255.0) * 256));
    auto& widths = sheets_.back().widths;
    std::erase_if(widths, [column](const auto& w) { return w.first == column; });
    widths.emplace_back(column, width);
}

// A value of 0 means no frozen rows, because SheetTail writes a PANE record only when the value is
// above 0.
void BiffWorkbook::FreezeRows(uint32_t rows) {
    if (rows >= kRowsPerSheet) throw EInvalidOperation("A sheet of this format has 65,536 rows");
    if (sheets_.empty()) AddSheet(u"Sheet1");
    sheets_.back().frozenRows = rows;
}

std::string BiffWorkbook::SheetHead(const Sheet& sheet) const {
    std::string out = Bof(0x0010);
    std::string data;
    // One COLINFO record per column, in the order the widths were set.
    for (const auto& [column, width] : sheet.widths) {
        data.clear();
        PutU16(data, static_cast<uint16_t>(column));
        PutU16(data, static_cast<uint16_t>(column));
        PutU16(data, width);
        PutU16(data, kStyleFormats);  // the cell format every cell has
        PutU16(data, 0);
        PutU16(data, 0);
        PutRecord(out, kColInfo, data);
    }
    data.clear();
    PutU32(data, 0);
    // DIMENSIONS gives the last row and column plus one, so cells up to (3,5) give rows 0 to 4 and
    // columns 0 to 6. An empty sheet gives zeros.
    PutU32(data, sheet.empty ? 0 : sheet.lastRow + 1);
    PutU16(data, 0);
    PutU16(data, static_cast<uint16_t>(sheet.empty ? 0 : sheet.lastColumn + 1));
    PutU16(data, 0);
    PutRecord(out, kDimensions, data);
    return out;
}

std::string BiffWorkbook::SheetTail(const Sheet& sheet, bool first) const {
    std::string out;
    std::string data;
    // Grid lines, headings, zeros and outline symbols shown; the first sheet is the selected one;
    // panes frozen without a split line.
    const uint16_t frozen = sheet.frozenRows > 0 ? 0x0108 : 0;
    // Only the first sheet gets the extra selected bits. The frozen bits are added when rows are
    // frozen.
    PutU16(data, static_cast<uint16_t>((first ? 0x06B6 : 0x00B6) | frozen));
    PutU16(data, 0);
    PutU16(data, 0);
    PutU32(data, 0x40);
    PutU16(data, 0);
    PutU16(data, 0);
    PutU32(data, 0);
    PutRecord(out, kWindow2, data);
    if (sheet.frozenRows > 0) {
        data.clear();
        PutU16(data, 0);                                        // no columns at the left
        PutU16(data, static_cast<uint16_t>(sheet.frozenRows));  // rows at the top
        // The lower pane starts at the row just below the frozen rows.
        PutU16(data, static_cast<uint16_t>(sheet.frozenRows));  // the first row shown below them
        PutU16(data, 0);
        PutU16(data, 2);  // the lower pane is the active one
        PutRecord(out, kPane, data);
    }
    PutRecord(out, kEof, {});
    return out;
}

// Returns the compound-file writer's result. A workbook with no sheets is written with one empty
// "Sheet1".
bool BiffWorkbook::WriteTo(AtomicFile& file) {
    if (sheets_.empty()) AddSheet(u"Sheet1");
    std::vector<std::string> heads;
    std::vector<std::string> tails;
    for (size_t i = 0; i < sheets_.size(); ++i) {
        heads.push_back(SheetHead(sheets_[i]));
        tails.push_back(SheetTail(sheets_[i], i == 0));
    }
    // The globals hold the sheets' offsets, and their own size does not depend on them.
    std::vector<uint32_t> offsets(sheets_.size(), 0);
    // This first pass uses zero offsets only to measure the globals' size.
    const size_t globalsSize = Globals(offsets).size();
    size_t at = globalsSize;
    for (size_t i = 0; i < sheets_.size(); ++i) {
        // Each sheet's offset is the position of its BOF in the stream: the globals' size plus the
        // sizes of the sheets before it.
        offsets[i] = static_cast<uint32_t>(at);
        at += heads[i].size() + sheets_[i].cells.size() + tails[i].size();
    }
    const std::string globals = Globals(offsets);
    // The pieces are views into globals, heads, tails and each sheet's cells, all of which stay
    // alive until the write returns.
    std::vector<std::string_view> pieces{globals};
    for (size_t i = 0; i < sheets_.size(); ++i) {
        pieces.push_back(heads[i]);
        pieces.push_back(sheets_[i].cells);
        pieces.push_back(tails[i]);
    }
    return WriteWorkbookCompoundFile(file, pieces);
}

}  // namespace platform::spreadsheet
