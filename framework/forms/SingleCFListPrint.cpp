// The query result printed as a list of the grid's columns: previewed, printed, or written as PDF
// where the screen has no preview or no printer.
#include "framework/controls/FDBGrid.h"
#include "framework/data/Brokers.h"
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

namespace framework {

using namespace platform::literals;
using platform::TField;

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

    std::vector<std::vector<std::string>> rows;
    {
        const platform::TBookmark start = main->GetBookmark();
        const DisabledControls still(*main);
        const auto addRow = [&] {
            std::vector<std::string>& texts = rows.emplace_back();
            for (TField* field : fields) {
                std::string text;
                module->ExportText(main, this, text, field->DisplayText(), field->FieldName());
                texts.push_back(text);
            }
        };
        if (rowKeys.empty()) {
            module->FetchAll(main);
            for (main->First(); !main->Eof(); main->Next()) addRow();
        } else {
            for (const std::string& key : rowKeys)
                if (GoToRowKey(key)) addRow();
        }
        if (main->BookmarkValid(start)) main->GotoBookmark(start);
    }

    ListHeading heading;
    heading.title = Broker->ProgramName().empty() ? Caption() : DesignToScreen(Broker->ProgramName());
    const std::string company = Broker->GetSysValue("QVR002");
    heading.company = DesignToScreen(company.empty() ? Broker->CompanyID : company);
    heading.date = DateToStyledText(DateStyle, DateSeparator, platform::Date());
    GetLangText("TfrmSingle", "sPageOfPages", heading.pageFormat, true, "第%d页/共%d页"_gb);
    const platform::PrintDocument document = LayOutList(heading, columns, rows, *gdHead->Font());

    platform::PrintBackend& printing = platform::CurrentPrintBackend();
    if (PreviewMode ? printing.Preview(document) : printing.HasPrinter() && printing.Print(document))
        return true;
    return PrintListToPdf(document);
}

bool TfrmSingle::PrintListToPdf(const platform::PrintDocument& document) {
    TdmSingle* module = SingleModule();
    const std::string folder = module ? module->UserExportFolder() : std::string();
    if (folder.empty()) return false;
    const std::string fileName = ExportFileName(folder, Broker->ProgramID, platform::Now(), ".pdf");
    // The backend writes the file whole or not at all; what failed is told as the exports tell it.
    std::string text;
    if (fileName.empty() || !MakeExportFolder(folder) ||
        !platform::CurrentPrintBackend().WritePdf(document, fileName)) {
        const std::string reason = DesignToScreen(WriteFailureReason(errno));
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
