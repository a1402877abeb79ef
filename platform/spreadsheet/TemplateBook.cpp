/*
 * Writes an import template workbook with libxlsxwriter. Row 0 holds one bold heading per column,
 * with the column's width and an optional cell comment. A column with choices gets a list
 * drop-down over every row below, fed by the same column of a hidden "Lists" sheet. The book is
 * written under the path plus ".part" and the process id, and is renamed onto the path only when
 * every write and the close succeeded; otherwise that file is removed and false returned.
 */
#include "platform/spreadsheet/TemplateBook.h"

#include <xlsxwriter.h>

#include <cstdio>
#include <unistd.h>

namespace platform::spreadsheet {
namespace {

/// "A", "B", ... "AA" of a column counted from 0.
std::string ColumnName(int column) {
    std::string name;
    // Counts in base 26 with no zero digit: column 27 becomes 28, (28-1)%26=1 gives 'B', then
    // (28-1)/26=1, and (1-1)%26=0 gives 'A', so the name is "AB".
    for (++column; column > 0; column = (column - 1) / 26) name.insert(name.begin(), char('A' + (column - 1) % 26));
    return name;
}

}  // namespace

bool WriteTemplateBook(const std::string& path, const std::string& sheetName, const std::vector<TemplateColumn>& columns) {
    // The process id keeps two processes writing the same path from sharing one temporary file.
    const std::string temporary = path + ".part" + std::to_string(::getpid());
    lxw_workbook* book = workbook_new(temporary.c_str());
    if (!book) return false;
    // An empty name passes nullptr, so the library gives the sheet its default name.
    lxw_worksheet* sheet = workbook_add_worksheet(book, sheetName.empty() ? nullptr : sheetName.c_str());
    lxw_worksheet* lists = nullptr;
    lxw_format* heading = workbook_add_format(book);
    format_set_bold(heading);
    // Once a write fails the loop stops, but the book is still closed below so its handle is
    // released.
    bool written = sheet != nullptr;
    for (size_t c = 0; written && c < columns.size(); ++c) {
        const TemplateColumn& column = columns[c];
        const auto at = static_cast<lxw_col_t>(c);
        written = worksheet_write_string(sheet, 0, at, column.heading.c_str(), heading) == LXW_NO_ERROR &&
                  worksheet_set_column(sheet, at, at, column.width, nullptr) == LXW_NO_ERROR &&
                  (column.comment.empty() || worksheet_write_comment(sheet, 0, at, column.comment.c_str()) == LXW_NO_ERROR);
        if (!written || column.choices.empty()) continue;
        // The list lives on a hidden sheet: a list written into the rule holds 255 characters at most.
        if (!lists) {
            lists = workbook_add_worksheet(book, "Lists");
            // Closes the book, deletes the temporary file and returns false, in that order,
            // through the comma operator.
            if (!lists) return workbook_close(book), std::remove(temporary.c_str()), false;
            worksheet_hide(lists);
        }
        // Choice i goes to row i of Lists, in the same column as its heading, so each column's
        // list has its own range.
        for (size_t i = 0; i < column.choices.size(); ++i)
            worksheet_write_string(lists, static_cast<lxw_row_t>(i), at, column.choices[i].c_str(), nullptr);
        // For column 2 with 3 choices this makes "=Lists!$C$1:$C$3".
        std::string formula = "=Lists!$" + ColumnName(static_cast<int>(c)) + "$1:$" + ColumnName(static_cast<int>(c)) +
                              "$" + std::to_string(column.choices.size());
        lxw_data_validation rule{};
        rule.validate = LXW_VALIDATION_TYPE_LIST_FORMULA;
        // The rule points into formula's buffer, which outlives the call below.
        rule.value_formula = formula.data();
        // Covers rows 1 to LXW_ROW_MAX - 1, every row under the heading.
        written = worksheet_data_validation_range(sheet, 1, at, LXW_ROW_MAX - 1, at, &rule) == LXW_NO_ERROR;
    }
    // The book is closed before `written` is tested, so it is freed on either outcome.
    if (workbook_close(book) != LXW_NO_ERROR || !written) {
        std::remove(temporary.c_str());
        return false;
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace platform::spreadsheet
