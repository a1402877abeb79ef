#pragma once
// A workbook in the Excel 97-2003 format (BIFF8 records in a compound file) with text and number
// cells: texts go to the shared string table once each, in 8-bit form when every character fits and
// in UTF-16 otherwise (CJK text), numbers are IEEE doubles. Enough for any program that reads ".xls"
// files; nothing of formatting beyond the general format.
//
// A sheet holds 65,536 rows of 256 columns; cells outside are refused (EInvalidOperation), so a
// caller with more rows starts a further sheet. The workbook is kept in memory (about 14 bytes per
// cell and each distinct text once) until it is written.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace platform {
class AtomicFile;
}

namespace platform::spreadsheet {

class BiffWorkbook {
  public:
    static constexpr uint32_t kRowsPerSheet = 65536;
    static constexpr uint32_t kColumnsPerSheet = 256;
    /// A sheet name has at most this many characters; longer ones are cut.
    static constexpr size_t kMaxSheetName = 31;

    /// Starts a sheet; the cells written next go to it.
    void AddSheet(std::u16string_view name);
    /// Text cells keep at most 32,767 characters.
    void WriteText(uint32_t row, uint32_t column, std::u16string_view text);
    void WriteNumber(uint32_t row, uint32_t column, double value);
    /// The current sheet's look: a column's width in characters (at most 255), and rows kept in
    /// view at the top while the rest scroll.
    void SetColumnWidth(uint32_t column, double characters);
    void FreezeRows(uint32_t rows);

    /// Writes the file's bytes; false when a write fails. A workbook without a sheet gets an empty
    /// one named "Sheet1".
    bool WriteTo(AtomicFile& file);

  private:
    struct Sheet {
        std::u16string name;
        /// The cell records, in the order written.
        std::string cells;
        uint32_t lastRow = 0;
        uint32_t lastColumn = 0;
        bool empty = true;
        /// Columns with a width of their own, in 1/256 of a character.
        std::vector<std::pair<uint32_t, uint16_t>> widths;
        uint32_t frozenRows = 0;
    };

    Sheet& Current(uint32_t row, uint32_t column);
    /// The records before the sheets, with the stream offset of each sheet.
    std::string Globals(const std::vector<uint32_t>& sheetOffsets) const;
    /// The shared string table (split into CONTINUE records) and its index, appended to `out`, which
    /// starts the stream.
    void AppendStrings(std::string& out) const;
    std::string SheetHead(const Sheet& sheet) const;
    std::string SheetTail(const Sheet& sheet, bool first) const;

    std::vector<Sheet> sheets_;
    /// Every distinct text with its index in the shared string table, and the texts in that order.
    std::unordered_map<std::u16string, uint32_t> stringIndex_;
    std::vector<const std::u16string*> strings_;
    uint32_t textCells_ = 0;
};

}  // namespace platform::spreadsheet
