#pragma once
// The window of the spreadsheet import (工具 → 导入 Excel): the file, its sheet and encoding, a
// combo per column for its field, the mode, the preview grid with every refused cell marked and
// its reason as the cell's hint, the import with its progress and Cancel, the report, and the
// template workbook.

#include "framework/forms/QVDialogCF.h"
#include "framework/import/ImportRows.h"
#include "platform/vcl/Grid.h"

#include <memory>
#include <vector>

namespace platform {
class TButton;
class TCheckBox;
class TComboBox;
class TDrawGrid;
class TEdit;
class TLabel;
class TMemo;
class TScrollBox;
}  // namespace platform

namespace framework {

class SpreadsheetImport;
class TfrmSingle;

class TfrmImport : public TfrmQVDialog {
    QVR_CLASS(TfrmImport, TfrmQVDialog)

  public:
    explicit TfrmImport(platform::TComponent* owner);
    ~TfrmImport() override;

    /// The window whose table is imported; set before showing.
    void SetTarget(TfrmSingle* form);

    platform::TLabel* lblFile;
    platform::TEdit* edFile;
    platform::TButton* btnRead;
    platform::TLabel* lblSheet;
    platform::TComboBox* cboSheet;
    platform::TLabel* lblEncoding;
    platform::TComboBox* cboEncoding;
    platform::TLabel* lblMode;
    /// Add only, change only, add or change.
    platform::TComboBox* cboMode;
    platform::TLabel* lblMapping;
    /// One label and one combo per column of the file, made when it is read: lblColumn1,
    /// cboColumn1, ...
    platform::TScrollBox* sbMapping;
    platform::TCheckBox* chkKeepMapping;
    platform::TButton* btnCheck;
    platform::TLabel* lblCounts;
    /// Row number, status, the file's columns, the reason; refused cells red, their reason as hint.
    platform::TDrawGrid* gdPreview;
    platform::TMemo* mmReport;
    platform::TButton* btnTemplate;
    platform::TButton* btnImport;
    platform::TButton* btnSaveReport;
    platform::TButton* btnClose;

    void btnReadClick(platform::TObject* sender);
    void cboSheetChange(platform::TObject* sender);
    void cboColumnChange(platform::TObject* sender);
    void btnCheckClick(platform::TObject* sender);
    void btnImportClick(platform::TObject* sender);
    void btnSaveReportClick(platform::TObject* sender);
    void btnTemplateClick(platform::TObject* sender);
    void gdPreviewDrawCell(platform::TObject* sender, int32_t col, int32_t row, const platform::TRect& rect,
                           platform::TGridDrawState state);
    void gdPreviewMouseMove(platform::TObject* sender, platform::TShiftState shift, int32_t x, int32_t y);

    /// The engine (for tests and the view); nullptr before a file was read.
    SpreadsheetImport* Engine() const { return import_.get(); }

  private:
    std::string Text(const std::string& design) const;
    std::string StatusText(RowStatus status) const;
    void ShowError(const std::string& text);
    void BuildMapping();
    void ShowPreview();
    void UpdateButtons();
    /// Starts the check when every key column is mapped; false when it cannot start.
    bool StartPreviewCheck();
    /// Checks the rows read so far in steps, the input looked at between them; false when a newer
    /// read or check took over (the engine may be gone then).
    bool CheckRowsRead(unsigned run);
    /// Ends a check that has checked every row: the counts, the report, the buttons.
    void FinishCheck();
    void ShowCheckProgress();
    /// The problem of a preview cell, empty when none.
    std::string CellProblem(int32_t col, int32_t row) const;

    TfrmSingle* form_ = nullptr;
    std::unique_ptr<SpreadsheetImport> import_;
    std::vector<platform::TComboBox*> columnBoxes_;
    std::vector<std::string> fieldNames_;
    bool checked_ = false;
    /// A check under way (rows are checked while the preview shows the first ones).
    bool checking_ = false;
    /// The file is being read: its engine is busy, and reading again waits.
    bool reading_ = false;
    /// Each read and each check takes a new number; one that sees a newer number stops.
    unsigned run_ = 0;
};

/// Opens the import window over `form` (the window's menu command).
void ShowImportDialog(TfrmSingle& form);

}  // namespace framework
