// The exports of the query result, both ways, against the demo server; the files they write are read
// back by openpyxl (".xlsx") and xlrd (".xls").
#include "framework/data/DataSetQueries.h"
#include "framework/data/SingleCD.h"
#include "framework/export/OLEExcel.h"
#include "framework/kernel/Revision.h"
#include "platform/automation/ProgIdFactory.h"
#include "platform/core/CodePage.h"
#include "platform/core/DateTime.h"
#include "platform/core/DesignText.h"
#include "platform/core/FileIo.h"
#include "platform/core/NumberText.h"
#include "platform/db/NumericFields.h"
#include "platform/db/OtherFields.h"
#include "platform/spreadsheet/SpreadsheetEngine.h"
#include "server/storage/Utf8Text.h"
#include "tests/framework/data/DataModuleFixture.h"
#include "tests/support/TestEnv.h"
#include "tests/support/WorkbookReader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

namespace framework::testing {
namespace {

using platform::Variant;
using ::testing::HasSubstr;
using testsupport::ReadWorkbook;

// The moment the exports run: files are named after it.
const platform::TDateTime kMoment = platform::EncodeDate(2024, 1, 31) + platform::EncodeTime(9, 30, 0, 0);
// This is kMoment written as year, month, day, hour, minute and second. Every expected file name
// ends with it.
constexpr const char* kStamp = "20240131093000";

// Columns of the sheet: code, name, active (Boolean), sequence (integer), rate (a percentage) and
// the amount UDF51 (a quantity).
enum Column { kCode = 1, kName, kActive, kSequence, kRate, kAmount };

class ExportTest : public DataModuleTest {
  protected:
    // The spreadsheet engine is registered under the Excel program id for each test and removed in
    // the destructor, so a test that unregisters it early leaves nothing behind for the next test.
    ExportTest() { platform::spreadsheet::RegisterSpreadsheetEngine(); }
    ~ExportTest() override { platform::UnregisterProgId(platform::spreadsheet::kExcelProgId); }

    // A session whose result shows the columns above; every other column is hidden.
    std::unique_ptr<JobSession> Session() {
        auto session = std::make_unique<JobSession>("QV");
        TdmClassifications& dm = *session->dm;
        // The three calculated fields are owned by session->owner and attached to cdsMain before
        // Connect, so they belong to the result when it opens.
        auto* active = new platform::TBooleanField(session->owner.get());
        active->SetFieldName("ACTIVE");
        active->SetFieldKind(platform::fkCalculated);
        active->SetDataSet(dm.cdsMain);
        auto* sequence = new platform::TIntegerField(session->owner.get());
        sequence->SetFieldName("SEQ");
        sequence->SetFieldKind(platform::fkCalculated);
        sequence->SetDataSet(dm.cdsMain);
        auto* rate = new platform::TFloatField(session->owner.get());
        rate->SetFieldName("RATE");
        rate->SetFieldKind(platform::fkCalculated);
        rate->SetEditMask("###.##%;1; ");
        // The display text multiplies by 100, so 0.125 shows as "12.5%", the text that the
        // formatted export writes into the cell.
        rate->OnGetText = [](platform::TField* field, std::string& text, bool) {
            text = platform::FloatToStr(field->AsFloat() * 100) + "%";
        };
        rate->SetDataSet(dm.cdsMain);
        // ACTIVE is true only where MR001 is "9". SEQ is the length of the code, so "N0000" gives
        // 5, which the sheet holds as 5.0. RATE is always 0.125.
        dm.cdsMain->OnCalcFields = [](platform::TDataSet* dataSet) {
            const std::string code = dataSet->FieldByName("MR002")->AsString();
            dataSet->FieldByName("ACTIVE")->SetAsBoolean(dataSet->FieldByName("MR001")->AsString() == "9");
            dataSet->FieldByName("SEQ")->SetAsInteger(static_cast<int32_t>(code.size()));
            dataSet->FieldByName("RATE")->SetAsFloat(0.125);
        };
        EXPECT_TRUE(session->Connect());
        // Hiding every other field leaves the six columns that the Column enum numbers.
        for (int i = 0; i < dm.cdsMain->FieldCount(); ++i) {
            platform::TField* field = dm.cdsMain->Fields(i);
            const std::string name = field->FieldName();
            field->SetVisible(name == "MR002" || name == "MR003" || name == "ACTIVE" || name == "SEQ" ||
                              name == "RATE" || name == "UDF51");
        }
        // The columns in the order above.
        dm.F("MR003")->SetIndex(dm.F("MR002")->Index() + 1);
        dm.F("UDF51")->SetIndex(dm.cdsMain->FieldCount() - 1);
        return session;
    }

