// The exports of the query result shared by both ways (the rows they walk, the fields they write,
// their messages), the export without formats (a BIFF8 workbook of its own, or in the earlier
// revision tab-separated text) and what the exports rely on: all rows fetched, the decimals of a
// quantity field and the text a field exports.
#include "framework/data/Brokers.h"
#include "framework/data/ControlHelpers.h"
#include "framework/data/DataModuleHost.h"
#include "framework/data/DisabledControls.h"
#include "framework/data/ExportFiles.h"
#include "framework/data/MessageFormat.h"
#include "framework/data/PropertyAccess.h"
#include "framework/data/SingleCD.h"
#include "framework/kernel/LibStrs.h"
#include "framework/kernel/Revision.h"
#include "framework/language/LangMessage.h"
#include "platform/core/AnsiString.h"
#include "platform/core/CodePage.h"
#include "platform/core/DesignText.h"
#include "platform/core/Exceptions.h"
#include "platform/core/FileIo.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/Field.h"
#include "platform/db/wwClientDataSet.h"
#include "platform/spreadsheet/BiffWorkbook.h"
#include "platform/vcl/Shell.h"
#include "platform/vcl/Strings.h"

#include <algorithm>
#include <cerrno>
#include <optional>

namespace framework {

using platform::TDataSet;
using platform::TField;

namespace {

bool HasRows(const TDataSet* dataSet) {
    return dataSet && dataSet->Active() && !dataSet->IsEmpty();
}

// The items of the combo box of `form` through which the grid shows `fieldName`.
const platform::TStrings* GridComboItems(const TDataSet& dataSet, const platform::TComponent& form,
                                         std::string_view fieldName) {
    const platform::TComponent* control = GridCustomControl(dataSet, form, fieldName);
    if (!control || !(control->ClassType().InheritsFrom("TCustomComboBox") ||
                      control->ClassType().InheritsFrom("TwwDBCustomComboBox")))
        return nullptr;
    return dynamic_cast<const platform::TStrings*>(GetObjectProperty(control, "Items"));
}

bool IsNumberField(const TField& field) {
    switch (field.DataType()) {
        case platform::ftSmallint:
        case platform::ftInteger:
        case platform::ftWord:
        case platform::ftFloat:
        case platform::ftCurrency:
            return true;
        default:
            return false;
    }
}

// The sheets of a BIFF workbook hold 65,536 rows each: the rows go on in a further sheet named
// "PTCI08 (2)" and so on, each with the labels in its first row.
class SheetsOfRows {
  public:
    SheetsOfRows(platform::spreadsheet::BiffWorkbook& book, std::u16string name,
                 std::vector<std::u16string> labels, std::vector<double> widths)
        : book_(book), name_(std::move(name)), labels_(std::move(labels)), widths_(std::move(widths)) {}

    /// The row of the sheet for data row `row` (counted from 0), starting a sheet when one is full.
    uint32_t RowOf(int row) {
        const uint32_t perSheet = platform::spreadsheet::BiffWorkbook::kRowsPerSheet - 1;
        const auto sheet = static_cast<uint32_t>(row) / perSheet;
        while (sheets_ <= sheet) AddSheet();
        return static_cast<uint32_t>(row) % perSheet + 1;
    }
    void AddSheet() {
        ++sheets_;
        book_.AddSheet(sheets_ == 1 ? name_
                                    : name_ + u" (" + platform::AnsiToWide(std::to_string(sheets_)) + u")");
        for (size_t column = 0; column < labels_.size(); ++column)
            book_.WriteText(0, static_cast<uint32_t>(column), labels_[column]);
        // Like the grid: its columns' widths, the labels kept in view.
        for (size_t column = 0; column < widths_.size(); ++column)
            book_.SetColumnWidth(static_cast<uint32_t>(column), widths_[column]);
        book_.FreezeRows(1);
    }

