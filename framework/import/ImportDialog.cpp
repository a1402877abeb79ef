/*
 * Runs the import window over a TfrmSingle. The file is read into a SpreadsheetImport engine, each
 * column of the chosen sheet gets a combo for its field, and the rows are checked and shown in a
 * drawn grid before the import applies them. Reading, checking and importing all go through the
 * one engine in import_, which each read replaces, sometimes while an earlier read or check is
 * still looping. Long loops pump the message queue, so each loop takes a number from run_ and
 * stops when a newer read, check or mapping change has raised it, or when the dialog is closing.
 * The flags reading_, checking_ and checked_ decide what UpdateButtons enables.
 */
#include "framework/import/ImportDialog.h"

#include "framework/data/Brokers.h"
#include "framework/data/ExportFiles.h"
#include "framework/forms/SingleCF.h"
#include "framework/import/ImportTexts_p.h"
#include "framework/import/SpreadsheetImport.h"
#include "platform/core/AnsiString.h"
#include "platform/core/DateTime.h"
#include "platform/core/DesignText.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Button.h"
#include "platform/vcl/Canvas.h"
#include "platform/vcl/CheckBox.h"
#include "platform/vcl/ComboBox.h"
#include "platform/vcl/DrawGrid.h"
#include "platform/vcl/Edit.h"
#include "platform/vcl/Font.h"
#include "platform/vcl/GraphicsObjects.h"
#include "platform/vcl/Label.h"
#include "platform/vcl/MakeControl.h"
#include "platform/vcl/Memo.h"
#include "platform/vcl/MessageDialogs.h"
#include "platform/vcl/PropertyBuilder.h"
#include "platform/vcl/ScrollBox.h"
#include "platform/vcl/Shell.h"
#include "platform/vcl/Strings.h"

#include <cctype>
#include <filesystem>

