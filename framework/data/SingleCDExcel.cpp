// The export with formats: the query result written through the spreadsheet program (OLEExcel1),
// numbers as numbers with their formats, into a workbook in the user's export folder.
//
// The engine behind the automation writes Office Open XML, so the file is named ".xlsx": a
// spreadsheet program refuses or warns about a workbook whose content does not match its extension.
#include "framework/data/Brokers.h"
#include "framework/data/DataModuleHost.h"
#include "framework/data/ExportFiles.h"
#include "framework/data/RadicalEditMasks.h"
#include "framework/data/SingleCD.h"
#include "framework/export/OLEExcel.h"
#include "framework/kernel/LibStrs.h"
#include "framework/language/LangMessage.h"
#include "platform/core/DesignText.h"
#include "platform/core/Exceptions.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/Field.h"
#include "platform/vcl/Font.h"

#include <cerrno>

namespace framework {

using platform::TField;

namespace {

// Decimals of a float field that has none registered.
constexpr int kDefaultExportDigits = 7;

}  // namespace

void TdmSingle::WriteExcelCell(platform::TDataSet& dataSet, platform::TComponent* form, TField& field,
                               int32_t row, int32_t column, bool typed, int digits) {
    TOLEExcel& excel = *OLEExcel1;
    switch (field.DataType()) {
        case platform::ftString:
        case platform::ftWideString: {
            std::string text;
            ExportText(&dataSet, form, text, field.DisplayText(), field.FieldName());
            excel.WriteText(row, column, nullptr, true, text);
            return;
        }
        case platform::ftSmallint:
        case platform::ftInteger:
            excel.Decimals = 0;
            if (!field.IsNull()) excel.WriteInteger(row, column, true, field.AsInteger());
            return;
        case platform::ftBoolean:
            excel.WriteText(row, column, nullptr, true, field.AsBoolean() ? "Y" : "N");
            return;
        case platform::ftFloat:
        case platform::ftCurrency:
        case platform::ftBCD: {
            // A percentage goes as the user sees it, "12.5%".
            const bool percentage = field.EditMask() == PercentFieldEditMask();
            if (percentage || !typed) {
                excel.WriteText(row, column, nullptr, true, percentage ? field.DisplayText() : field.Text());
                return;
            }
            if (field.IsNull()) return;
            if (digits >= 0) excel.Decimals = static_cast<uint16_t>(digits);
            excel.WriteNumber(row, column, sheetFont_.get(), digits >= 0, field.AsFloat());
            return;
        }
        case platform::ftFixedChar:
            excel.WriteText(row, column, nullptr, true, field.DisplayText());
            return;
        default:
            return;
    }
}

bool TdmSingle::ExportToExcel(platform::TDataSet* dataSet, platform::TComponent* form, bool typed) {
    auto* rows = dynamic_cast<platform::TClientDataSet*>(dataSet);
    if (!rows || !rows->Active() || rows->IsEmpty()) return true;
    // Refused before the rows are walked.
    const std::string folder = UserExportFolder();
    if (folder.empty()) return false;
    TOLEExcel& excel = *OLEExcel1;
    try {
        excel.Connect(true);
        excel.SetVisible(false);
        excel.NewWorkbook();
        excel.SetSheetName(ProgramCode());
        sheetFont_ = std::make_unique<platform::TFont>();
        excel.ReadSheetFont(*sheetFont_);
    } catch (const platform::EAbort&) {
        throw;
    } catch (const std::exception&) {
        sheetFont_.reset();
        ShowExportMessage(GetLangMessage(dtClient, "TdmSingle", "sFailedCreateExcell",
                                         platform::DesignText("创建新的 EXCEL 文件")),
                          {}, platform::mtWarning, {platform::mbOK});
        try {
            excel.Connect(false);
        } catch (const std::exception&) {
        }
        return false;
    }

    bool complete = true;
    const std::vector<TField*> fields = ExportedFields(*rows);
    try {
        // The decimals of each column, looked up once rather than for every row.
        std::vector<int> digits;
        for (const TField* field : fields)
            digits.push_back(FindQuantityDigits(field->FieldName(), kDefaultExportDigits));
        for (size_t column = 0; column < fields.size(); ++column)
            excel.WriteText(1, static_cast<int32_t>(column + 1), nullptr, true,
                            fields[column]->DisplayLabel());
        WalkExportRows(*rows,
                       GetLangMessage(dtClient, "TdmSingle", "sConvertStat",
                                      platform::DesignText("查询结果转 Excel 文件进度")),
                       [&](int row) {
                           for (size_t column = 0; column < fields.size(); ++column) {
                               const auto sheetRow = static_cast<int32_t>(row + 2);
                               const auto sheetColumn = static_cast<int32_t>(column + 1);
                               // A cell that cannot be written is marked, and the others still go.
                               try {
                                   WriteExcelCell(*rows, form, *fields[column], sheetRow, sheetColumn, typed,
                                                  digits[column]);
                               } catch (const platform::EAbort&) {
                                   throw;
                               } catch (const std::exception&) {
                                   excel.WriteError(sheetRow, sheetColumn);
                               }
                           }
                       });
    } catch (const platform::EAbort&) {
        throw;
    } catch (const std::exception&) {
        // What was written is still saved.
        complete = false;
    }

    // The sheet reads like the grid: its columns as wide, the heading kept in view with filter
    // buttons. A program that cannot do that still gets the cells.
    try {
        const std::vector<double> widths = ExportColumnWidths(*rows, form, fields);
        for (size_t column = 0; column < widths.size(); ++column)
            excel.SetColumnWidth(static_cast<int32_t>(column + 1), widths[column]);
        excel.FreezeRows(1);
        if (!fields.empty()) excel.AutoFilter(1, 1, static_cast<int32_t>(fields.size()));
    } catch (const platform::EAbort&) {
        throw;
    } catch (const std::exception& error) {
        WriteAlertLog(ProgramCode(), std::string("The sheet's look: ") + error.what());
    }

    if (!MakeExportFolder(folder)) {
        const int error = errno;
        excel.Connect(false);
        ShowFolderFailed(
            GetLangMessage(dtClient, "TdmSingle", "sCreateDirError", platform::DesignText("创建目录%s失败!")),
            folder, error);
        return false;
    }
    const std::string fileName = ExportFileName(folder, ProgramCode(), platform::Now(), ".xlsx");
    try {
        excel.SaveWorkbook(fileName);
    } catch (const platform::EAbort&) {
        throw;
    } catch (const std::exception& failure) {
        // The engine tells the system's reason with its error; another program's is not known.
        const auto* system = dynamic_cast<const platform::EOleSysError*>(&failure);
        excel.Connect(false);
        ShowSaveAsFailed(fileName, system ? system->ErrorCode() : EIO);
        return false;
    }
    if (AskToOpenExport(fileName))
        excel.SetVisible(true);
    else
        excel.Connect(false);
    return complete;
}

}  // namespace framework
