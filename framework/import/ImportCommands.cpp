/*
 * Runs a spreadsheet import without its dialog, driven by a variant array of parameters, and
 * registers that runner beside the dialog. The runner opens the file, reads one sheet, checks the
 * column mapping, checks every row and applies the result unless it is a dry run. If asked, it
 * then saves a report of refused rows. It answers with a status code and text lines, and any
 * exception becomes status 2 with its message.
 */
#include "framework/import/ImportCommands.h"

#include "framework/forms/SingleCF.h"
#include "framework/import/ImportDialog.h"
#include "framework/import/ImportTexts_p.h"
#include "framework/import/SpreadsheetImport.h"
#include "platform/core/Exceptions.h"

namespace framework {

using platform::Variant;

namespace {

std::string Element(const Variant& param, int index) {
    // Empty when param is not an array, the index lies past its high bound, or the element is
    // empty or null.
    if (!param.IsArray() || index > param.HighBound()) return {};
    const Variant& element = param[index];
    return element.IsEmptyOrNull() ? std::string() : element.ToStr();
}

Variant Answer(int status, const std::vector<std::string>& lines) {
    std::vector<Variant> items;
    for (const std::string& line : lines) items.emplace_back(line);
    // The answer is a two-element array: the status, then an array of lines.
    return Variant::ArrayOf({Variant(status), Variant::ArrayOf(std::move(items))});
}

}  // namespace

Variant RunUnattendedImport(TfrmSingle& form, const Variant& param) {
    const std::string file = Element(param, 0);
    const std::string modeText = Element(param, 1);
    // A dry run needs element 2 to be present and true.
    const bool dryRun = param.IsArray() && param.HighBound() >= 2 && !param[2].IsEmptyOrNull() && param[2].AsBoolean();
    const std::string sheetText = Element(param, 3);
    const std::string encodingText = Element(param, 4);
    const std::string report = Element(param, 5);
    // Only the exact texts "add" and "change" pick a single mode, and any other text means both.
    // Unknown encodings likewise fall back to detection.
    const ImportMode mode = modeText == "add" ? ImportMode::kAdd : modeText == "change" ? ImportMode::kChange : ImportMode::kBoth;
    using platform::spreadsheet::TextEncoding;
    const TextEncoding encoding = encodingText == "utf8" ? TextEncoding::kUtf8
                                  : encodingText == "gb"  ? TextEncoding::kGb
                                  : encodingText == "big5" ? TextEncoding::kBig5
                                                           : TextEncoding::kDetect;
    try {
        SpreadsheetImport import(form);
        import.Open(file, encoding);
        // Zero-based, while the message shows sheet+1. Non-numeric text makes stoi throw, which
        // the catch below answers with status 2.
        const int sheet = sheetText.empty() ? 0 : std::stoi(sheetText);
        if (sheet < 0 || sheet >= static_cast<int>(import.SheetNames().size()))
            return Answer(2, {import_texts::Screen(form, GetLangMessage(dtClient, "TfrmImport", "sNoSheet",
                                                                        platform::DesignText("文件没有第 %d 个工作表")),
                                                   {Variant(sheet + 1)})});
        import.ReadSheet(sheet);
        if (const std::string problem = import.MappingProblem(); !problem.empty()) return Answer(2, {problem});
        import.Check(mode);
        if (!dryRun) import.Apply();
        // A report is written only when a path is given and at least one row was refused.
        if (!report.empty() && import.Counts().refused > 0 && !import.SaveReport(report))
            return Answer(2, {import_texts::Screen(form, GetLangMessage(dtClient, "TfrmImport", "sReportFailed",
                                                                        platform::DesignText("报告文件 %s 写入失败")),
                                                   {Variant(report)})});
        // Status is 2 when cancelled, 1 when any row was refused, and 0 otherwise.
        return Answer(import.Cancelled() ? 2 : import.Counts().refused > 0 ? 1 : 0, import.ReportLines());
    } catch (const platform::spreadsheet::EWorkbookRead& error) {
        return Answer(2, {error.Message()});  // already as the screen shows it
    } catch (const std::exception& error) {
        return Answer(2, {form.DesignToScreen(error.what())});
    }
}

void RegisterSpreadsheetImport() {
    SpreadsheetImportCommands.showDialog = &ShowImportDialog;
    SpreadsheetImportCommands.runUnattended = &RunUnattendedImport;
}

}  // namespace framework