namespace framework {
namespace {

using platform::DesignText;
using platform::TObject;

// Colours of the preview: refused rows and the cells that refuse them, new and changed rows.
constexpr platform::TColor kRefusedRow = 0x00E0E0FF;
constexpr platform::TColor kRefusedCell = 0x008080FF;
constexpr platform::TColor kNewRow = 0x00E0FFE0;
constexpr platform::TColor kChangedRow = 0x00C0FFFF;

/// Preview columns before the file's: the row number and the status.
constexpr int32_t kLeadColumns = 2;

/// Rows checked before the preview shows them: more than the grid's screen.
constexpr size_t kFirstScreen = 40;
/// Rows checked between two looks at the input while the rest of the file is checked.
constexpr size_t kCheckStep = 500;

}  // namespace

QVR_PUBLISHED(TfrmImport, p) {}

// Controls sit at fixed pixel positions. The encoding items follow the order of the encodings
// array in btnReadClick, and the mode items follow the order of the modes array in
// StartPreviewCheck, so reordering one means reordering the other.
TfrmImport::TfrmImport(platform::TComponent* owner) : TfrmQVDialog(owner) {
    SetName("frmImport");
    SetCaption(DesignText("导入 Excel 资料"));
    SetPosition(platform::poDesktopCenter);
    SetClientWidth(720);
    SetClientHeight(470);

    lblFile = platform::MakeControl<platform::TLabel>(this, this, "lblFile", 8, 12, 60, 13);
    lblFile->SetCaption(DesignText("文件(&F)"));
    edFile = platform::MakeControl<platform::TEdit>(this, this, "edFile", 76, 8, 540, 21);
    edFile->SetNamesFile(true);
    btnRead = platform::MakeControl<platform::TButton>(this, this, "btnRead", 624, 7, 88, 23);
    btnRead->SetCaption(DesignText("读取(&R)"));
    btnRead->OnClick = platform::MakeMethod(this, "btnReadClick", &TfrmImport::btnReadClick);

    lblSheet = platform::MakeControl<platform::TLabel>(this, this, "lblSheet", 8, 40, 60, 13);
    lblSheet->SetCaption(DesignText("工作表"));
    cboSheet = platform::MakeControl<platform::TComboBox>(this, this, "cboSheet", 76, 36, 200, 21);
    cboSheet->SetStyle(platform::csDropDownList);
    cboSheet->OnChange = platform::MakeMethod(this, "cboSheetChange", &TfrmImport::cboSheetChange);
    lblEncoding = platform::MakeControl<platform::TLabel>(this, this, "lblEncoding", 288, 40, 60, 13);
    lblEncoding->SetCaption(DesignText("文字编码"));
    cboEncoding = platform::MakeControl<platform::TComboBox>(this, this, "cboEncoding", 352, 36, 100, 21);
    cboEncoding->SetStyle(platform::csDropDownList);
    for (const char* item : {"自动", "UTF-8", "GB", "BIG5"}) cboEncoding->Items()->Add(DesignText(item));
    // Item 0 maps to TextEncoding::kDetect in btnReadClick.
    cboEncoding->SetItemIndex(0);
    lblMode = platform::MakeControl<platform::TLabel>(this, this, "lblMode", 464, 40, 40, 13);
    lblMode->SetCaption(DesignText("方式"));
    cboMode = platform::MakeControl<platform::TComboBox>(this, this, "cboMode", 512, 36, 200, 21);
    cboMode->SetStyle(platform::csDropDownList);
    for (const char* item : {"只新增", "只更改", "新增或更改"}) cboMode->Items()->Add(DesignText(item));
    // Item 2 maps to ImportMode::kBoth in StartPreviewCheck.
    cboMode->SetItemIndex(2);

    lblMapping = platform::MakeControl<platform::TLabel>(this, this, "lblMapping", 8, 70, 400, 13);
    lblMapping->SetCaption(DesignText("栏位对应（未对应的列不导入）"));
    sbMapping = platform::MakeControl<platform::TScrollBox>(this, this, "sbMapping", 8, 86, 704, 96);
    chkKeepMapping =
        platform::MakeControl<platform::TCheckBox>(this, this, "chkKeepMapping", 8, 190, 200, 17);
    chkKeepMapping->SetCaption(DesignText("记住手动的对应(&K)"));
    chkKeepMapping->SetChecked(true);
    btnCheck = platform::MakeControl<platform::TButton>(this, this, "btnCheck", 216, 187, 88, 23);
    btnCheck->SetCaption(DesignText("检查(&C)"));
    btnCheck->OnClick = platform::MakeMethod(this, "btnCheckClick", &TfrmImport::btnCheckClick);
    lblCounts = platform::MakeControl<platform::TLabel>(this, this, "lblCounts", 312, 192, 400, 13);

    gdPreview = platform::MakeControl<platform::TDrawGrid>(this, this, "gdPreview", 8, 216, 704, 168);
    gdPreview->SetColCount(kLeadColumns + 1);
    // The grid needs a body row under its fixed heading row; ShowPreview keeps that rule with
    // max(rows, 1) + 1.
    gdPreview->SetRowCount(2);
    gdPreview->SetFixedRows(1);
    gdPreview->SetDefaultColWidth(90);
    gdPreview->SetShowHint(true);
    gdPreview->OnDrawCell = platform::MakeMethod(this, "gdPreviewDrawCell", &TfrmImport::gdPreviewDrawCell);
    gdPreview->OnMouseMove =
        platform::MakeMethod(this, "gdPreviewMouseMove", &TfrmImport::gdPreviewMouseMove);

    mmReport = platform::MakeControl<platform::TMemo>(this, this, "mmReport", 8, 390, 704, 44);
    mmReport->SetReadOnly(true);
    mmReport->SetScrollBars(platform::ssVertical);

    btnTemplate = platform::MakeControl<platform::TButton>(this, this, "btnTemplate", 8, 440, 100, 23);
    btnTemplate->SetCaption(DesignText("范本(&T)"));
    btnTemplate->OnClick = platform::MakeMethod(this, "btnTemplateClick", &TfrmImport::btnTemplateClick);
    btnImport = platform::MakeControl<platform::TButton>(this, this, "btnImport", 408, 440, 100, 23);
    btnImport->SetCaption(DesignText("导入(&I)"));
    btnImport->OnClick = platform::MakeMethod(this, "btnImportClick", &TfrmImport::btnImportClick);
    btnSaveReport = platform::MakeControl<platform::TButton>(this, this, "btnSaveReport", 516, 440, 100, 23);
    btnSaveReport->SetCaption(DesignText("保存报告(&S)"));
    btnSaveReport->OnClick =
        platform::MakeMethod(this, "btnSaveReportClick", &TfrmImport::btnSaveReportClick);
    btnClose = platform::MakeControl<platform::TButton>(this, this, "btnClose", 624, 440, 88, 23);
    btnClose->SetCaption(DesignText("关闭"));
    // The read and check loops look at ModalResult() between steps, so closing with this button
    // stops them once it is no longer mrNone.
    btnClose->SetCancel(true);
    btnClose->SetModalResult(platform::mrCancel);
    // With no engine yet, Check, Import and Save report are off, and the template stays off until
    // SetTarget gives the dialog a form.
    UpdateButtons();
}

// Defined here because the header only forward-declares SpreadsheetImport, and unique_ptr needs
// the complete type to delete it.
TfrmImport::~TfrmImport() = default;

void TfrmImport::SetTarget(TfrmSingle* form) {
    form_ = form;
    Broker = form ? form->Broker : nullptr;
    // The template needs no file read first.
    UpdateButtons();
    // Exported, edited, loaded back: the newest workbook of the user's export folder comes first.
    if (!form_ || !form_->Broker) return;
    std::error_code error;
    // Starting at the minimum lets the first matching file win, and each later one not older
    // replaces it: files written at 10:00, 12:00 and 11:00 leave the 12:00 one in the edit.
    auto newest = std::filesystem::file_time_type::min();
    for (const auto& entry :
         std::filesystem::directory_iterator(ExportFolder(form_->Broker->UserID), error)) {
        std::string extension = entry.path().extension().string();
        // Lower-casing lets ".XLSX" or ".Csv" count too.
        for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (extension != ".xlsx" && extension != ".xls" && extension != ".csv" && extension != ".txt")
            continue;
        const auto written = entry.last_write_time(error);
        // A file whose write time cannot be read is passed over.
        if (error || written < newest) continue;
        newest = written;
        edFile->SetText(entry.path().string());
    }
}

std::string TfrmImport::Text(const std::string& design) const {
    // Without a target the design text is returned unchanged.
    return form_ ? form_->DesignToScreen(design) : design;
}

void TfrmImport::ShowError(const std::string& text) {
    // Titled and captioned in the session's language, as the job's own messages are: a bare
    // MessageDlg would say "Error" and "OK" under any interface language.
    platform::MessageDialog dialog(text, platform::mtError, {platform::mbOK});
    dialog.caption = Caption();
    if (form_ && form_->Broker) form_->Broker->DressDialog(dialog);
    platform::ShowMessageDialog(dialog);
}

void TfrmImport::UpdateButtons() {
    // "read" means an engine with at least one column whose sheet is not still being read.
    const bool read = import_ && !import_->Columns().empty() && !reading_;
    btnRead->SetEnabled(!reading_);
    cboSheet->SetEnabled(!reading_);
    cboEncoding->SetEnabled(!reading_);
    cboMode->SetEnabled(!reading_);
    sbMapping->SetEnabled(!reading_);
    btnCheck->SetEnabled(read && !(import_ && import_->Applied()));
    // Import needs a finished check that found rows to add or change, and stays off once Apply has
    // run on this engine.
    btnImport->SetEnabled(read && checked_ && !import_->Applied() &&
                          (import_->Counts().added > 0 || import_->Counts().changed > 0));
    btnSaveReport->SetEnabled(checked_ && import_ && import_->Counts().refused > 0);
    btnTemplate->SetEnabled(form_ != nullptr);
}

void TfrmImport::btnReadClick(TObject*) {
    // The engine is on the stack of the read under way.
    if (!form_ || reading_) return;
    using platform::spreadsheet::TextEncoding;
    const TextEncoding encodings[] = {TextEncoding::kDetect, TextEncoding::kUtf8, TextEncoding::kGb,
                                      TextEncoding::kBig5};
    // Each read starts a new engine; the old engine's mapping and check go with it, and checked_
    // is reset.
    import_ = std::make_unique<SpreadsheetImport>(*form_);
    checked_ = false;
    try {
        // An ItemIndex of -1 (nothing chosen) is taken as 0, auto-detect; the file name is trimmed
        // first.
        import_->Open(platform::Trim(edFile->Text()), encodings[std::max(0, cboEncoding->ItemIndex())]);
    } catch (const platform::spreadsheet::EWorkbookRead& error) {
        // After a failed open the sheet list, the mapping and the preview are emptied, so none of
        // them still shows the earlier file.
        import_.reset();
        cboSheet->Items()->Clear();
        BuildMapping();
        ShowPreview();
        ShowError(error.Message());
        return;
    }
    cboSheet->Items()->Clear();
    for (const std::string& name : import_->SheetNames()) cboSheet->Items()->Add(name);
    cboSheet->SetItemIndex(0);
    // The first sheet is read through the same handler that runs when the user picks a sheet.
    cboSheetChange(cboSheet);
}

// The preview checks the first screen's rows as soon as they are read and shows them; the rest of
// the file is read and checked after, with the count of rows checked shown and the input looked at
// between steps (the grid scrolls, a new mapping or mode stops the check).
void TfrmImport::cboSheetChange(TObject*) {
    if (!import_ || reading_) return;
    // This read's own number; raising run_ also stops any check loop left over from the previous
    // sheet.
    const unsigned run = ++run_;
    checked_ = checking_ = false;
    bool shown = false;
    // Runs at the first callback only: it builds the combos from the headings so far, checks the
    // first kFirstScreen rows when every key column is mapped, then shows the grid and the
    // progress.
    auto showFirst = [&] {
        shown = true;
        BuildMapping();
        if (StartPreviewCheck()) import_->CheckNext(kFirstScreen);
        ShowPreview();
        ShowCheckProgress();
    };
    reading_ = true;
    UpdateButtons();
    try {
        import_->ReadSheet(std::max(0, cboSheet->ItemIndex()), [&] {
            if (!shown) showFirst();
            else if (checking_) import_->CheckNext(import_->Rows().size() - import_->CheckedRows());
            ShowCheckProgress();
            // Pumping messages lets the grid scroll and the user change the mapping or close the
            // window; a mapping change raises run_, and the callback's false answer ends the read.
            platform::Application().ProcessMessages();
            // Closed meanwhile: the rest of the file is not wanted.
            return run == run_ && ModalResult() == platform::mrNone;
        });
    } catch (const platform::spreadsheet::EWorkbookRead& error) {
        reading_ = false;
        ShowError(error.Message());
    }
    reading_ = false;
    // A newer read or check now owns the dialog, or the dialog is closing; the engine may have
    // been replaced, so nothing more is done with it.
    if (run != run_ || ModalResult() != platform::mrNone) return;
    // Columns beyond the headings, or a file shorter than a step.
    const size_t combos = columnBoxes_.size();
    // Rebuilding makes the combos again from the engine's mapping.
    if (!shown || combos != import_->Columns().size()) BuildMapping();
    if (!shown && StartPreviewCheck()) import_->CheckNext(kFirstScreen);
    // Reading the rest may have mapped a later column and begun the check again.
    if (checking_ && import_->CheckedRows() == 0) import_->CheckNext(kFirstScreen);
    ShowPreview();
    // The rows not yet checked are checked in steps, and FinishCheck runs only when no newer run
    // took over meanwhile.
    if (checking_ && CheckRowsRead(run)) FinishCheck();
}

bool TfrmImport::StartPreviewCheck() {
    // With a key column unmapped, checking_ stays false as the caller set it, and nothing is
    // checked.
    if (!import_ || !import_->MappingProblem().empty()) return false;
    const ImportMode modes[] = {ImportMode::kAdd, ImportMode::kChange, ImportMode::kBoth};
    // The clamp turns an ItemIndex of -1 into ImportMode::kAdd.
    import_->StartCheck(modes[std::clamp(cboMode->ItemIndex(), 0, 2)]);
    checking_ = true;
    return true;
}

bool TfrmImport::CheckRowsRead(unsigned run) {
    // Each pass checks up to kCheckStep rows and repaints the grid; the loop ends when CheckNext
    // answers 0.
    while (import_->CheckNext(kCheckStep) > 0) {
        ShowCheckProgress();
        gdPreview->Invalidate();
        platform::Application().ProcessMessages();
        // The messages just handled may have started a new read, changed the mapping or closed the
        // window, and returning false keeps the caller away from import_.
        if (run != run_ || ModalResult() != platform::mrNone) return false;
    }
    return true;
}

void TfrmImport::FinishCheck() {
    checking_ = false;
    // checked_ lets ShowPreview fill the report and lets UpdateButtons enable Import and Save
    // report.
    checked_ = true;
    ShowPreview();
}

void TfrmImport::ShowCheckProgress() {
    // Outside a check the caption keeps what ShowPreview gave it.
    if (!checking_ || !import_) return;
    // The caption shows the rows checked against the rows read so far, such as 500 of 1200,
    // formatted in the session's language.
    lblCounts->SetCaption(import_texts::Screen(
        *form_, GetLangMessage(dtClient, "TfrmImport", "sCheckedRows", DesignText("已检查 %d / %d 笔")),
        {platform::Variant(static_cast<int32_t>(import_->CheckedRows())),
         platform::Variant(static_cast<int32_t>(import_->Rows().size()))}));
}

void TfrmImport::BuildMapping() {
    while (sbMapping->ControlCount() > 0) platform::Free(sbMapping->Controls(0));
    columnBoxes_.clear();
    fieldNames_.clear();
    // Without an engine the scroll box stays empty.
    if (!import_) return;
    fieldNames_ = import_->MappableFields();
    const std::vector<ImportColumn>& columns = import_->Columns();
    for (size_t c = 0; c < columns.size(); ++c) {
        // Two columns per line, placed in a grid: column 0 at (4, 4), column 1 at (350, 4), column
        // 2 at (4, 30).
        const int32_t left = static_cast<int32_t>(c % 2) * 346 + 4;
        const int32_t top = static_cast<int32_t>(c / 2) * 26 + 4;
        const std::string number = std::to_string(c + 1);
        auto* label = platform::MakeControl<platform::TLabel>(this, sbMapping, "lblColumn" + number, left,
                                                              top + 4, 120, 13);
        // A column without a heading shows its number instead, such as "(3)".
        label->SetCaption(columns[c].heading.empty() ? "(" + number + ")" : columns[c].heading);
        auto* box = platform::MakeControl<platform::TComboBox>(this, sbMapping, "cboColumn" + number,
                                                               left + 124, top, 210, 21);
        box->SetStyle(platform::csDropDownList);
        box->Items()->Add(
            Text(GetLangMessage(dtClient, "TfrmImport", "sSkipColumn", DesignText("（不导入）"))));
        // Item 0 means "not imported" and field f is item f + 1, so a column whose field is empty
        // or matches none shows item 0.
        int32_t chosen = 0;
        for (size_t f = 0; f < fieldNames_.size(); ++f) {
            box->Items()->Add(import_->FieldCaption(fieldNames_[f]));
            if (platform::SameText(fieldNames_[f], columns[c].field)) chosen = static_cast<int32_t>(f + 1);
        }
        box->SetItemIndex(chosen);
        // The tag carries the column index to cboColumnChange.
        box->SetTag(static_cast<int32_t>(c));
        box->OnChange = platform::MakeMethod(this, "cboColumnChange", &TfrmImport::cboColumnChange);
        columnBoxes_.push_back(box);
    }
}

void TfrmImport::cboColumnChange(TObject* sender) {
    auto* box = dynamic_cast<platform::TComboBox*>(sender);
    if (!box || !import_ || reading_) return;
    const int32_t index = box->ItemIndex();
    // Item 0 maps the column to an empty field, which skips it; item i maps it to fieldNames_[i -
    // 1], the list the combo was built from.
    import_->MapColumn(static_cast<size_t>(box->Tag()),
                       index > 0 ? fieldNames_[static_cast<size_t>(index - 1)] : std::string());
    // A field keeps one column: the others that had it show "not imported" now.
    const std::vector<ImportColumn>& columns = import_->Columns();
    for (size_t c = 0; c < columnBoxes_.size(); ++c)
        if (columns[c].field.empty()) columnBoxes_[c]->SetItemIndex(0);
    // A check under way stops: its rows were checked for the mapping before.
    ++run_;
    checked_ = checking_ = false;
    // The engine drops its check results, and with checked_ false, Import stays off until a new
    // check.
    import_->ForgetCheck();
    ShowPreview();
}

void TfrmImport::btnCheckClick(TObject*) {
    if (!import_ || reading_) return;
    // A missing key column is reported and the check does not start.
    if (const std::string problem = import_->MappingProblem(); !problem.empty()) {
        ShowError(problem);
        return;
    }
    // The mapping is saved before the check, and the check goes on whatever SaveMapping answers.
    if (chkKeepMapping->Checked()) import_->SaveMapping();
    // Stops any read or check loop still running and gives this check its own number.
    const unsigned run = ++run_;
    checked_ = false;
    if (!StartPreviewCheck()) return;
    import_->CheckNext(kFirstScreen);
    ShowPreview();
    if (CheckRowsRead(run)) FinishCheck();
}

void TfrmImport::btnImportClick(TObject*) {
    // Import runs only on a finished check, never while a read or a check is under way.
    if (!import_ || !checked_ || reading_ || checking_) return;
    form_->AllowProgressCancel(true);
    // Apply can poll the window's progress Cancel through this callback.
    import_->CancelRequested = [this] { return form_->ProgressCancelled(); };
    import_->Apply();
    form_->AllowProgressCancel(false);
    ShowPreview();
    // The window shows what is stored now.
    form_->RefreshAfterImport();
}

void TfrmImport::btnSaveReportClick(TObject*) {
    if (!import_ || !form_ || !form_->Broker) return;
    const std::string folder = ExportFolder(form_->Broker->UserID);
    // The report goes to the user's export folder, named from the program ID with "_refused" and
    // the current time.
    const std::string file =
        ExportFileName(folder, form_->Broker->ProgramID + "_refused", platform::Now(), ".xlsx");
    // Whether the folder could not be made or the workbook could not be written, the message names
    // the path.
    if (!MakeExportFolder(folder) || !import_->SaveReport(file)) {
        ShowError(import_texts::Screen(
            *form_,
            GetLangMessage(dtClient, "TfrmImport", "sReportFailed", DesignText("报告文件 %s 写入失败")),
            {platform::Variant(file)}));
        return;
    }
    // The report is opened in its default program only when the user agrees.
    if (form_->AskToOpenFile(file)) platform::ShellOpen(file, "open");
}

void TfrmImport::btnTemplateClick(TObject*) {
    if (!form_ || !form_->Broker) return;
    // A separate engine on the stack, so the template can be written before any file is read, and
    // import_ is left untouched.
    SpreadsheetImport engine(*form_);
    const std::string folder = ExportFolder(form_->Broker->UserID);
    const std::string file =
        ExportFileName(folder, form_->Broker->ProgramID + "_template", platform::Now(), ".xlsx");
    if (!MakeExportFolder(folder) || !engine.WriteTemplate(file)) {
        ShowError(import_texts::Screen(
            *form_,
            GetLangMessage(dtClient, "TfrmImport", "sTemplateFailed", DesignText("范本文件 %s 写入失败")),
            {platform::Variant(file)}));
        return;
    }
    if (form_->AskToOpenFile(file)) platform::ShellOpen(file, "open");
}

void TfrmImport::ShowPreview() {
    const bool read = import_ != nullptr;
    const size_t columns = read ? import_->Columns().size() : 0;
    const size_t rows = read ? import_->Rows().size() : 0;
    // The grid has the two lead columns, then the file's columns, then the reason column: a file
    // of 5 columns gives 8.
    gdPreview->SetColCount(static_cast<int32_t>(kLeadColumns + columns + 1));
    // There is at least one body row under the heading, even when there are no rows.
    gdPreview->SetRowCount(static_cast<int32_t>(std::max<size_t>(rows, 1) + 1));
    gdPreview->SetColWidths(0, 48);
    gdPreview->SetColWidths(1, 56);
    // A grid keeps a column's width by its index: the reasons' wide column of an earlier file
    // would stay on whichever of this file's columns now has its index.
    for (size_t column = 0; column < columns; ++column)
        gdPreview->SetColWidths(static_cast<int32_t>(kLeadColumns + column), gdPreview->DefaultColWidth());
    // The reason column is made wide for the reason texts.
    gdPreview->SetColWidths(static_cast<int32_t>(kLeadColumns + columns), 300);
    gdPreview->Invalidate();
    // The memo and the caption are cleared first; during a check ShowCheckProgress writes the
    // progress, and after a check the report's first line becomes the caption.
    mmReport->Lines()->Clear();
    lblCounts->SetCaption("");
    ShowCheckProgress();
    if (read && checked_) {
        const std::vector<std::string> lines = import_->ReportLines();
        lblCounts->SetCaption(lines.empty() ? std::string() : lines.front());
        for (const std::string& line : lines) mmReport->Lines()->Add(line);
    }
    UpdateButtons();
}

std::string TfrmImport::CellProblem(int32_t col, int32_t row) const {
    // Row 0 is the heading and body row r is Rows()[r - 1]; rows past the data, such as the empty
    // row of an empty preview, have no problem.
    if (!import_ || row < 1 || static_cast<size_t>(row) > import_->Rows().size()) return {};
    const ImportRow& data = import_->Rows()[static_cast<size_t>(row - 1)];
    // Grid column 2 is file column 0.
    const int32_t column = col - kLeadColumns;
    for (const ImportProblem& problem : data.problems)
        if (problem.column == column ||
            (problem.column < 0 && col == static_cast<int32_t>(kLeadColumns + import_->Columns().size())))
            return problem.reason;
    return {};
}

std::string TfrmImport::StatusText(RowStatus status) const {
    switch (status) {
        case RowStatus::kNew:
            return Text(GetLangMessage(dtClient, "TfrmImport", "sStatusNew", DesignText("新资料")));
        case RowStatus::kChanged:
            return Text(GetLangMessage(dtClient, "TfrmImport", "sStatusChanged", DesignText("有更改")));
        case RowStatus::kUnchanged:
            return Text(GetLangMessage(dtClient, "TfrmImport", "sStatusUnchanged", DesignText("未变")));
        case RowStatus::kRefused:
            return Text(GetLangMessage(dtClient, "TfrmImport", "sStatusRefused", DesignText("拒绝")));
        case RowStatus::kAdded:
            return Text(GetLangMessage(dtClient, "TfrmImport", "sStatusAdded", DesignText("已新增")));
        case RowStatus::kUpdated:
            return Text(GetLangMessage(dtClient, "TfrmImport", "sStatusUpdated", DesignText("已更改")));
        // Unchecked rows show no status text.
        case RowStatus::kUnchecked:
            return {};
    }
    return {};
}

void TfrmImport::gdPreviewDrawCell(TObject*, int32_t col, int32_t row, const platform::TRect& rect,
                                   platform::TGridDrawState) {
    platform::TCanvas* canvas = gdPreview->Canvas();
    std::string text;
    // The heading row uses the button face colour; body rows use the window colour unless their
    // status gives them another.
    platform::TColor colour = row == 0 ? platform::clBtnFace : platform::clWindow;
    const size_t columns = import_ ? import_->Columns().size() : 0;
    // With no engine this is column 2, the last of the three columns the grid then has.
    const auto reasonColumn = static_cast<int32_t>(kLeadColumns + columns);
    if (row == 0) {
        if (col == 0)
            text = Text(GetLangMessage(dtClient, "TfrmImport", "sRowHeading", DesignText("行")));
        else if (col == 1)
            text = Text(GetLangMessage(dtClient, "TfrmImport", "sStatusHeading", DesignText("状态")));
        else if (col == reasonColumn)
            text = Text(GetLangMessage(dtClient, "TfrmImport", "sReasonHeading", DesignText("原因")));
        else if (import_)
            text = import_->Columns()[static_cast<size_t>(col - kLeadColumns)].heading;
    } else if (import_ && static_cast<size_t>(row) <= import_->Rows().size()) {
        // Row r shows Rows()[r - 1]; the condition above keeps r within the rows read.
        const ImportRow& data = import_->Rows()[static_cast<size_t>(row - 1)];
        {
            switch (data.status) {
                case RowStatus::kRefused:
                    colour = kRefusedRow;
                    break;
                case RowStatus::kNew:
                case RowStatus::kAdded:
                    colour = kNewRow;
                    break;
                case RowStatus::kChanged:
                case RowStatus::kUpdated:
                    colour = kChangedRow;
                    break;
                case RowStatus::kUnchanged:
                case RowStatus::kUnchecked:
                    break;
            }
        }
        if (col == 0) {
            text = std::to_string(data.number);
        } else if (col == 1) {
            text = StatusText(data.status);
        } else if (col == reasonColumn) {
            // Only the row's first problem shows here, while the hint of each file cell shows that
            // cell's own problem.
            if (!data.problems.empty()) text = data.problems.front().reason;
        } else {
            text = data.cells[static_cast<size_t>(col - kLeadColumns)];
            // A cell with its own problem takes the darker refused colour over the row's colour.
            if (!CellProblem(col, row).empty()) colour = kRefusedCell;
        }
    }
    canvas->Brush()->SetColor(colour);
    // The row colours show the status: the focused cell keeps the text colour too.
    canvas->Font()->SetColor(platform::clWindowText);
    // Filling the whole rect paints over whatever the grid drew in the cell before.
    canvas->FillRect(rect);
    canvas->TextRect(rect, rect.Left + 2, rect.Top + 2, text);
}

void TfrmImport::gdPreviewMouseMove(TObject*, platform::TShiftState, int32_t x, int32_t y) {
    // Any cell without a problem, heading cells included, leaves the hint empty.
    const platform::TGridCoord cell = gdPreview->MouseCoord(x, y);
    gdPreview->SetHint(CellProblem(cell.X, cell.Y));
}

void ShowImportDialog(TfrmSingle& form) {
    // The form owns the dialog, but it is freed here on both paths, so each call gets a fresh one.
    auto* dialog = platform::Create<TfrmImport>(&form);
    dialog->SetTarget(&form);
    try {
        dialog->ShowModal();
    } catch (...) {
        platform::Free(dialog);
        throw;
    }
    platform::Free(dialog);
}

}  // namespace framework
