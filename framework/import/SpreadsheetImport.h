#pragma once
// The spreadsheet import of a single-table window: a workbook or text table is read, its columns
// are mapped to the main dataset's fields, every row is checked as the entry and the server would
// check it (a preview, before anything is written), and the rows that pass are applied in batches
// through the provider, like any save. One engine, behind the window's command and `qvtool import`.
//
//     SpreadsheetImport import(form);
//     import.Open(path);                 // EWorkbookRead: the file cannot be read, and why
//     import.ReadSheet(0);               // with its continuation sheets "NAME (2)", ...
//     import.Check(ImportMode::kBoth);   // statuses, problems and counts of every row
//     import.Apply();                    // batches; refused rows are reported, never forced
//     import.SaveReport(file);           // the refused rows with a reason column
//
// Texts handed out (headings, cells, reasons) are screen texts: the interface's code page.

#include "framework/data/SingleCD.h"
#include "framework/import/ImportRows.h"
#include "platform/spreadsheet/SheetReader.h"

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform {
class Exception;
class TClientDataSet;
class TDataSet;
class TField;
}  // namespace platform

namespace framework {

class TfrmSingle;
class TdmSingle;

class SpreadsheetImport {
  public:
    /// Rows applied together, in one transaction of the server.
    static constexpr int kBatchRows = kImportBatchRows;

    explicit SpreadsheetImport(TfrmSingle& form);
    ~SpreadsheetImport();
    SpreadsheetImport(const SpreadsheetImport&) = delete;
    SpreadsheetImport& operator=(const SpreadsheetImport&) = delete;

    // ---- reading

    /// Opens the file; EWorkbookRead (its message a screen text) when it cannot be read.
    void Open(const std::string& path,
              platform::spreadsheet::TextEncoding encoding = platform::spreadsheet::TextEncoding::kDetect);
    /// The sheets as the user picks one, continuation sheets left out (screen texts).
    const std::vector<std::string>& SheetNames() const { return sheetChoices_; }
    /// How a text file was read.
    platform::spreadsheet::TextEncoding Encoding() const;
    /// Reads the sheet `choice` (an index into SheetNames) with its continuation sheets: the first
    /// row holds the headings. Maps the columns: the saved mapping of the user first, then by heading.
    /// `progress` is called every kReadStep rows, the columns mapped from the first call on; false
    /// from it stops the read there.
    void ReadSheet(int choice, const std::function<bool()>& progress = {});
    static constexpr size_t kReadStep = 500;

    // ---- mapping

    const std::vector<ImportColumn>& Columns() const { return columns_; }
    /// The fields a column may be mapped to (names), in the dataset's order.
    std::vector<std::string> MappableFields() const;
    /// "LABEL (NAME)" of a field, for the column combos.
    std::string FieldCaption(const std::string& fieldName) const;
    /// Maps a column by hand (an empty name skips it); a field keeps one column.
    void MapColumn(size_t column, const std::string& fieldName);
    /// Stores the hand-made mapping for the user and program; false when the server refused.
    bool SaveMapping();
    /// Why the mapping cannot be checked (a key field with no column); empty when it can.
    std::string MappingProblem() const;

    // ---- checking

    /// Checks every row for `mode` (the preview): MappingProblem() must be empty.
    void Check(ImportMode mode);
    /// The same in steps, so that a preview shows the first rows while the others are checked:
    /// StartCheck, then CheckNext until CheckedRows() is Rows().size(). Rows are checked in order,
    /// so a repeated key is refused on its later row whatever the steps.
    void StartCheck(ImportMode mode);
    /// Checks up to `count` more of the rows read so far; returns how many it checked.
    size_t CheckNext(size_t count);
    size_t CheckedRows() const { return checkedRows_; }
    /// Every row unchecked again, as read (a new mapping makes the check's verdicts stale).
    void ForgetCheck();
    ImportMode Mode() const { return mode_; }
    const std::vector<ImportRow>& Rows() const { return rows_; }
    ImportCounts Counts() const;

    // ---- applying

