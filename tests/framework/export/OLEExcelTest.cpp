// The spreadsheet writer: the automation calls it makes, checked against a recording stand-in for the
// spreadsheet program, and the workbook it makes through the project's engine, read back by openpyxl.
#include "framework/export/OLEExcel.h"

#include "platform/automation/Dispatch.h"
#include "platform/automation/ProgIdFactory.h"
#include "platform/core/CodePage.h"
#include "platform/core/DesignText.h"
#include "platform/core/Exceptions.h"
#include "platform/spreadsheet/SpreadsheetEngine.h"
#include "platform/vcl/Font.h"
#include "tests/platform/vcl/Headless.h"
#include "tests/support/TestEnv.h"
#include "tests/support/WorkbookReader.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace framework::testing {
namespace {

using platform::Variant;

// Any member is there: reads give a further recorder, and every call is written down as
// "path.Member(arguments)" or "path.Member := value".
class Recorder : public platform::Dispatch {
  public:
    // Every recorder shares one log through the shared_ptr, so the children created on reads write
    // into the same list the tests inspect.
    Recorder(std::shared_ptr<std::vector<std::string>> log, std::string path)
        : log_(std::move(log)), path_(std::move(path)) {}

    std::string ClassName() const override { return "Recorder"; }
    // Logs the call under this recorder's path and returns a new recorder named after the member
    // alone. Chained calls are therefore logged with only the last member, as in
    // "WorkBooks.Add()".
    Variant Invoke(std::string_view name, std::span<Variant> args) override {
        log_->push_back(path_ + "." + std::string(name) + "(" + Arguments(args) + ")");
        return Variant(std::make_shared<Recorder>(log_, std::string(name)));
    }
    Variant GetProperty(std::string_view name, std::span<Variant> index) override {
        // A read logs nothing. The returned recorder's path is the member plus any index, such as
        // "Cells(2, 1)", so later writes through it appear as "Cells(2, 1).NumberFormatLocal :=
        // ...".
        return Variant(std::make_shared<Recorder>(
            log_, std::string(name) + (index.empty() ? "" : "(" + Arguments(index) + ")")));
    }
    void PutProperty(std::string_view name, const Variant& value, std::span<Variant> index) override {
        log_->push_back(path_ + "." + std::string(name) +
                        (index.empty() ? "" : "(" + Arguments(index) + ")") + " := " + Text(value));
    }

  private:
    static std::string Text(const Variant& value) {
        // Wide strings are quoted after conversion to UTF-8, while other variants use ToStr
        // unquoted. That is why number formats such as "@" or "0_ " appear without quotes in the
        // expected logs.
        return value.Type() == platform::varOleStr ? "\"" + platform::WideToUtf8(value.AsWideString()) + "\""
                                                   : value.ToStr();
    }
    static std::string Arguments(std::span<Variant> args) {
        std::string text;
        for (const Variant& arg : args) text += (text.empty() ? "" : ", ") + Text(arg);
        return text;
    }

    std::shared_ptr<std::vector<std::string>> log_;
    std::string path_;
};

class OLEExcelCallsTest : public HeadlessTest {
  protected:
    // The prog id is registered before connecting so that Connect gets a recorder. The log is
    // cleared after NewWorkbook, so each test sees only its own calls.
    OLEExcelCallsTest() {
        platform::RegisterProgId("Excel.Application",
                                 [log = log_] { return std::make_shared<Recorder>(log, "Application"); });
        excel_ = std::make_unique<TOLEExcel>(nullptr);
        excel_->Connect(true);
        excel_->NewWorkbook();
        log_->clear();
    }
    // The writer is released first, then the registration is removed so that later tests do not
    // get a recorder.
    ~OLEExcelCallsTest() override {
        excel_.reset();
        platform::UnregisterProgId("Excel.Application");
    }

