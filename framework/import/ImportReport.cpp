// What an import tells at its end: the counts, each refused row with its number, column and
// reason, and a workbook of the refused rows to fix and import again.
#include "framework/data/Brokers.h"
#include "framework/forms/SingleCF.h"
#include "framework/import/ImportTexts_p.h"
#include "framework/import/SpreadsheetImport.h"
#include "framework/kernel/LibStrs.h"
#include "platform/core/CodePage.h"
#include "platform/spreadsheet/XlsxBook.h"

namespace framework {

using platform::Variant;

namespace {

// A row of the chosen sheet gives just its number; a row of a continuation sheet names that sheet
// as Open groups them, so row.sheet 1 reads "NAME (2)" and row.sheet 2 reads "NAME (3)".
std::string RowPlace(const TfrmSingle& form, const ImportRow& row, const std::string& sheetName) {
    if (row.sheet == 0)
        return import_texts::Screen(form, GetLangMessage(dtClient, "TfrmImport", "sRowNumber", platform::DesignText("第 %d 行")),
                                    {Variant(static_cast<int32_t>(row.number))});
    return import_texts::Screen(form,
                                GetLangMessage(dtClient, "TfrmImport", "sSheetRowNumber",
                                               platform::DesignText("工作表 %s 第 %d 行")),
                                {Variant(sheetName + " (" + std::to_string(row.sheet + 1) + ")"),
                                 Variant(static_cast<int32_t>(row.number))});
}

/// Every problem of the row, each after the heading of its column.
std::string Reasons(const ImportRow& row, const std::vector<ImportColumn>& columns) {
    std::string reasons;
    for (const ImportProblem& problem : row.problems) {
        if (!reasons.empty()) reasons += "; ";
        // A problem with column -1, or one past the columns, is given without a heading. Two
        // problems read like "[Code] reason; reason".
        if (problem.column >= 0 && static_cast<size_t>(problem.column) < columns.size())
            reasons += "[" + columns[static_cast<size_t>(problem.column)].heading + "] ";
        reasons += problem.reason;
    }
    return reasons;
}

}  // namespace

std::vector<std::string> SpreadsheetImport::ReportLines() const {
    const ImportCounts counts = Counts();
    std::vector<std::string> lines;
    // The same counts serve both wordings because Counts() adds kNew and kAdded together, and
    // kChanged and kUpdated together. applied_ only chooses between "added" and "will add".
    lines.push_back(import_texts::Screen(
        form_,
        applied_ ? GetLangMessage(dtClient, "TfrmImport", "sAppliedCounts",
                                  platform::DesignText("新增 %d 笔，更改 %d 笔，未变 %d 笔，拒绝 %d 笔"))
                 : GetLangMessage(dtClient, "TfrmImport", "sCheckedCounts",
                                  platform::DesignText("将新增 %d 笔，将更改 %d 笔，未变 %d 笔，拒绝 %d 笔")),
        {Variant(counts.added), Variant(counts.changed), Variant(counts.unchanged), Variant(counts.refused)}));
    if (cancelled_) {
        int left = 0;
        // Each row still marked to be added or changed adds 1, since a bool converts to 0 or 1.
        // These are the rows the check passed but a cancelled Apply never reached.
        for (const ImportRow& row : rows_) left += row.status == RowStatus::kNew || row.status == RowStatus::kChanged;
        lines.push_back(import_texts::Screen(
            form_,
            GetLangMessage(dtClient, "TfrmImport", "sStopped", platform::DesignText("导入已中止，之后的 %d 笔没有导入")),
            {Variant(left)}));
    }
    const std::string sheetName = sheetChoices_.empty() ? std::string() : sheetChoices_.front();
    for (const ImportRow& row : rows_) {
        // Only refused rows are listed, in the order of the file, each on one line after the
        // counts.
        if (!IsRefused(row)) continue;
        lines.push_back(RowPlace(form_, row, sheetName) + ": " + Reasons(row, columns_));
    }
    return lines;
}

bool SpreadsheetImport::SaveReport(const std::string& path) const {
    const std::string uiCodePage = form_.UICodePage();
    // Screen texts are widened through the interface's code page and stored as UTF-8, the text
    // encoding of an .xlsx file.
    auto utf8 = [&](const std::string& screen) { return platform::WideToUtf8(ScreenTextToWide(screen, uiCodePage)); };
    try {
        platform::spreadsheet::XlsxBook book(1);
        // The single sheet takes the program's ID when the broker has one, and otherwise keeps the
        // workbook's own name.
        if (form_.Broker && !form_.Broker->ProgramID.empty()) book.SetSheetName(0, form_.Broker->ProgramID);
        // The reason column sits just after the file's columns. The file's own columns therefore
        // stay at the positions they had when read.
        const auto reasonColumn = static_cast<uint16_t>(columns_.size());
        for (size_t c = 0; c < columns_.size(); ++c)
            platform::spreadsheet::XlsxBook::PutValue(book.CellAt(0, 0, static_cast<uint16_t>(c)), utf8(columns_[c].heading));
        platform::spreadsheet::XlsxBook::PutValue(
            book.CellAt(0, 0, reasonColumn),
            utf8(form_.DesignToScreen(GetLangMessage(dtClient, "TfrmImport", "sReasonHeading", platform::DesignText("原因")))));
        // Row 0 holds the headings. Refused rows are written one after another with no gaps, so
        // their output row numbers differ from those in the file.
        uint32_t out = 1;
        for (const ImportRow& row : rows_) {
            if (!IsRefused(row)) continue;
            // Empty cells are skipped and stay blank. ReadSheet gave every row one cell per
            // column, so c stays below reasonColumn.
            for (size_t c = 0; c < row.cells.size(); ++c)
                if (!row.cells[c].empty())
                    platform::spreadsheet::XlsxBook::PutValue(book.CellAt(0, out, static_cast<uint16_t>(c)), utf8(row.cells[c]));
            platform::spreadsheet::XlsxBook::PutValue(book.CellAt(0, out, reasonColumn), utf8(Reasons(row, columns_)));
            ++out;
        }
        book.Save(path);
        return true;
    } catch (const platform::Exception&) {
        return false;
    }
}

}  // namespace framework