    // The sheet row that holds the code.
    static int RowOf(const testsupport::ReadSheet& sheet, const std::string& code) {
        // Sheet rows are 1-based with the labels in row 1. The function returns 0 when no row
        // holds the code.
        for (int row = 1; row <= sheet.LastRow(); ++row)
            if (sheet.Value(row, kCode) == code) return row;
        return 0;
    }

    std::string ExportFolder() const { return demo_.Folder() + "/client/c_data/QV/"; }

    ReadWorkbook Read(const std::string& path) {
        std::string error;
        auto book = testsupport::ReadWorkbookFile(path, &error);
        // A read failure is recorded with the reader's message, and an empty workbook is returned
        // so the later checks fail on it.
        EXPECT_TRUE(book) << error;
        return book.value_or(ReadWorkbook{});
    }

    // Fixes the clock at kMoment for the whole test, so every file is named with kStamp.
    const platform::ScopedClockOverride clock_{kMoment};
};

TEST_F(ExportTest, WithFormatsEveryRowOfAResultFetchedInPacketsGoesToAWorkbook) {
    AddRows("9", 53);
    Execute("UPDATE CMSMR SET UDF51 = -1234.5 WHERE MR002 = 'N0000'");
    Execute("UPDATE CMSMR SET UDF51 = 1234.5 WHERE MR002 = 'N0001'");
    const auto session = Session();
    TdmClassifications& dm = *session->dm;
    dm.QuantityDecimals().Add("2=UDF51");
    // Only 40 records are fetched before the export. The sheet's 96 rows are the label row plus 95
    // records, so the remaining packets are fetched too. The 95 progress steps match the records
    // one for one.
    ASSERT_EQ(dm.cdsMain->RecordCount(), 40) << "the first packet";
    // Two moves put the cursor on record 3, which the export is expected to restore.
    dm.cdsMain->Next();
    dm.cdsMain->Next();
    // The answer to the open question is No, so the spreadsheet program is disconnected
    // afterwards.
    session->host.answers = {platform::mrNo};

    EXPECT_TRUE(dm.ExportToExcel(dm.cdsMain, nullptr, true));

    const std::string path = ExportFolder() + "PTCI08_" + kStamp + ".xlsx";
    ASSERT_EQ(session->host.messages.size(), 1u);
    EXPECT_EQ(session->host.messages[0],
              platform::DesignText("转出文档: \r") + path + platform::DesignText("\r\r是否打开文档?"));
    EXPECT_EQ(dm.cdsMain->RecNo(), 3) << "back on the row the user was on";
    EXPECT_EQ(session->host.progressTexts,
              std::vector<std::string>{platform::DesignText("查询结果转 Excel 文件进度")});
    EXPECT_EQ(session->host.steps, 95);
    EXPECT_FALSE(dm.OLEExcel1->Connected()) << "No closes the program";

    const ReadWorkbook book = Read(path);
    ASSERT_EQ(book.sheets.size(), 1u);
    const auto& sheet = book.sheets[0];
    EXPECT_EQ(sheet.name, "PTCI08");
    EXPECT_EQ(sheet.LastRow(), 96);
    EXPECT_EQ(sheet.Value(1, kCode), dm.F("MR002")->DisplayLabel());
    EXPECT_EQ(sheet.Value(1, kActive), "ACTIVE");
    // The label row is written as text, with format "@", in every column.
    for (int column = kCode; column <= kAmount; ++column) EXPECT_EQ(sheet.At(1, column)->numberFormat, "@");
    const int first = RowOf(sheet, "N0000");
    ASSERT_GT(first, 1);
    EXPECT_EQ(RowOf(sheet, "N0052"), first + 52) << "the result's order";
    EXPECT_EQ(sheet.Value(first, kCode), "N0000");
    EXPECT_EQ(sheet.At(first, kCode)->numberFormat, "@");
    EXPECT_EQ(sheet.Value(first, kName), "row0");
    EXPECT_EQ(sheet.Value(first, kActive), "Y");
    EXPECT_EQ(sheet.Value(RowOf(sheet, dm.F("MR002")->AsString()), kActive), "N")
        << "the demo's rows are no kind 9";
    EXPECT_EQ(sheet.At(first, kSequence)->type, 'n');
    // SEQ is written as a number with an integer format. RATE is written as its display text, a
    // string.
    EXPECT_EQ(sheet.Value(first, kSequence), "5.0");
    EXPECT_EQ(sheet.At(first, kSequence)->numberFormat, "0_ ");
    EXPECT_EQ(sheet.At(first, kRate)->type, 's');
    EXPECT_EQ(sheet.Value(first, kRate), "12.5%");
    const auto* negative = sheet.At(first, kAmount);
    ASSERT_NE(negative, nullptr);
    EXPECT_EQ(negative->type, 'n');
    EXPECT_EQ(negative->value, "-1234.5");
    // Two registered decimals for UDF51 give this format. The negative amount is coloured red,
    // while the positive one in the next row has no colour.
    EXPECT_EQ(negative->numberFormat, "#,##0.00_ ");
    EXPECT_EQ(negative->color, "FF0000");
    EXPECT_EQ(sheet.Value(first + 1, kAmount), "1234.5");
    EXPECT_EQ(sheet.At(first + 1, kAmount)->color, "");
}

struct NumberTypeCase {
    TNumberType type;
    const char* format;
};

class ExportNumberTypeTest : public ExportTest, public ::testing::WithParamInterface<NumberTypeCase> {};

TEST_P(ExportNumberTypeTest, TheAmountTakesTheNumberFormatOfTheType) {
    AddRow("9", "N1", "one", 1);
    Execute("UPDATE CMSMR SET UDF51 = 1234.5 WHERE MR002 = 'N1'");
    const auto session = Session();
    TdmClassifications& dm = *session->dm;
    dm.QuantityDecimals().Add("2=UDF51");
    // NumberType alone chooses the amount's format; the value is 1234.5 for every type.
    dm.OLEExcel1->NumberType = GetParam().type;
    EXPECT_TRUE(dm.ExportToExcel(dm.cdsMain, nullptr, true));
    const ReadWorkbook book = Read(ExportFolder() + "PTCI08_" + kStamp + ".xlsx");
    const auto& sheet = book.sheets.at(0);
    const auto* amount = sheet.At(RowOf(sheet, "N1"), kAmount);
    ASSERT_NE(amount, nullptr);
    EXPECT_EQ(amount->numberFormat, GetParam().format);
    EXPECT_EQ(amount->value, "1234.5");
}

INSTANTIATE_TEST_SUITE_P(AllTypes, ExportNumberTypeTest,
                         ::testing::Values(NumberTypeCase{tp_Number1, "#,##0.00_);(#,##0.00)"},
                                           NumberTypeCase{tp_Number2, "#,##0.00_);(#,##0.00)"},
                                           NumberTypeCase{tp_Number3, "#,##0.00;#,##0.00"},
                                           NumberTypeCase{tp_Number4, "#,##0.00_ "},
                                           NumberTypeCase{tp_Number5, "#,##0.00_ ;-#,##0.00 "}));

TEST_F(ExportTest, AQuantityWithoutRegisteredDecimalsTakesSevenAndUntypedNumbersGoAsText) {
    AddRow("9", "N1", "one", 1);
    Execute("UPDATE CMSMR SET UDF51 = 2.5 WHERE MR002 = 'N1'");
    const auto session = Session();
    TdmClassifications& dm = *session->dm;
    // Without a QuantityDecimals entry the amount's format has seven decimals.
    EXPECT_TRUE(dm.ExportToExcel(dm.cdsMain, nullptr, true));
    const std::string path = ExportFolder() + "PTCI08_" + kStamp + ".xlsx";
    ReadWorkbook book = Read(path);
    const auto* amount = book.sheets.at(0).At(RowOf(book.sheets[0], "N1"), kAmount);
    ASSERT_NE(amount, nullptr);
    EXPECT_EQ(amount->numberFormat, "#,##0.0000000_ ");

    // Passing false writes the same path again, and this time the amount goes as the text "2.5".
    EXPECT_TRUE(dm.ExportToExcel(dm.cdsMain, nullptr, false));
    book = Read(path);
    amount = book.sheets.at(0).At(RowOf(book.sheets[0], "N1"), kAmount);
    ASSERT_NE(amount, nullptr);
    EXPECT_EQ(amount->type, 's');
    EXPECT_EQ(amount->value, "2.5");
}

TEST_F(ExportTest, ACellThatFailsShowsErrorInRedAndTheOthersStillGo) {
    const auto session = Session();
    TdmClassifications& dm = *session->dm;
    dm.F("MR003")->OnGetText = [](platform::TField* field, std::string& text, bool) {
        // Record 2 lies in sheet row 3, under the label row, and only its name cell fails.
        if (field->DataSet()->RecNo() == 2) throw platform::Exception("no text");
        text = field->AsString();
    };
    EXPECT_TRUE(dm.ExportToExcel(dm.cdsMain, nullptr, true));
    const ReadWorkbook book = Read(ExportFolder() + "PTCI08_" + kStamp + ".xlsx");
    const auto& sheet = book.sheets.at(0);
    // The failing cell holds "Error!" in red. The other cells of that row and the next row are
    // still written.
    EXPECT_EQ(sheet.Value(3, kName), "Error!");
    EXPECT_EQ(sheet.At(3, kName)->color, "FF0000");
    EXPECT_FALSE(sheet.Value(3, kCode).empty());
    EXPECT_FALSE(sheet.Value(4, kName).empty());
    EXPECT_NE(sheet.Value(4, kName), "Error!");
}

TEST_F(ExportTest, AnEmptyResultShowsNothingAndWritesNothing) {
    const auto session = Session();
    TdmClassifications& dm = *session->dm;
    // This covers both a closed dataset and a query with no rows. Both calls return true, yet no
    // message is shown and no folder is made.
    dm.cdsMain->Close();
    EXPECT_TRUE(dm.ExportToExcel(dm.cdsMain, nullptr, true));
    EXPECT_TRUE(dm.ExportToXlsFile(dm.cdsMain, nullptr, false));
    ASSERT_FALSE(RunQuery(dm.cdsMain, "1=2", ""));
    EXPECT_TRUE(dm.ExportToExcel(dm.cdsMain, nullptr, true));
    EXPECT_TRUE(dm.ExportToXlsFile(dm.cdsMain, nullptr, false));
    EXPECT_TRUE(session->host.messages.empty());
    EXPECT_FALSE(std::filesystem::exists(ExportFolder()));
}

TEST_F(ExportTest, AUserIdThatIsNoFolderNameExportsNothing) {
    AddRows("9", 3);
    const std::string client = demo_.Folder() + "/client/";
    // Each id contains path parts. The ids go straight into the system tables, with a PTCI08
    // permission, so that the session connects and reaches the exports.
    for (const std::string user : {"../../ESC", "../QV", "a/b", ".."}) {
        // Stored behind the administrator's tool, which refuses such ids.
        demo_.ExecuteSystem("INSERT INTO QVRMA (MA001, MA002, MA003, MA004) VALUES (?, '', 'ADMIN', 'N')",
                            {server::WideTextOf(user)});
        demo_.ExecuteSystem(
            "INSERT INTO USER_PERMISSIONS (USER_ID, PROGRAM_ID, POWER_DATA, EX_POWER) VALUES (?, 'PTCI08', "
            "'PTCI08,Y,N,YYYYYYYYYYYY,YYYYYYY,YYYYYYY', '')",
            {server::WideTextOf(user)});
        JobSession session(user);
        ASSERT_TRUE(session.Connect()) << user;
        TdmClassifications& dm = *session.dm;
        EXPECT_FALSE(dm.ExportToExcel(dm.cdsMain, nullptr, true)) << user;
        EXPECT_FALSE(dm.ExportToXlsFile(dm.cdsMain, nullptr, false)) << user;
        EXPECT_FALSE(dm.OLEExcel1->Connected());
        const std::string refused =
            platform::DesignText("用户代号 ") + user + platform::DesignText(" 不能作为文件夹名称, 无法转出!");
        // Both ways refuse with the same message, and no folder is made.
        EXPECT_EQ(session.host.messages, (std::vector<std::string>{refused, refused})) << user;
    }
    EXPECT_FALSE(std::filesystem::exists(client + "c_data")) << "nothing made, not even c_data";
    EXPECT_FALSE(std::filesystem::exists(demo_.Folder() + "/ESC"));
    EXPECT_FALSE(std::filesystem::exists(client + "QV"));
    std::string log;
    // The log is read from every file in client/Log and searched for the first id.
    for (const auto& entry : std::filesystem::directory_iterator(client + "Log"))
        log += testsupport::readFile(entry.path().string()).value_or("");
    EXPECT_NE(log.find("the user id \"../../ESC\" names no folder of c_data"), std::string::npos) << log;
}

TEST_F(ExportTest, AFolderThatCannotBeMadeIsToldAndNothingIsWritten) {
    // A plain file at client/c_data stands where the export folder's parent has to be created.
    testsupport::writeFile(demo_.Folder() + "/client/c_data", "a file where the folder should be");
    const auto session = Session();
    TdmClassifications& dm = *session->dm;
    EXPECT_FALSE(dm.ExportToExcel(dm.cdsMain, nullptr, true));
    EXPECT_FALSE(dm.OLEExcel1->Connected());
    EXPECT_FALSE(dm.ExportToXlsFile(dm.cdsMain, nullptr, false));
    // The two ways word the failure differently: the .xls way adds a colon and a space after the
    // path.
    EXPECT_EQ(session->host.messages,
              (std::vector<std::string>{platform::DesignText("创建目录") + ExportFolder() +
                                            platform::DesignText("失败!\r文件夹不存在。"),
                                        platform::DesignText("创建目录：") + ExportFolder() +
                                            platform::DesignText(" 失败!\r文件夹不存在。")}));
}

struct FaultCase {
    const char* label;
    // These are errno values for a fault at file creation and at writing; 0 means no fault at that
    // step.
    int atCreation;
    int atWrite;
    const char* reason;  ///< UTF-8
};

class ExportFaultTest : public ExportTest, public ::testing::WithParamInterface<FaultCase> {
  protected:
    // Faults are switched off after each case so that later tests write normally.
    ~ExportFaultTest() override { platform::SimulateFileFaults(0, 0); }
};

TEST_P(ExportFaultTest, BothWaysTellWhyTheFileCouldNotBeWrittenAlike) {
    const auto session = Session();
    TdmClassifications& dm = *session->dm;
    platform::SimulateFileFaults(GetParam().atCreation, GetParam().atWrite);
    EXPECT_FALSE(dm.ExportToExcel(dm.cdsMain, nullptr, true));
    EXPECT_FALSE(dm.ExportToXlsFile(dm.cdsMain, nullptr, false));
    const auto failed = [&](const char* extension) {
        return platform::DesignText("保存为----> ") + ExportFolder() + "PTCI08_" + kStamp + extension +
               platform::DesignText(std::string(" 失败!\r") + GetParam().reason);
    };
    EXPECT_EQ(session->host.messages, (std::vector<std::string>{failed(".xlsx"), failed(".xls")}));
    // After a fault the folder exists but holds no file.
    EXPECT_TRUE(std::filesystem::is_empty(ExportFolder())) << "nothing half written";
    EXPECT_FALSE(dm.OLEExcel1->Connected());
}

INSTANTIATE_TEST_SUITE_P(Faults, ExportFaultTest,
                         ::testing::Values(FaultCase{"DiskFull", 0, ENOSPC, "磁盘空间不足。"},
                                           FaultCase{"NoRight", EACCES, 0, "没有写入该文件夹的权限。"},
                                           FaultCase{"ReadOnly", EROFS, 0, "没有写入该文件夹的权限。"},
                                           FaultCase{"FolderGone", ENOENT, 0, "文件夹不存在。"}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(ExportTest, WithoutASpreadsheetProgramTheUserIsToldAndNothingIsWritten) {
    // Without the program id, ExportToExcel has no program to start. The user is told, and the
    // folder is not created.
    platform::UnregisterProgId(platform::spreadsheet::kExcelProgId);
    const auto session = Session();
    TdmClassifications& dm = *session->dm;
    EXPECT_FALSE(dm.ExportToExcel(dm.cdsMain, nullptr, true));
    EXPECT_EQ(session->host.messages, std::vector<std::string>{platform::DesignText("创建新的 EXCEL 文件")});
    EXPECT_FALSE(std::filesystem::exists(ExportFolder()));
}

TEST_F(ExportTest, YesOpensTheWorkbookInTheDesktopsProgram) {
    const auto session = Session();
    TdmClassifications& dm = *session->dm;
    // Answering Yes to the open question sends the desktop an "open" request for the workbook.
    session->host.answers = {platform::mrYes};
    EXPECT_TRUE(dm.ExportToExcel(dm.cdsMain, nullptr, true));
    EXPECT_EQ(ui().ShellRequests(),
              std::vector<std::string>{"open " + ExportFolder() + "PTCI08_" + kStamp + ".xlsx"});
}

TEST_F(ExportTest, BothWorkbooksTakeTheColumnsWidthsAndKeepTheLabelsInView) {
    AddRows("9", 3);
    const auto session = Session();
    TdmClassifications& dm = *session->dm;
    // Without a grid the fields' display widths count; a label wider than its field widens the column;
    // two characters more leave room for the filter button.
    dm.F("MR003")->SetDisplayWidth(30);
    dm.F("ACTIVE")->SetDisplayWidth(1);
    EXPECT_TRUE(dm.ExportToExcel(dm.cdsMain, nullptr, true));
    EXPECT_TRUE(dm.ExportToXlsFile(dm.cdsMain, nullptr, false));
    const std::string workbook = ExportFolder() + "PTCI08_" + kStamp + ".xlsx";
    const std::string file = ExportFolder() + "PTCI08_" + kStamp + ".xls";
    for (const std::string& path : {workbook, file}) {
        // When kCurrentRevision is false, the .xls path is not read as a workbook and its checks
        // are skipped.
        if (!kCurrentRevision && path == file) continue;
        const ReadWorkbook book = Read(path);
        const auto& sheet = book.sheets.at(0);
        // The file keeps a column's width with the cell's padding added (under a character).
        EXPECT_NEAR(sheet.widths.at(kName), 32, 1) << path;
        EXPECT_NEAR(sheet.widths.at(kActive), 8, 1) << path << ": the label \"ACTIVE\"";
        EXPECT_EQ(sheet.widths.size(), 6u) << path;
        EXPECT_EQ(sheet.frozenRows, 1) << path;
        EXPECT_EQ(sheet.frozenColumns, 0) << path;
    }
    // Filter buttons on the labels, for every row below them.
    const ReadWorkbook book = Read(workbook);
    // F is the sixth column, so the filter spans the label row down to the last data row.
    EXPECT_EQ(book.sheets.at(0).autoFilter, "A1:F" + std::to_string(book.sheets.at(0).LastRow()));
}

TEST_F(ExportTest, CharactersCarriedByLinkedPairsLeaveAsThemselvesBothWays) {
    // Written by another program: GB has none of them, so the client carries them by linked pairs.
    const std::u16string name = u"王堃 한국어 ß 😀";
    AddRow("9", "N1", "one", 1);
    Execute("UPDATE CMSMR SET MR003 = ? WHERE MR002 = 'N1'", {Variant(name)});
    const auto session = Session();
    TdmClassifications& dm = *session->dm;
    EXPECT_TRUE(dm.ExportToExcel(dm.cdsMain, nullptr, true));
    const std::string workbook = ExportFolder() + "PTCI08_" + kStamp + ".xlsx";
    EXPECT_TRUE(dm.ExportToXlsFile(dm.cdsMain, nullptr, false));
    const std::string file = ExportFolder() + "PTCI08_" + kStamp + ".xls";
    for (const std::string& path : {workbook, file}) {
        if (!kCurrentRevision && path == file) {
            // When kCurrentRevision is false, the .xls file is only searched for the name's UTF-8
            // bytes.
            EXPECT_THAT(testsupport::readFile(path).value_or(""), HasSubstr(platform::WideToUtf8(name)));
            continue;
        }
        const ReadWorkbook book = Read(path);
        const auto& sheet = book.sheets.at(0);
        EXPECT_EQ(sheet.Value(RowOf(sheet, "N1"), kName), platform::WideToUtf8(name)) << path;
    }
}

TEST_F(ExportTest, WithoutFormatsTheRowsGoToAFileOfItsOwn) {
    AddRows("9", 53);
    Execute("UPDATE CMSMR SET MR003 = ? WHERE MR002 = 'N0000'", {Variant(u"中文名称")});
    Execute("UPDATE CMSMR SET UDF51 = -7.25 WHERE MR002 = 'N0000'");
    const auto session = Session();
    TdmClassifications& dm = *session->dm;
    session->host.answers = {platform::mrYes};
    EXPECT_TRUE(dm.ExportToXlsFile(dm.cdsMain, nullptr, false));

    const std::string path = ExportFolder() + "PTCI08_" + kStamp + ".xls";
    // Listing the folder checks that the .xls file is the only file there.
    const std::vector<std::string> inFolder = [&] {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(ExportFolder()))
            names.push_back(entry.path().filename().string());
        return names;
    }();
    EXPECT_EQ(inFolder, std::vector<std::string>{std::string("PTCI08_") + kStamp + ".xls"})
        << "no temporary file left";
    EXPECT_EQ(ui().ShellRequests(), std::vector<std::string>{"open " + path});
    EXPECT_EQ(session->host.steps, 95);
    if (!kCurrentRevision) {
        // The earlier revision writes tab-separated text under the same name, in UTF-8 with its mark.
        const auto text = testsupport::readFile(path);
        ASSERT_TRUE(text);
        // In this branch the file starts with the UTF-8 byte order mark and holds each record as a
        // tab-separated line ending in CR LF.
        EXPECT_TRUE(text->starts_with("\xEF\xBB\xBF"));
        EXPECT_THAT(*text, HasSubstr("N0000\t中文名称\tY\t5\t12.5%\t-7.25\r\n"));
        EXPECT_THAT(session->host.messages.at(0),
                    HasSubstr(platform::DesignText("开启时若出现文本导入向导")));
        return;
    }
    EXPECT_EQ(session->host.messages.at(0),
              platform::DesignText("转出文档: \r") + path + platform::DesignText("\r\r是否打开文档?"));
    const ReadWorkbook book = Read(path);
    ASSERT_EQ(book.sheets.size(), 1u);
    const auto& sheet = book.sheets[0];
    EXPECT_EQ(sheet.name, "PTCI08");
    // Again 96 rows: the label row plus 95 records.
    EXPECT_EQ(sheet.LastRow(), 96);
    EXPECT_EQ(sheet.Value(1, kName), dm.F("MR003")->DisplayLabel());
    const int first = RowOf(sheet, "N0000");
    ASSERT_GT(first, 1);
    EXPECT_EQ(sheet.Value(first, kName), "中文名称");
    EXPECT_EQ(sheet.Value(first, kActive), "Y");
    EXPECT_EQ(sheet.At(first, kSequence)->type, 'n');
    EXPECT_EQ(sheet.Value(first, kSequence), "5.0");
    // Without formats RATE is written as its value 0.125, not as its "12.5%" display.
    EXPECT_EQ(sheet.Value(first, kRate), "0.125") << "numbers go as their values";
    EXPECT_EQ(sheet.At(first, kAmount)->type, 'n');
    EXPECT_EQ(sheet.Value(first, kAmount), "-7.25");
}

}  // namespace
}  // namespace framework::testing
