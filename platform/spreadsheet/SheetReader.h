#pragma once
// Reading workbooks a user brings back: ".xlsx" (streamed out of the zip, one row at a time),
// ".xls" (BIFF8), and ".csv" / tab-separated ".txt" in UTF-8, GB or BIG5. Every reader gives the
// same cells: texts, numbers, Booleans, dates (as serial days) and error values, a formula cell
// with its cached value. Rows come in order, one at a time, so a sheet of any length costs the
// memory of one row besides the reader's own tables.

#include "platform/core/Exceptions.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform::spreadsheet {

/// A file that cannot be read as a workbook; the message (a design text, GB) says why, for the user.
using EWorkbookRead = NamedException<"EWorkbookRead">;

struct ReadCell {
    enum Kind : uint8_t { kEmpty, kText, kNumber, kBoolean, kDate, kError };
    Kind kind = kEmpty;
    /// Numbers, Booleans (1, 0) and dates (days since 1899-12-30, the fraction the time of day).
    double number = 0;
    /// UTF-8: texts and error values ("#N/A").
    std::string text;
};

using ReadRow = std::vector<ReadCell>;

/// How a text file's bytes are read.
enum class TextEncoding { kDetect, kUtf8, kGb, kBig5 };

class WorkbookReader {
  public:
    virtual ~WorkbookReader() = default;
    /// UTF-8, in the workbook's order.
    virtual const std::vector<std::string>& SheetNames() const = 0;
    /// Calls `row` for every row of the sheet that holds a cell, in order: its number (from 1) and
    /// its cells by column (from 0; missing cells are empty). `row` returning false stops the read.
    /// EWorkbookRead when the sheet's content is damaged.
    virtual void ReadSheet(int sheet, const std::function<bool(uint32_t number, ReadRow& cells)>& row) = 0;
    /// How a text file was read (kDetect for workbooks).
    virtual TextEncoding Encoding() const { return TextEncoding::kDetect; }
};

/// The largest file an import reads.
inline constexpr size_t kMaxWorkbookBytes = 16 * 1024 * 1024;

/// Opens `path` by its content (a zip is ".xlsx", a compound file ".xls") and, for anything else, by
/// its extension (".csv" comma-separated, other text tab-separated). `encoding` applies to text
/// files. EWorkbookRead for a missing, empty, too large or damaged file, with the reason.
std::unique_ptr<WorkbookReader> OpenWorkbook(const std::string& path, TextEncoding encoding = TextEncoding::kDetect);

/// From now on OpenWorkbook opens files inside `folder` only (the web host: a session's uploads,
/// so that a name typed in the browser reads nothing else of the server's); empty for any file.
void LimitWorkbooksTo(const std::string& folder);

/// The code page (936 or 950) whose reading of `bytes` looks like Chinese text more; 936 when
/// neither decides.
unsigned GuessChineseCodePage(std::string_view bytes);

/// Days since 1899-12-30 of a date; 0 for an impossible one.
double SerialDate(int year, int month, int day);

}  // namespace platform::spreadsheet
