// The query result printed as a list of the grid's columns: previewed, printed, or written as PDF
// where the screen has no preview or no printer. The rows are read as the pages are laid out and each
// page goes to the printer or the file before the next is laid out, so a print holds one page only;
// the progress window follows the rows and its Cancel stops the print.
#include "framework/controls/FDBGrid.h"
#include "framework/data/Brokers.h"
#include "framework/data/DataModuleHost.h"
#include "framework/data/DisabledControls.h"
#include "framework/data/ExportFiles.h"
#include "framework/data/MessageFormat.h"
#include "framework/data/SingleCD.h"
#include "framework/forms/ListPrint.h"
#include "framework/forms/SingleCF.h"
#include "framework/kernel/LibStrs.h"
#include "platform/core/DateTime.h"
#include "platform/core/DesignText.h"
#include "platform/db/DbTypes.h"
#include "platform/db/Field.h"
#include "platform/db/wwClientDataSet.h"
#include "platform/vcl/DBGridColumns.h"
#include "platform/vcl/Printing.h"
#include "platform/vcl/Shell.h"

#include <cerrno>
#include <optional>
#include <utility>

namespace framework {

using namespace platform::literals;
using platform::TField;

namespace {

// Rows between two looks at the progress window's Cancel; each look lets the window take its events.
constexpr int kPrintRowsPerCancelCheck = 64;

// The printed rows, read from the main dataset as the pages are laid out: every row of the result in
// order, or those at the bookmarks; a row's texts as the exports give them. Each row moves the
// progress window on, and its Cancel stops the reading for good.
class ResultListRows : public ListRows {
  public:
    ResultListRows(TfrmSingle& form, TdmSingle& module, platform::TwwClientDataSet& main,
                   std::vector<TField*> fields, std::optional<std::vector<platform::TBookmark>> marks)
        : form_(form), module_(module), main_(main), fields_(std::move(fields)), marks_(std::move(marks)) {}

    int Count() const override { return marks_ ? static_cast<int>(marks_->size()) : main_.RecordCount(); }

    void Rewind() override {
        read_ = 0;
        form_.UpdateProgress(0, Count());
    }

    bool Next(std::vector<std::string>& texts) override {
        if (stopped_ || read_ >= Count()) return false;
        // Placed by number, not moved on: the window's events may have moved the dataset meanwhile.
        if (marks_)
            main_.GotoBookmark((*marks_)[static_cast<size_t>(read_)]);
        else
            main_.SetRecNo(read_ + 1);
        texts.resize(fields_.size());
        for (size_t i = 0; i < fields_.size(); ++i)
            module_.ExportText(&main_, &form_, texts[i], fields_[i]->DisplayText(), fields_[i]->FieldName());
        ++read_;
        form_.StepProgress();
        if (read_ % kPrintRowsPerCancelCheck == 0 && form_.ProgressCancelled()) stopped_ = true;
        return true;
    }

    bool Stopped() const override { return stopped_; }

  private:
    TfrmSingle& form_;
    TdmSingle& module_;
    platform::TwwClientDataSet& main_;
    const std::vector<TField*> fields_;
    const std::optional<std::vector<platform::TBookmark>> marks_;
    int read_ = 0;
    bool stopped_ = false;
};

// Back on the row the user was on when the print ends, however it ends.
class PrintKeepsCurrentRow {
  public:
    explicit PrintKeepsCurrentRow(platform::TDataSet& dataSet)
        : dataSet_(dataSet), start_(dataSet.GetBookmark()) {}
    ~PrintKeepsCurrentRow() {
        if (dataSet_.BookmarkValid(start_)) dataSet_.GotoBookmark(start_);
    }
    PrintKeepsCurrentRow(const PrintKeepsCurrentRow&) = delete;
    PrintKeepsCurrentRow& operator=(const PrintKeepsCurrentRow&) = delete;