    /// Asked between batches; true stops the import there.
    std::function<bool()> CancelRequested;
    /// Applies the new and changed rows in batches of kBatchRows, each atomic. Rows refused now
    /// (another user changed or added them since the check) become refused with the server's
    /// reason. False when cancelled; the batches before stay applied.
    bool Apply();
    bool Applied() const { return applied_; }
    bool Cancelled() const { return cancelled_; }
    /// The report: counts, then each refused row with its number, column and reason.
    std::vector<std::string> ReportLines() const;
    /// The refused rows in a workbook (.xlsx): the file's headings and cells and a reason column, to
    /// be fixed and imported again. False when it cannot be written.
    bool SaveReport(const std::string& path) const;

    // ---- the template

    /// An empty workbook (.xlsx) with the headings of the visible fields, each field's size in its
    /// heading's comment and a drop-down of the values a listed field takes. False when it cannot be
    /// written.
    bool WriteTemplate(const std::string& path);

  private:
    struct Target;

    TdmSingle& Module() const;
    void MapByHeadings();
    void LoadSavedMapping();
    platform::TClientDataSet& Entry();
    /// Converts one row into the entry dataset's fields; fills `row.values` and problems.
    void ConvertRow(ImportRow& row, const std::vector<Target>& targets);
    /// Reads the stored rows of the keys of rows [from, to) into stored_.
    void LookUpStored(const std::vector<Target>& targets, size_t from, size_t to);
    void Decide(ImportRow& row, const std::vector<Target>& targets,
                std::unordered_map<std::string, uint32_t>& seen);
    std::string KeyOf(const ImportRow& row, const std::vector<Target>& targets) const;
    std::vector<Target> Targets();
    bool ApplyBatch(const std::vector<size_t>& batch, const std::vector<Target>& targets);
    bool ApplyNewRows(const std::vector<size_t>& batch, const std::vector<Target>& targets,
                      const std::vector<std::string>& keyNames);
    /// A new row's values in `data`'s record being appended.
    static void FillNewRow(platform::TDataSet& data, const ImportRow& row, const std::vector<Target>& targets);
    /// Applies `data`'s changes; a row the server refuses leaves the batch, the rest goes again.
    void SendBatch(platform::TClientDataSet& data, const std::vector<size_t>& batch,
                   const std::vector<std::string>& keyNames,
                   const std::unordered_map<std::string, size_t>& rowOfKey);
    bool FailBatch(const std::vector<size_t>& batch, const platform::Exception& error);
    static void RefuseRow(ImportRow& row, const std::string& reason);
    std::string ScreenText(const platform::spreadsheet::ReadCell& cell, ImportProblem& problem) const;

    TfrmSingle& form_;
    std::unique_ptr<platform::spreadsheet::WorkbookReader> reader_;
    std::vector<std::string> sheetChoices_;
    /// Reader sheet indexes behind each choice: the sheet and its continuation sheets.
    std::vector<std::vector<int>> sheetGroups_;
    std::vector<ImportColumn> columns_;
    std::vector<ImportRow> rows_;
    ImportMode mode_ = ImportMode::kBoth;
    /// The check under way: its targets, the rows checked so far and the first row of each key.
    std::vector<Target> checkTargets_;
    size_t checkedRows_ = 0;
    std::unordered_map<std::string, uint32_t> seenKeys_;
    /// The window's required fields of the main dataset and the targets that fill each, read once
    /// for a check rather than for every new row.
    struct RequiredField {
        std::string name;
        std::vector<size_t> targets;
    };
    std::vector<RequiredField> requiredFields_;
    platform::TClientDataSet* entry_ = nullptr;
    /// The stored rows met by the check, by key: field values and a digest of the whole row.
    struct StoredRow {
        std::vector<platform::Variant> values;
        std::string creator;
        std::string group;
        uint64_t digest = 0;
    };
    std::unordered_map<std::string, StoredRow> stored_;
    bool applied_ = false;
    bool cancelled_ = false;
    /// The last coded message the entry showed while a row was entered.
    std::string lastMessage_;
};

}  // namespace framework