  private:
    platform::spreadsheet::BiffWorkbook& book_;
    std::u16string name_;
    std::vector<std::u16string> labels_;
    std::vector<double> widths_;
    uint32_t sheets_ = 0;
};

}  // namespace

// ---- what both ways share

std::vector<TField*> TdmSingle::ExportedFields(const TDataSet& dataSet) {
    std::vector<TField*> fields;
    for (int i = 0; i < dataSet.FieldCount(); ++i) {
        TField* field = dataSet.Fields(i);
        // The selection column belongs to the grid, not to the result.
        if (field->Visible() && !platform::SameText(field->FieldName(), kSelectionField))
            fields.push_back(field);
    }
    return fields;
}

std::vector<double> TdmSingle::ExportColumnWidths(const TDataSet& dataSet, const platform::TComponent* form,
                                                  const std::vector<TField*>& fields) {
    // A double-byte character is about two digits wide, so a label counts in bytes.
    constexpr double kFilterButtonChars = 2;
    constexpr double kMaxColumnChars = 255;
    std::vector<double> widths;
    for (const TField* field : fields) {
        const std::optional<double> shown =
            form ? GridColumnChars(dataSet, *form, field->FieldName()) : std::nullopt;
        const double chars = std::max(shown.value_or(field->DisplayWidth()),
                                      static_cast<double>(field->DisplayLabel().size()));
        widths.push_back(std::min(kMaxColumnChars, chars + kFilterButtonChars));
    }
    return widths;
}

void TdmSingle::WalkExportRows(platform::TClientDataSet& dataSet, const std::string& progressText,
                               const std::function<void(int row)>& writeRow) {
    const platform::TBookmark start = dataSet.GetBookmark();
    struct ReturnToStart {
        platform::TClientDataSet& dataSet;
        platform::TBookmark start;
        ~ReturnToStart() {
            if (dataSet.Active() && dataSet.BookmarkValid(start)) dataSet.GotoBookmark(start);
        }
    } returnToStart{dataSet, start};
    const DisabledControls still(dataSet);
    ScopedProgress progress(FormHost(), progressText, dataSet.RecordCount());
    FetchAll(&dataSet);
    progress.Update(0, dataSet.RecordCount());
    int row = 0;
    for (dataSet.First(); !dataSet.Eof(); dataSet.Next()) {
        writeRow(row++);
        progress.Step();
    }
}

platform::TModalResult TdmSingle::ShowExportMessage(const std::string& text, const std::string& argument,
                                                    platform::TMsgDlgType type,
                                                    platform::TMsgDlgButtons buttons) {
    const std::string shown = FormatMessage(ToScreen(text), {platform::Variant(argument)});
    return FormHost() ? FormHost()->ShowHostMessage(shown, type, buttons)
                      : platform::MessageDlg(shown, type, buttons);
}

void TdmSingle::ShowSaveAsFailed(const std::string& fileName, int error) {
    ShowExportMessage(
        GetLangMessage(dtClient, "TdmSingle", "sSaveAsError", platform::DesignText("保存为----> %s 失败!")) +
            "\r" + WriteFailureReason(error),
        fileName, platform::mtWarning, {platform::mbOK});
}

void TdmSingle::ShowFolderFailed(const std::string& text, const std::string& folder, int error) {
    ShowExportMessage(text + "\r" + WriteFailureReason(error), folder, platform::mtWarning, {platform::mbOK});
}

bool TdmSingle::AskToOpenExport(const std::string& fileName) {
    return ShowExportMessage(GetLangMessage(dtClient, "TdmSingle", "sOpenDoc",
                                            platform::DesignText("转出文档: \r%s\r\r是否打开文档?")),
                             fileName, platform::mtConfirmation,
                             {platform::mbYes, platform::mbNo}) == platform::mrYes;
}

std::string TdmSingle::UserExportFolder() {
    const std::string user = Broker ? Broker->UserID : std::string();
    std::string folder = ExportFolder(user);
    if (folder.empty()) {
        // A user id such as "../x" would write beside the other users' folders, or anywhere.
        WriteAlertLog(ProgramCode(),
                      "SingleCD-export: the user id \"" + user + "\" names no folder of c_data");
        ShowExportMessage(GetLangMessage(dtClient, "TdmSingle", "sUserFolderRefused",
                                         platform::DesignText("用户代号 %s 不能作为文件夹名称, 无法转出!")),
                          user, platform::mtWarning, {platform::mbOK});
    }
    return folder;
}

// ---- the export without formats

bool TdmSingle::ExportToXlsFile(TDataSet* dataSet, platform::TComponent* form, bool) {
    auto* rows = dynamic_cast<platform::TClientDataSet*>(dataSet);
    if (!HasRows(dataSet) || !rows) return true;
    const std::string folder = UserExportFolder();
    if (folder.empty()) return false;
    if (!MakeExportFolder(folder)) {
        const int error = errno;
        ShowFolderFailed(GetLangMessage(dtClient, "TdmSingle", "sCreateFolderFailed",
                                        platform::DesignText("创建目录：%s 失败!")),
                         folder, error);
        return false;
    }
    if (!kCurrentRevision) return ExportToTextFile(*rows, form, folder);

    const std::string fileName = ExportFileName(folder, ProgramCode(), platform::Now(), ".xls");
    // The file is made before any row is read, so a folder that takes no file is told at once, and
    // why, as the export with formats tells it.
    platform::AtomicFile file(fileName);
    if (!file.Valid()) {
        ShowSaveAsFailed(fileName, errno);
        return false;
    }
    const std::string uiCodePage = FormHost() ? FormHost()->UICodePage() : std::string("936");
    const std::vector<TField*> fields = ExportedFields(*rows);
    std::vector<std::u16string> labels;
    for (const TField* field : fields) labels.push_back(ScreenTextToWide(field->DisplayLabel(), uiCodePage));

    platform::spreadsheet::BiffWorkbook book;
    SheetsOfRows sheets(book, ScreenTextToWide(ProgramCode(), uiCodePage), std::move(labels),
                        ExportColumnWidths(*rows, form, fields));
    sheets.AddSheet();
    WalkExportRows(*rows, platform::DesignText("查询结果转 Excel 文件进度"), [&](int row) {
        const uint32_t sheetRow = sheets.RowOf(row);
        for (size_t column = 0; column < fields.size(); ++column) {
            TField& field = *fields[column];
            const auto at = static_cast<uint32_t>(column);
            if (field.DataType() == platform::ftBoolean) {
                book.WriteText(sheetRow, at, field.AsBoolean() ? u"Y" : u"N");
            } else if (IsNumberField(field)) {
                if (!field.IsNull()) book.WriteNumber(sheetRow, at, field.AsFloat());
            } else {
                std::string text;
                ExportText(rows, form, text, field.DisplayText(), field.FieldName());
                // An empty text leaves the cell empty, as a spreadsheet program has it.
                if (!text.empty()) book.WriteText(sheetRow, at, ScreenTextToWide(text, uiCodePage));
            }
        }
    });
    if (!book.WriteTo(file) || !file.Commit()) {
        ShowSaveAsFailed(fileName, errno);
        return false;
    }
    if (AskToOpenExport(fileName)) platform::ShellOpen(fileName, "open");
    return true;
}

bool TdmSingle::ExportToTextFile(platform::TClientDataSet& dataSet, platform::TComponent* form,
                                 const std::string& folder) {
    const std::string fileName = ExportFileName(folder, ProgramCode(), platform::Now(), ".xls");
    platform::AtomicFile file(fileName);
    if (!file.Valid()) {
        ShowSaveAsFailed(fileName, errno);
        return false;
    }
    // UTF-8 with its mark, so that every character the screen shows (those carried by linked pairs
    // too) reaches the spreadsheet program, which tells the encoding by the mark.
    const std::string uiCodePage = FormHost() ? FormHost()->UICodePage() : std::string("936");
    const auto writeLine = [&](const std::string& line) {
        file.Write(platform::WideToUtf8(ScreenTextToWide(line + "\r\n", uiCodePage)));
    };
    const std::vector<TField*> fields = ExportedFields(dataSet);
    std::string line;
    for (const TField* field : fields) line += (line.empty() ? "" : "\t") + field->DisplayLabel();
    file.Write("\xEF\xBB\xBF");
    writeLine(line);
    WalkExportRows(dataSet, platform::DesignText("查询结果转 Excel 文件进度"), [&](int) {
        line.clear();
        for (size_t column = 0; column < fields.size(); ++column) {
            TField& field = *fields[column];
            std::string text;
            // Booleans read Y and N, as in the workbook.
            if (field.DataType() == platform::ftBoolean)
                text = field.IsNull() ? "" : field.AsBoolean() ? "Y" : "N";
            else
                ExportText(&dataSet, form, text, field.DisplayText(), field.FieldName());
            // A tab or a line break inside a text would shift the columns or the rows.
            for (char& c : text)
                if (c == '\t' || c == '\r' || c == '\n') c = ' ';
            line += (column == 0 ? "" : "\t") + text;
        }
        writeLine(line);
    });
    if (!file.Commit()) {
        ShowSaveAsFailed(fileName, errno);
        return false;
    }
    const std::string hint = GetLangMessage(
        dtClient, "TdmSingle", "sOpenTextDoc",
        platform::DesignText(
            "转出文档: \r%s\r\r开启时若出现文本导入向导可直接点击完成钮进入! \r\r是否打开文档?"));
    if (ShowExportMessage(hint, fileName, platform::mtConfirmation, {platform::mbYes, platform::mbNo}) ==
            platform::mrYes &&
        !platform::ShellOpen(fileName, "open"))
        ShowExportMessage(
            GetLangMessage(dtClient, "TdmSingle", "sOpenExcelFailed", platform::DesignText("开启EXCEL失败!")),
            {}, platform::mtWarning, {platform::mbOK});
    return true;
}

// ---- what the exports rely on

void TdmSingle::FetchAll(platform::TClientDataSet* dataSet) {
    if (!dataSet || !dataSet->Active()) return;
    if (dataSet == cdsMain) EnsureRecordTotal();
    while (!dataSet->AllRowsFetched() && dataSet->GetNextPacket() > 0)
        if (FormHost())
            FormHost()->UpdateProgress(dataSet->RecordCount(), std::max(RecordTotal, dataSet->RecordCount()));
    dataSet->First();
}

int TdmSingle::FindQuantityDigits(const std::string& fieldName, int defaultDigits) {
    return RegisteredQuantityDecimals(fieldName).value_or(defaultDigits);
}

void TdmSingle::ExportText(TDataSet* dataSet, platform::TComponent* form, std::string& text,
                           const std::string& displayText, const std::string& fieldName) {
    text = displayText;
    // Every item contains the empty text; an empty field exports as empty.
    if (!dataSet || !form || displayText.empty()) return;
    const platform::TStrings* items = GridComboItems(*dataSet, *form, fieldName);
    if (!items) return;
    // The item that stands for the value itself comes first: "1:Channel" contains the kind "C", and
    // a file read back must give the kind it was written for.
    for (int i = 0; i < items->Count(); ++i) {
        const std::string item = (*items)[i];
        const size_t tab = item.find('\t');
        if (tab != std::string::npos && item.compare(tab + 1, std::string::npos, displayText) == 0) {
            text = item.substr(0, tab);
            return;
        }
    }
    for (int i = 0; i < items->Count(); ++i) {
        const std::string item = (*items)[i];
        if (platform::AnsiPos(displayText, item) == 0) continue;
        text = item.substr(0, item.find('\t'));
        return;
    }
}

}  // namespace framework
