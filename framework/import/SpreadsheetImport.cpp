// Reading the file into rows of screen texts, and what the other parts share.
#include "framework/import/SpreadsheetImport.h"

#include "framework/data/SingleCD.h"
#include "framework/forms/SingleCF.h"
#include "framework/import/ImportTarget_p.h"
#include "framework/import/ImportTexts_p.h"
#include "framework/kernel/LibStrs.h"
#include "platform/core/AnsiString.h"
#include "platform/core/CodePage.h"
#include "platform/db/ClientDataSet.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace framework {

using platform::spreadsheet::ReadCell;

SpreadsheetImport::SpreadsheetImport(TfrmSingle& form) : form_(form) {}

SpreadsheetImport::~SpreadsheetImport() {
    if (entry_) {
        TdmSingle* module = form_.SingleModule();
        if (module) module->SetEntryCopy(nullptr);
        platform::Free(entry_);
    }
}

TdmSingle& SpreadsheetImport::Module() const {
    TdmSingle* module = form_.SingleModule();
    if (!module) throw platform::EInvalidOperation("no data module");
    return *module;
}

platform::spreadsheet::TextEncoding SpreadsheetImport::Encoding() const {
    return reader_ ? reader_->Encoding() : platform::spreadsheet::TextEncoding::kDetect;
}

void SpreadsheetImport::Open(const std::string& path, platform::spreadsheet::TextEncoding encoding) {
    reader_.reset();
    sheetChoices_.clear();
    sheetGroups_.clear();
    columns_.clear();
    rows_.clear();
    try {
        reader_ = platform::spreadsheet::OpenWorkbook(path, encoding);
    } catch (const platform::spreadsheet::EWorkbookRead& error) {
        throw platform::spreadsheet::EWorkbookRead(form_.DesignToScreen(error.Message()));
    }
    // "PTCI08 (2)", "PTCI08 (3)" after "PTCI08" continue it: the export's sheets of 65,536 rows.
    const std::vector<std::string>& names = reader_->SheetNames();
    for (size_t i = 0; i < names.size(); ++i) {
        std::vector<int> group{static_cast<int>(i)};
        while (i + 1 < names.size() &&
               names[i + 1] == names[group.front()] + " (" + std::to_string(group.size() + 1) + ")")
            group.push_back(static_cast<int>(++i));
        const std::u16string wide = platform::Utf8ToWide(names[group.front()]);
        sheetChoices_.push_back(WideToCodePage(wide, ScreenCodePage(form_.UICodePage())));
        sheetGroups_.push_back(std::move(group));
    }
}

