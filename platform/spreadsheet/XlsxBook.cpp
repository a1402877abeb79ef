/*
 * Buffers one current row per sheet and hands finished rows to libxlsxwriter in constant-memory
 * mode, which writes to a file from NewTemporaryPath. CellAt moves a sheet forward row by row;
 * FinishRow creates worksheets in sheet order through WorksheetOf and writes the row's cells, with
 * formats that FormatOf makes once per style. Widths, frozen panes and autofilters are only
 * recorded until Finish flushes every row, applies them and closes the library's workbook. After
 * that workbook_ is null and RequireOpen refuses changes. Save finishes only once and copies the
 * file on every call.
 */
#include "platform/spreadsheet/XlsxBook.h"

#include "platform/core/AnsiString.h"
#include "platform/core/Environment.h"
#include "platform/core/Exceptions.h"
#include "platform/core/FileIo.h"

#include <xlsxwriter.h>

#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <utility>

namespace platform::spreadsheet {
namespace {

// The most characters a cell holds.
constexpr long kMaxTextLength = 32767;

void Check(lxw_error error, const std::string& what) {
    // Turns any library error into an EOleError that carries the library's own message after
    // `what`.
    if (error != LXW_NO_ERROR) throw EOleError(what + ": " + lxw_strerror(error));
}

// A file in the temporary folder that the library may overwrite.
std::string NewTemporaryPath() {
    std::string pattern = TempFolder();
    if (!pattern.ends_with('/')) pattern += '/';
    pattern += "qvr-workbook-XXXXXX.xlsx";
    // The suffix length 5 keeps ".xlsx" while the six X's are replaced; the file is created to
    // reserve the name, then closed because the library reopens it by path.
    const int fd = ::mkstemps(pattern.data(), 5);
    if (fd < 0)
        throw EOleError("Cannot create a temporary workbook file: " + std::string(std::strerror(errno)));
    ::close(fd);
    return pattern;
}

// "Cells(row, column)" and what is wrong with the cell; apart from CellAt, which every property of every
// cell goes through, so that it stays small.
[[noreturn, gnu::noinline]] void RaiseAtCell(uint32_t row, uint16_t column, std::string_view what) {
    // Positions are shown counted from 1: row 0, column 2 reads "Cells(1, 3)".
    throw EOleError("Cells(" + std::to_string(row + 1) + ", " + std::to_string(column + 1) + ")" +
                    std::string(what));
}

// The rules the format has for sheet names, the uniqueness among `others` aside.
bool SameSheetName(const std::string& a, const std::string& b) {
    // Compares after AnsiLowerCase, so "Data" and "DATA" count as the same name.
    return AnsiLowerCase(a) == AnsiLowerCase(b);
}

}  // namespace

XlsxBook::XlsxBook(int sheetCount) : temporaryPath_(NewTemporaryPath()) {
    lxw_workbook_options options{};
    // In this mode the library streams each row to disk, which is why rows must arrive in order.
    options.constant_memory = LXW_TRUE;
    workbook_ = workbook_new_opt(temporaryPath_.c_str(), &options);
    if (!workbook_) {
        ::unlink(temporaryPath_.c_str());
        throw EOleError("Cannot start a new workbook");
    }
    // A count of 0 or below still gives one sheet.
    sheets_.resize(static_cast<size_t>(std::max(sheetCount, 1)));
    for (size_t i = 0; i < sheets_.size(); ++i) sheets_[i].name = "Sheet" + std::to_string(i + 1);
}

XlsxBook::~XlsxBook() {
    // workbook_ is non-null only when Finish never ran; Finish clears it before workbook_close
    // frees the workbook.
    if (workbook_) lxw_workbook_free(workbook_);
    ::unlink(temporaryPath_.c_str());
}

void XlsxBook::RequireOpen() const {
    if (!workbook_) throw EOleError("The workbook was saved; its cells cannot change any more");
}

const std::string& XlsxBook::SheetName(int sheet) const {
    return sheets_.at(static_cast<size_t>(sheet)).name;
}

void XlsxBook::SetSheetName(int sheet, const std::string& utf8Name) {
    Sheet& target = sheets_.at(static_cast<size_t>(sheet));
    // Setting the current name again succeeds even after Save.
    if (target.name == utf8Name) return;
    RequireOpen();
    // Once the library's worksheet exists, its name is fixed there.
    if (target.worksheet) throw EOleError("The sheet's name cannot change once its rows are written");
    Check(workbook_validate_sheet_name(workbook_, utf8Name.c_str()),
          "Invalid sheet name \"" + utf8Name + "\"");
    for (const Sheet& other : sheets_)
        if (&other != &target && SameSheetName(other.name, utf8Name))
            throw EOleError("Invalid sheet name \"" + utf8Name + "\": another sheet has it");
    target.name = utf8Name;
}

// Creates every missing worksheet up to and including `sheet`, in index order, so positions match
// indexes. Finishing a row of sheet 2 first also creates sheets 0 and 1 and fixes their names.
lxw_worksheet* XlsxBook::WorksheetOf(Sheet& sheet) {
    // Sheets take their place in the workbook in the order the library gets them.
    for (Sheet& each : sheets_) {
        if (!each.worksheet) {
            each.worksheet = workbook_add_worksheet(workbook_, each.name.c_str());
            if (!each.worksheet) throw EOleError("Cannot add the sheet \"" + each.name + "\"");
        }
        if (&each == &sheet) break;
    }
    return sheet.worksheet;
}

// With rows 0 to 4 finished and row 5 current, asking for row 3 throws, while row 6 first finishes
// row 5.
Cell& XlsxBook::CellAt(int sheetIndex, uint32_t row, uint16_t column) {
    RequireOpen();
    Sheet& sheet = sheets_.at(static_cast<size_t>(sheetIndex));
    if (row > kMaxRow || column > kMaxColumn) RaiseAtCell(row, column, " lies outside the sheet");
    if (row < sheet.open) RaiseAtCell(row, column, ": the row was finished; rows are written in order");
    if (row != sheet.row) {
        FinishRow(sheet);
        sheet.row = row;
    }
    const auto found = std::find_if(sheet.cells.begin(), sheet.cells.end(),
                                    [column](const auto& cell) { return cell.first == column; });
    if (found != sheet.cells.end()) return found->second;
    // A new cell starts with no value and the default style.
    return sheet.cells.emplace_back(column, Cell{}).second;
}

void XlsxBook::PutValue(Cell& cell, CellValue value) {
    // NaN and the infinities are refused.
    if (const auto* number = std::get_if<double>(&value); number && !std::isfinite(*number))
        throw EOleError("Not a number a sheet can hold");
    // A text has no more characters than bytes: only a long one needs its characters counted.
    if (const auto* text = std::get_if<std::string>(&value); text && std::ssize(*text) > kMaxTextLength) {
        // Counts bytes that are not UTF-8 continuation bytes, which is the character count: 20,000
        // Chinese characters are 60,000 bytes but count 20,000 and pass.
        const auto characters = std::count_if(text->begin(), text->end(), [](char c) {
            return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        });
        if (characters > kMaxTextLength) throw EOleError("A cell holds at most 32,767 characters");
    }
    // The cell is assigned only after every check, so a refused value leaves it unchanged.
    cell.value = std::move(value);
}

const Cell* XlsxBook::FindCell(int sheetIndex, uint32_t row, uint16_t column) const {
    const Sheet& sheet = sheets_.at(static_cast<size_t>(sheetIndex));
    // Finished rows have been handed to the library, so only the current row can be found.
    if (row != sheet.row) return nullptr;
    const auto found = std::find_if(sheet.cells.begin(), sheet.cells.end(),
                                    [column](const auto& cell) { return cell.first == column; });
    return found == sheet.cells.end() ? nullptr : &found->second;
}

void XlsxBook::FinishRow(Sheet& sheet) {
    // A row with no cells is skipped, and `open` does not advance for it.
    if (sheet.cells.empty()) return;
    lxw_worksheet* worksheet = WorksheetOf(sheet);
    // The row is finished whatever the library makes of it: a row is never written twice. Its cells
    // change places with the buffer kept for finishing rows, so neither loses its room.
    finishing_.swap(sheet.cells);
    sheet.cells.clear();
    // Emptied clears finishing_ when FinishRow leaves, even if WriteCell throws, so the next row
    // starts from an empty buffer.
    const struct Emptied {
        std::vector<std::pair<uint16_t, Cell>>& cells;
        ~Emptied() { cells.clear(); }
    } emptied{finishing_};
    // `open` moves past the row before any cell is written, so a failed write still leaves it
    // finished.
    sheet.open = sheet.row + 1;
    // Cells reach the library in column order, whatever order CellAt created them in.
    std::sort(finishing_.begin(), finishing_.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [column, cell] : finishing_) WriteCell(worksheet, sheet.row, column, cell);
}

void XlsxBook::WriteCell(lxw_worksheet* worksheet, uint32_t row, uint16_t column, const Cell& cell) {
    lxw_format* format = FormatOf(cell.style);
    lxw_error error = LXW_NO_ERROR;
    // A cell with no value is written as a blank only when it has a format; otherwise nothing is
    // written.
    if (const auto* number = std::get_if<double>(&cell.value))
        error = worksheet_write_number(worksheet, row, column, *number, format);
    else if (const auto* text = std::get_if<std::string>(&cell.value))
        error = worksheet_write_string(worksheet, row, column, text->c_str(), format);
    else if (const auto* flag = std::get_if<bool>(&cell.value))
        error = worksheet_write_boolean(worksheet, row, column, *flag ? 1 : 0, format);
    else if (format)
        error = worksheet_write_blank(worksheet, row, column, format);
    if (error != LXW_NO_ERROR)
        Check(error, "Cells(" + std::to_string(row + 1) + ", " + std::to_string(column + 1) + ")");
}

lxw_format* XlsxBook::FormatOf(uint16_t id) {
    // The default style uses the library's default format, shown by nullptr.
    if (id == StyleTable::kDefault) return nullptr;
    // An unseen id grows the cache to the table's size: id 3 with 5 styles makes formats_ hold 5
    // slots.
    if (formats_.size() <= id) formats_.resize(styles_.Count(), nullptr);
    if (lxw_format* made = formats_[id]) return made;
    const CellStyle& style = styles_.Style(id);
    lxw_format* format = workbook_add_format(workbook_);
    if (!format) throw EOleError("Cannot add a cell format");
    if (!style.numberFormat.empty()) format_set_num_format(format, style.numberFormat.c_str());
    if (!style.fontName.empty()) format_set_font_name(format, style.fontName.c_str());
    if (style.fontSize > 0) format_set_font_size(format, style.fontSize);
    if (style.bold) format_set_bold(format);
    if (style.italic) format_set_italic(format);
    if (style.strikethrough) format_set_font_strikeout(format);
    if (style.underline != 0) format_set_underline(format, style.underline);
    if (style.color) format_set_font_color(format, *style.color);
    formats_[id] = format;
    return format;
}

void XlsxBook::SetColumnWidth(int sheetIndex, uint16_t column, double width) {
    RequireOpen();
    // Widths from 0 to 255 are taken; a NaN or infinite width is refused.
    if (column > kMaxColumn || !std::isfinite(width) || width < 0 || width > 255)
        throw EOleError("Unable to set the ColumnWidth property");
    auto& widths = sheets_.at(static_cast<size_t>(sheetIndex)).widths;
    const auto found =
        std::find_if(widths.begin(), widths.end(), [column](const auto& w) { return w.first == column; });
    // A later width for the same column replaces the earlier one.
    if (found != widths.end())
        found->second = width;
    else
        widths.emplace_back(column, width);
}

std::optional<double> XlsxBook::ColumnWidth(int sheetIndex, uint16_t column) const {
    for (const auto& [at, width] : sheets_.at(static_cast<size_t>(sheetIndex)).widths)
        if (at == column) return width;
    return std::nullopt;
}

void XlsxBook::FreezePanes(int sheetIndex, uint32_t rows, uint16_t columns) {
    RequireOpen();
    if (rows > kMaxRow || columns > kMaxColumn) throw EOleError("Unable to set the FreezePanes property");
    Sheet& sheet = sheets_.at(static_cast<size_t>(sheetIndex));
    sheet.frozenRows = rows;
    sheet.frozenColumns = columns;
}

void XlsxBook::SetAutoFilter(int sheetIndex, uint32_t row, uint16_t first, uint16_t last) {
    RequireOpen();
    if (row > kMaxRow || first > last || last > kMaxColumn)
        throw EOleError("AutoFilter method of Range class failed");
    sheets_.at(static_cast<size_t>(sheetIndex)).autoFilter = std::tuple{row, first, last};
}

void XlsxBook::ApplyLook(Sheet& sheet) {
    // A sheet with no look set is left alone, so no worksheet is created for it here.
    if (sheet.widths.empty() && sheet.frozenRows == 0 && sheet.frozenColumns == 0 && !sheet.autoFilter)
        return;
    lxw_worksheet* worksheet = WorksheetOf(sheet);
    for (const auto& [column, width] : sheet.widths)
        Check(worksheet_set_column(worksheet, column, column, width, nullptr), "ColumnWidth");
    if (sheet.frozenRows != 0 || sheet.frozenColumns != 0)
        worksheet_freeze_panes(worksheet, sheet.frozenRows, sheet.frozenColumns);
    if (sheet.autoFilter) {
        const auto [row, first, last] = *sheet.autoFilter;
        // Down to the last row written (the rows are finished by now).
        const uint32_t lastRow = std::max(row, sheet.open > 0 ? sheet.open - 1 : 0);
        Check(worksheet_autofilter(worksheet, row, first, lastRow, last), "AutoFilter");
    }
}

void XlsxBook::Finish() {
    // Every row is finished before any look is applied, since the autofilter range reads `open`.
    for (Sheet& sheet : sheets_) FinishRow(sheet);
    for (Sheet& sheet : sheets_) ApplyLook(sheet);
    // Creates every worksheet still missing, so empty sheets appear in the file too.
    WorksheetOf(sheets_.back());
    // workbook_ is cleared before the close, so neither a failed close nor the destructor frees
    // the workbook a second time.
    lxw_workbook* workbook = std::exchange(workbook_, nullptr);
    // The library frees the workbook whatever the outcome.
    Check(workbook_close(workbook), "Cannot write the workbook");
}

void XlsxBook::Save(const std::string& path) {
    if (workbook_) Finish();
    // On failure savedPath_ is unchanged and the temporary file stays for another try.
    if (!CopyFileAtomically(temporaryPath_, path)) {
        // errno is saved at once, before building the message can change it.
        const int error = errno;
        throw EOleSysError("Cannot save the workbook as " + path + ": " + std::strerror(error), error);
    }
    savedPath_ = path;
}

}  // namespace platform::spreadsheet