    std::shared_ptr<std::vector<std::string>> log_ = std::make_shared<std::vector<std::string>>();
    std::unique_ptr<TOLEExcel> excel_;
};

struct NumberFormatCase {
    TNumberType type;
    uint16_t decimals;
    const char* thousands;
    const char* format;
};

class NumberFormatTest : public ::testing::TestWithParam<NumberFormatCase> {};

// The format text is checked on a writer that was never connected, so it must come only from
// NumberType, Decimals and ThousandSign.
TEST_P(NumberFormatTest, FollowsTypeDecimalsAndThousandSign) {
    TOLEExcel excel(nullptr);
    excel.NumberType = GetParam().type;
    excel.Decimals = GetParam().decimals;
    excel.ThousandSign = GetParam().thousands;
    EXPECT_EQ(excel.NumberFormatText(), GetParam().format);
}

// The rows trace the rule. Decimals 2 gives ".00", 3 gives ".000" and 0 drops the point. An empty
// ThousandSign turns "#,##0" into "0". The type picks the negative section, for example tp_Number5
// adds ";-#,##0.00 ".
INSTANTIATE_TEST_SUITE_P(Table, NumberFormatTest,
                         ::testing::Values(NumberFormatCase{tp_Number1, 2, ",", "#,##0.00_);(#,##0.00)"},
                                           NumberFormatCase{tp_Number2, 2, ",", "#,##0.00_);(#,##0.00)"},
                                           NumberFormatCase{tp_Number3, 3, ",", "#,##0.000;#,##0.000"},
                                           NumberFormatCase{tp_Number4, 2, ",", "#,##0.00_ "},
                                           NumberFormatCase{tp_Number5, 2, ",", "#,##0.00_ ;-#,##0.00 "},
                                           NumberFormatCase{tp_Number4, 0, ",", "#,##0_ "},
                                           NumberFormatCase{tp_Number4, 0, "", "0_ "}));

// SetVisible before Connect logs nothing. After connecting, SheetsInNewWorkbook is set to 1 before
// WorkBooks.Add, so each new workbook has one sheet.
TEST_F(OLEExcelCallsTest, StartsAOneSheetWorkbook) {
    TOLEExcel excel(nullptr);
    excel.SetVisible(true);
    EXPECT_FALSE(excel.Visible()) << "ignored while not connected";
    excel.Connect(true);
    excel.NewWorkbook();
    excel.SetSheetName("PTCI08");
    EXPECT_TRUE(excel.Connected());
    EXPECT_EQ(*log_, (std::vector<std::string>{"Application.SheetsInNewWorkbook := 1", "WorkBooks.Add()",
                                               "ActiveSheet.Name := \"PTCI08\""}));
}

TEST_F(OLEExcelCallsTest, WritesEachCellWithItsFormatFontAndValue) {
    platform::TFont boldUnderlined;
    boldUnderlined.SetName("Arial");
    boldUnderlined.SetSize(9);
    boldUnderlined.SetStyle({platform::fsBold, platform::fsUnderline});
    platform::TFont plain;
    plain.SetName("Arial");
    plain.SetSize(10);
    excel_->Decimals = 2;
    // Each write is expected to select Cells(1, 1) first and set NumberFormatLocal before the
    // value: "@" for text, "0_ " for the integer and the Decimals-based format for numbers.
    excel_->WriteText(1, 2, nullptr, true, platform::DesignText("代号"));
    excel_->WriteInteger(2, 1, true, 7);
    // -0.01 is further than 1e-8 from zero, so Font.color := 255 is logged. The bold, underlined
    // font gives FontStyle Bold and Underline 2.
    excel_->WriteNumber(2, 2, &boldUnderlined, true, -0.01);
    excel_->WriteNumber(2, 3, &plain, false, -0.000000001);
    EXPECT_EQ(*log_,
              (std::vector<std::string>{
                  "Cells(1, 1).Select()", "Cells(1, 2).NumberFormatLocal := @",
                  "ActiveSheet.Cells(1, 2) := \"代号\"", "Cells(1, 1).Select()",
                  "Cells(2, 1).NumberFormatLocal := 0_ ", "ActiveSheet.Cells(2, 1) := 7",
                  "Cells(1, 1).Select()", "Cells(2, 2).NumberFormatLocal := #,##0.00_ ", "Font.color := 255",
                  "Font.Name := \"Arial\"", "Font.FontStyle := Bold", "Font.Underline := 2",
                  "Font.Strikethrough := False", "Font.Size := 9", "ActiveSheet.Cells(2, 2) := -0.01",
                  // within 1e-8 of zero: not red; a plain font sets no style and no underline
                  "Font.Name := \"Arial\"", "Font.Underline := -4142", "Font.Strikethrough := False",
                  "Font.Size := 10", "ActiveSheet.Cells(2, 3) := -1E-9"}));
}

// The format and the font name an export gives cell after cell follow every change of their settings.
TEST_F(OLEExcelCallsTest, FormatsAndFontNamesFollowTheirSettingsFromCellToCell) {
    platform::TFont font;
    font.SetName("Arial");
    const auto formatAndName = [&](int32_t column) {
        log_->clear();
        excel_->WriteNumber(2, column, &font, true, 1);
        // Entry 0 of each write is the Select, so entries 1 and 2 are the number format and the
        // font name.
        return (*log_)[1] + " | " + (*log_)[2];
    };
    excel_->Decimals = 2;
    EXPECT_EQ(formatAndName(1), "Cells(2, 1).NumberFormatLocal := #,##0.00_  | Font.Name := \"Arial\"");
    excel_->Decimals = 0;
    EXPECT_EQ(formatAndName(2), "Cells(2, 2).NumberFormatLocal := #,##0_  | Font.Name := \"Arial\"");
    // Both settings change between writes, which checks that nothing is carried over from the
    // previous cell.
    excel_->ThousandSign = "";
    font.SetName("Courier");
    EXPECT_EQ(formatAndName(3), "Cells(2, 3).NumberFormatLocal := 0_  | Font.Name := \"Courier\"");
    excel_->NumberType = tp_Number3;
    // tp_Number3 with 0 decimals and no separator gives "0;0", both sections plain.
    EXPECT_EQ(formatAndName(4), "Cells(2, 4).NumberFormatLocal := 0;0 | Font.Name := \"Courier\"");
}

TEST_F(OLEExcelCallsTest, ClosingQuitsOnlyWhenAskedTo) {
    // With AutoCloseExcel false, disconnecting logs nothing and drops the sheet; with it true,
    // reconnecting and disconnecting log only Quit.
    excel_->AutoCloseExcel = false;
    excel_->Connect(false);
    EXPECT_TRUE(log_->empty());
    EXPECT_FALSE(excel_->Connected());
    EXPECT_FALSE(excel_->Sheet().IsDispatch());
    excel_->AutoCloseExcel = true;
    excel_->Connect(true);
    excel_->Connect(false);
    EXPECT_EQ(*log_, std::vector<std::string>{"Application.Quit()"});
}

TEST_F(OLEExcelCallsTest, TextsGoOutInTheCodePageTheScreenShows) {
    // Code page 950 makes the writer convert the byte text before sending it, and the recorder
    // logs the result as UTF-8.
    excel_->UICodePage = "950";
    // 中文 in BIG5
    excel_->WriteText(1, 1, nullptr, false, "\xA4\xA4\xA4\xE5");
    EXPECT_EQ(log_->back(), "ActiveSheet.Cells(1, 1) := \"中文\"");
}

TEST(OLEExcelEngineTest, WithoutASpreadsheetProgramConnectRaises) {
    // With no factory registered for the prog id, Connect throws EOleSysError and the writer stays
    // unconnected.
    platform::UnregisterProgId("Excel.Application");
    TOLEExcel excel(nullptr);
    EXPECT_THROW(excel.Connect(true), platform::EOleSysError);
    EXPECT_FALSE(excel.Connected());
}

TEST(OLEExcelEngineTest, TheEnginesWorkbookReadsAsWritten) {
    // Registers the spreadsheet engine for the prog id, so the same writer calls produce a real
    // file that can be read back.
    platform::spreadsheet::RegisterSpreadsheetEngine();
    testsupport::TempDir dir;
    {
        // The writer is disconnected and destroyed inside this scope, before the registration is
        // removed and the file is read.
        TOLEExcel excel(nullptr);
        platform::TFont font;
        font.SetName("Arial");
        excel.Connect(true);
        excel.SetVisible(false);
        excel.NewWorkbook();
        excel.SetSheetName("PTCI08");
        excel.WriteText(1, 1, nullptr, true, "MR003");
        excel.Decimals = 2;
        excel.WriteNumber(2, 1, &font, true, -1234.5);
        excel.WriteError(2, 2);
        excel.SaveWorkbook(dir.file("out.xlsx"));
        excel.Connect(false);
    }
    platform::UnregisterProgId("Excel.Application");
    std::string error;
    const auto book = testsupport::ReadWorkbookFile(dir.file("out.xlsx"), &error);
    ASSERT_TRUE(book) << error;
    const auto& sheet = book->sheets.at(0);
    EXPECT_EQ(sheet.name, "PTCI08");
    EXPECT_EQ(sheet.Value(1, 1), "MR003");
    EXPECT_EQ(sheet.At(2, 1)->numberFormat, "#,##0.00_ ");
    // -1234.5 is negative, so its font colour reads back as FF0000; the error cell is written as
    // "Error!" in the same colour.
    EXPECT_EQ(sheet.At(2, 1)->color, "FF0000");
    EXPECT_EQ(sheet.Value(2, 2), "Error!");
    EXPECT_EQ(sheet.At(2, 2)->color, "FF0000");
}

}  // namespace
}  // namespace framework::testing