std::string SpreadsheetImport::ScreenText(const ReadCell& cell, ImportProblem& problem) const {
    std::u16string wide;
    char buffer[64];
    switch (cell.kind) {
        case ReadCell::kEmpty:
            return {};
        case ReadCell::kText:
            // ASCII is the same text in every code page: codes and numbers need no conversion.
            if (std::all_of(cell.text.begin(), cell.text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
                return cell.text;
            wide = platform::Utf8ToWide(cell.text);
            break;
        case ReadCell::kNumber:
            // Whole numbers without a fraction, others with every digit they carry.
            if (std::fabs(cell.number) < 1e15 && cell.number == std::floor(cell.number))
                std::snprintf(buffer, sizeof buffer, "%.0f", cell.number);
            else
                std::snprintf(buffer, sizeof buffer, "%.15g", cell.number);
            return buffer;
        case ReadCell::kBoolean:
            return cell.number != 0 ? "Y" : "N";
        case ReadCell::kDate: {
            // As the screen shows a date: the company's style, so the date handlers read it back.
            const TdmSingle& module = Module();
            return DateToStyledText(module.DateStyle, module.DateSeparator, std::floor(cell.number));
        }
        case ReadCell::kError:
            problem.reason = import_texts::Screen(
                form_, GetLangMessage(dtClient, "TfrmImport", "sCellError", platform::DesignText("单元格的值是错误 %s")),
                {platform::Variant(cell.text)});
            return {};
    }
    const unsigned codePage = ScreenCodePage(form_.UICodePage());
    const std::string screen = WideToCodePage(wide, codePage);
    // A character the screen's code page lacks would come back as '?': name it instead.
    const std::u16string back = CodePageToWide(screen, codePage);
    if (back != wide) {
        for (size_t i = 0; i < wide.size() && i < back.size(); ++i) {
            if (wide[i] == back[i]) continue;
            problem.reason = import_texts::Screen(
                form_,
                GetLangMessage(dtClient, "TfrmImport", "sUnstorableCell",
                               platform::DesignText("含有无法保存的字符“%s”，请改用其他字符!")),
                {platform::Variant(platform::WideToUtf8(std::u16string(1, wide[i])))});
            break;
        }
    }
    return screen;
}

void SpreadsheetImport::ReadSheet(int choice, const std::function<bool()>& progress) {
    columns_.clear();
    rows_.clear();
    checkedRows_ = 0;
    checkTargets_.clear();
    seenKeys_.clear();
    applied_ = cancelled_ = false;
    if (!reader_ || choice < 0 || choice >= static_cast<int>(sheetGroups_.size())) return;
    const std::vector<int>& group = sheetGroups_[static_cast<size_t>(choice)];
    bool mapped = false;
    bool stopped = false;
    for (size_t part = 0; part < group.size() && !stopped; ++part) {
        bool heading = true;
        try {
            reader_->ReadSheet(group[part], [&](uint32_t number, platform::spreadsheet::ReadRow& cells) {
                if (heading) {
                    heading = false;
                    // The first row of the first sheet names the columns; a continuation repeats it.
                    if (part == 0) {
                        for (const ReadCell& cell : cells) {
                            ImportProblem ignored;
                            columns_.push_back(ImportColumn{platform::Trim(ScreenText(cell, ignored)), {}, false});
                        }
                        // The headings decide the mapping: a preview can check rows while the
                        // rest of the file is read.
                        MapByHeadings();
                        LoadSavedMapping();
                        mapped = true;
                    }
                    return true;
                }
                ImportRow row;
                row.number = number;
                row.sheet = static_cast<uint16_t>(part);
                if (cells.size() > columns_.size()) columns_.resize(cells.size());
                row.cells.resize(columns_.size());
                for (size_t c = 0; c < cells.size(); ++c) {
                    ImportProblem problem;
                    row.cells[c] = ScreenText(cells[c], problem);
                    if (!problem.reason.empty()) {
                        problem.column = static_cast<int>(c);
                        row.problems.push_back(std::move(problem));
                    }
                }
                row.readProblems = static_cast<uint16_t>(row.problems.size());
                rows_.push_back(std::move(row));
                if (progress && rows_.size() % kReadStep == 0 && !progress()) {
                    stopped = true;
                    return false;
                }
                return true;
            });
        } catch (const platform::spreadsheet::EWorkbookRead& error) {
            throw platform::spreadsheet::EWorkbookRead(form_.DesignToScreen(error.Message()));
        }
    }
    // A row longer than the headings widened the columns: every row has a cell for each.
    for (ImportRow& row : rows_) row.cells.resize(columns_.size());
    // Columns beyond the headings may have a mapping of their own (by hand, saved): mapped again,
    // a check already begun starts over when that changed anything.
    const std::vector<ImportColumn> early = columns_;
    MapByHeadings();
    LoadSavedMapping();
    const bool same = mapped && std::equal(early.begin(), early.end(), columns_.begin(), columns_.end(),
                                           [](const ImportColumn& a, const ImportColumn& b) {
                                               return a.field == b.field && a.byHand == b.byHand;
                                           });
    if (!same && checkedRows_ > 0) StartCheck(mode_);
}

ImportCounts SpreadsheetImport::Counts() const {
    ImportCounts counts;
    for (const ImportRow& row : rows_) {
        switch (row.status) {
            case RowStatus::kNew:
            case RowStatus::kAdded: ++counts.added; break;
            case RowStatus::kChanged:
            case RowStatus::kUpdated: ++counts.changed; break;
            case RowStatus::kUnchanged: ++counts.unchanged; break;
            case RowStatus::kRefused: ++counts.refused; break;
            case RowStatus::kUnchecked: break;
        }
    }
    return counts;
}

}  // namespace framework