  private:
    platform::TDataSet& dataSet_;
    const platform::TBookmark start_;
};

}  // namespace

std::string TfrmSingle::CurrentRowKey() const {
    const platform::TwwClientDataSet* main = MainDataSet();
    return main ? RowKey(*main) : std::string();
}

bool TfrmSingle::PrintResultList(const std::vector<std::string>& rowKeys) {
    TdmSingle* module = SingleModule();
    platform::TwwClientDataSet* main = MainDataSet();
    if (!module || !main || !main->Active()) return false;

    // The columns the grid shows, the selection column aside.
    std::vector<TField*> fields;
    std::vector<ListColumn> columns;
    platform::TDBGridColumns& gridColumns = *gdHead->Columns();
    for (int i = 0; i < gridColumns.Count(); ++i) {
        const platform::TColumn& column = *gridColumns.Items(i);
        TField* field = column.Field();
        if (!column.Visible() || !field || field == module->SelectionField()) continue;
        fields.push_back(field);
        columns.push_back({column.Title()->Caption(), column.Width(),
                           platform::IsNumericFieldType(field->DataType()) ? platform::taRightJustify
                                                                           : platform::taLeftJustify});
    }

    ListHeading heading;
    heading.title = Broker->ProgramName().empty() ? Caption() : DesignToScreen(Broker->ProgramName());
    const std::string company = Broker->GetSysValue("QVR002");
    heading.company = DesignToScreen(company.empty() ? Broker->CompanyID : company);
    heading.date = DateToStyledText(DateStyle, DateSeparator, platform::Date());
    GetLangText("TfrmSingle", "sPageOfPages", heading.pageFormat, true, "第%d页/共%d页"_gb);
    std::string progressText;
    GetLangText("TfrmSingle", "sPrintProgress", progressText, true, "打印进度"_gb);

    const DisabledControls still(*main);
    const PrintKeepsCurrentRow keep(*main);
    std::optional<std::vector<platform::TBookmark>> marks;
    if (!rowKeys.empty()) {
        marks.emplace();
        for (const std::string& key : rowKeys)
            if (GoToRowKey(key)) marks->push_back(main->GetBookmark());
    }
    // The window shows the fetching, then the rows as they are printed.
    AllowProgressCancel(true);
    const ScopedProgress progress(this, progressText,
                                  marks ? static_cast<int>(marks->size()) : main->RecordCount());
    AllowProgressCancel(false);
    if (!marks) module->FetchAll(main);
    auto rows = std::make_shared<ResultListRows>(*this, *module, *main, std::move(fields), std::move(marks));
    platform::PrintDocument document = ListDocument(heading, columns, rows, *gdHead->Font());

    platform::PrintBackend& printing = platform::CurrentPrintBackend();
    if (PreviewMode) {
        // The preview window shows every page: they are laid out before it opens.
        document.pages = platform::HeldPages(*document.pages);
        EndProgress();
        if (rows->Stopped()) return false;
        if (printing.Preview(document)) return true;
    } else if (printing.HasPrinter()) {
        if (printing.Print(document)) return true;
        if (rows->Stopped()) return false;
    }
    return PrintListToPdf(document);
}

bool TfrmSingle::PrintListToPdf(const platform::PrintDocument& document) {
    TdmSingle* module = SingleModule();
    const std::string folder = module ? module->UserExportFolder() : std::string();
    if (folder.empty()) return false;
    const std::string fileName = ExportFileName(folder, Broker->ProgramID, platform::Now(), ".pdf");
    // The backend writes the file whole or not at all; what failed is told as the exports tell it.
    const bool written = !fileName.empty() && MakeExportFolder(folder) &&
                         platform::CurrentPrintBackend().WritePdf(document, fileName);
    const int error = errno;
    // The print's progress window closes before the user is told anything; a cancelled print tells
    // nothing.
    EndProgress();
    if (document.pages->Stopped()) return false;
    std::string text;
    if (!written) {
        const std::string reason = DesignToScreen(WriteFailureReason(error));
        GetLangText("TfrmSingle", "sPdfFailed", text, true, "输出 PDF 文档 %s 失败!"_gb);
        ShowMessageDialog(FormatMessage(text, {platform::Variant(fileName)}) + "\r" + reason,
                          platform::mtWarning, {platform::mbOK});
        return false;
    }
    GetLangText("TfrmSingle", "sPrintedToPdf", text, true, "已输出为 PDF 文档: \r%s\r\r是否打开文档?"_gb);
    if (ShowMessageDialog(FormatMessage(text, {platform::Variant(fileName)}), platform::mtConfirmation,
                          {platform::mbYes, platform::mbNo}) == platform::mrYes)
        platform::ShellOpen(fileName, "open");
    return true;
}

}  // namespace framework
