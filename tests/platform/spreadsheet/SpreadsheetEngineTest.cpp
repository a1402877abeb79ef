// The spreadsheet engine behind "Excel.Application", driven late-bound as a program drives Excel,
// its workbooks read back by openpyxl.
#include "platform/automation/Dispatch.h"
#include "platform/automation/ProgIdFactory.h"
#include "platform/core/Exceptions.h"
#include "platform/spreadsheet/SpreadsheetEngine.h"
#include "tests/platform/vcl/Headless.h"
#include "tests/support/TestEnv.h"
#include "tests/support/WorkbookReader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>

namespace platform::spreadsheet {
namespace {

using testsupport::ReadWorkbookFile;

// Each test gets a freshly registered engine, an Excel.Application whose new workbooks hold one
// sheet, one added workbook and that workbook's active sheet, held as late-bound Variants; the
// destructor undoes the registration.
class SpreadsheetEngineTest : public HeadlessTest {
  protected:
    SpreadsheetEngineTest() {
        RegisterSpreadsheetEngine();
        excel_ = CreateOleObject("Excel.Application");
        // Set before Add, so the workbook Add creates holds the single sheet that the first test
        // checks with a sheet count of 1.
        OleSet(excel_, "SheetsInNewWorkbook", 1);
        book_ = OleCall(OleGet(excel_, "WorkBooks"), "Add");
        sheet_ = OleGet(book_, "ActiveSheet");
    }
    ~SpreadsheetEngineTest() override { UnregisterProgId(kExcelProgId); }

    // Goes through the indexed Cells property with 1-based row and column; the refusal test shows
    // that row 0 throws EOleError.
    Variant Cell(int row, int column) { return OleGet(sheet_, "Cells", {row, column}); }

    // Saves into the test's temporary folder and reads the file back. A failed read is reported as
    // a non-fatal failure carrying the reader's error, and an empty workbook comes back so that
    // the caller's own checks report the gap.
    testsupport::ReadWorkbook SaveAndRead(const std::string& name = "book.xlsx") {
        const std::string path = dir_.file(name);
        OleCall(book_, "SaveAs", {Variant(path)});
        std::string error;
        auto read = ReadWorkbookFile(path, &error);
        EXPECT_TRUE(read) << error;
        return read.value_or(testsupport::ReadWorkbook{});
    }

    // Declared first, so it is built before the Variants and destroyed after them.
    testsupport::TempDir dir_;
    Variant excel_;
    Variant book_;
    Variant sheet_;
};

TEST_F(SpreadsheetEngineTest, WritesValuesFormatsAndFontsAsTheyAreSet) {
    // The sheet is named before any cell is written; once rows are written, a rename throws.
    OleSet(sheet_, "Name", Variant(u"分类"));
    // A header cell: text format first, then the value.
    OleSet(Cell(1, 1), "NumberFormatLocal", "@");
    OleSet(sheet_, "Cells", Variant(u"代号"), {1, 1});
    // A number in the accounting-like format with a font: red, bold, underlined, struck, 12 points.
    const Variant number = Cell(2, 2);
    OleSet(number, "NumberFormatLocal", "#,##0.00_ ");
    const Variant font = OleGet(number, "Font");
    // The engine takes the colour as Excel's integer, with red in the low byte: 255 reads back as
    // FF0000.
    OleSet(font, "color", 255);
    OleSet(font, "Name", "Arial");
    OleSet(font, "Size", 12);
    OleSet(font, "FontStyle", "Bold");
    // Underline style 2 reads back as "single".
    OleSet(font, "Underline", 2);
    OleSet(font, "Strikethrough", true);
    // The value comes after the number format and font of the same cell, while row 2 is still
    // open.
    OleSet(sheet_, "Cells", -1234.5, {2, 2});
    // A failed cell marked afterwards: the value first, the colour after it.
    OleSet(sheet_, "Cells", "Error!", {2, 1});
    // ColorIndex 3 reaches the same red as Color 255, set after the value because row 2 is still
    // the row being written.
    OleSet(OleGet(Cell(2, 1), "Font"), "ColorIndex", 3);

    const auto book = SaveAndRead();
    ASSERT_EQ(book.sheets.size(), 1u);
    const auto& sheet = book.sheets[0];
    EXPECT_EQ(sheet.name, "分类");
    ASSERT_NE(sheet.At(1, 1), nullptr);
    EXPECT_EQ(sheet.At(1, 1)->type, 's');
    EXPECT_EQ(sheet.At(1, 1)->value, "代号");
    EXPECT_EQ(sheet.At(1, 1)->numberFormat, "@");
    const auto* amount = sheet.At(2, 2);
    ASSERT_NE(amount, nullptr);
    EXPECT_EQ(amount->type, 'n');
    EXPECT_EQ(amount->value, "-1234.5");
    EXPECT_EQ(amount->numberFormat, "#,##0.00_ ");
    EXPECT_EQ(amount->fontName, "Arial");
    // The reader gives sizes as decimal text, so 12 reads back as "12.0".
    EXPECT_EQ(amount->size, "12.0");
    EXPECT_TRUE(amount->bold);
    EXPECT_FALSE(amount->italic);
    EXPECT_EQ(amount->underline, "single");
    EXPECT_TRUE(amount->strikethrough);
    EXPECT_EQ(amount->color, "FF0000");
    EXPECT_EQ(sheet.Value(2, 1), "Error!");
    EXPECT_EQ(sheet.At(2, 1)->color, "FF0000");
}

// Only the text format of column 1 keeps "0012" a string. "12a" fails as a number and stays a
// string, "-3e2" becomes -300, and true is stored as a boolean.
TEST_F(SpreadsheetEngineTest, TextReadsAsANumberUnlessTheCellIsText) {
    OleSet(Cell(1, 1), "NumberFormatLocal", "@");
    OleSet(sheet_, "Cells", "0012", {1, 1});
    OleSet(sheet_, "Cells", "12.5", {1, 2});
    OleSet(sheet_, "Cells", "12a", {1, 3});
    OleSet(sheet_, "Cells", "-3e2", {1, 4});
    OleSet(sheet_, "Cells", true, {1, 5});
    const auto book = SaveAndRead();
    const auto& sheet = book.sheets.at(0);
    EXPECT_EQ(sheet.At(1, 1)->type, 's');
    EXPECT_EQ(sheet.Value(1, 1), "0012");
    EXPECT_EQ(sheet.At(1, 2)->type, 'n');
    EXPECT_EQ(sheet.Value(1, 2), "12.5");
    EXPECT_EQ(sheet.At(1, 3)->type, 's');
    EXPECT_EQ(sheet.Value(1, 4), "-300.0");
    EXPECT_EQ(sheet.At(1, 5)->type, 'b');
}

// Rows must be written in rising order. Writing row 2 finishes row 1, while the cells and formats
// of an open row may come in any order.
TEST_F(SpreadsheetEngineTest, RowsGoInOrderCellsOfARowInAnyOrder) {
    OleSet(sheet_, "Cells", "b", {1, 2});
    OleSet(sheet_, "Cells", "a", {1, 1});
    OleSet(Cell(1, 2), "NumberFormatLocal", "@");  // after the value, in the same row
    // A value can be read back from a row that is still open.
    EXPECT_EQ(OleGet(Cell(1, 1), "Value").AsString(), "a");
    OleSet(sheet_, "Cells", 2, {2, 1});
    // Row 2 has been started, so row 1 takes no more cells.
    EXPECT_THROW(OleSet(sheet_, "Cells", "late", {1, 3}), EOleError);
    EXPECT_THROW(OleSet(sheet_, "Name", "Other"), EOleError) << "the name is fixed once rows are written";
    // Selecting a cell of a finished row writes nothing, so it is no error.
    EXPECT_NO_THROW(OleCall(Cell(1, 1), "Select"));
    const auto book = SaveAndRead();
    const auto& sheet = book.sheets.at(0);
    EXPECT_EQ(sheet.Value(1, 1), "a");
    EXPECT_EQ(sheet.Value(1, 2), "b");
    EXPECT_EQ(sheet.At(1, 2)->numberFormat, "@");
    // The integer 2 is stored as a number, which the reader gives as "2.0".
    EXPECT_EQ(sheet.Value(2, 1), "2.0");
}

// The engine hands out again the Range and Font objects nobody else holds (an export asks for one per
// cell): one a caller still holds must keep standing for its own cell.
TEST_F(SpreadsheetEngineTest, RangesAndFontsKeepTheirCellWhileHeld) {
    const Variant first = Cell(1, 1);
    const Variant firstFont = OleGet(first, "Font");
    const Variant second = Cell(1, 2);
    const Variant secondFont = OleGet(second, "Font");
    // Formats and fonts are set in crossed order, so each held object must still act on its own
    // cell.
    OleSet(second, "NumberFormatLocal", "0.00");
    OleSet(first, "NumberFormatLocal", "@");
    OleSet(secondFont, "Name", "Courier New");
    OleSet(firstFont, "Name", "Arial");
    // Ranges and fonts let go at once, as an export uses them.
    for (int column = 3; column <= 5; ++column) {
        OleSet(Cell(1, column), "NumberFormatLocal", "0.0");
        OleSet(OleGet(Cell(1, column), "Font"), "Size", 10 + column);
        OleSet(sheet_, "Cells", column, {1, column});
    }
    // A fresh Range for column 2 sees the format set earlier through the held second.
    EXPECT_EQ(OleGet(Cell(1, 2), "NumberFormatLocal").AsString(), "0.00");
    EXPECT_EQ(OleGet(firstFont, "Name").AsString(), "Arial");
    // The values of columns 1 and 2 come after those of columns 3 to 5, which is allowed within
    // one row.
    OleSet(sheet_, "Cells", "a", {1, 1});
    OleSet(sheet_, "Cells", 2, {1, 2});

    const auto book = SaveAndRead();
    const auto& sheet = book.sheets.at(0);
    EXPECT_EQ(sheet.At(1, 1)->numberFormat, "@");
    EXPECT_EQ(sheet.At(1, 1)->fontName, "Arial");
    EXPECT_EQ(sheet.At(1, 2)->numberFormat, "0.00");
    EXPECT_EQ(sheet.At(1, 2)->fontName, "Courier New");
    for (int column = 3; column <= 5; ++column) {
        ASSERT_NE(sheet.At(1, column), nullptr) << column;
        EXPECT_EQ(sheet.At(1, column)->numberFormat, "0.0") << column;
        // Column 3 is set to size 13, read back as "13.0", and likewise for columns 4 and 5.
        EXPECT_EQ(sheet.At(1, column)->size, std::to_string(10 + column) + ".0") << column;
    }
}

TEST_F(SpreadsheetEngineTest, RefusesWhatAnAutomationServerRefuses) {
    EXPECT_THROW(OleGet(excel_, "DisplayAlerts"), EOleError);
    EXPECT_THROW(OleCall(book_, "PrintOut"), EOleError);
    EXPECT_THROW(OleSet(OleGet(Cell(1, 1), "Font"), "Shadow", true), EOleError);
    EXPECT_THROW(OleGet(sheet_, "Cells", {0, 1}), EOleError);
    EXPECT_THROW(OleSet(sheet_, "Name", "a/b"), EOleError);
    // A value no cell holds leaves the cell as it was.
    EXPECT_THROW(OleSet(sheet_, "Cells", std::numeric_limits<double>::quiet_NaN(), {1, 1}), EOleError);
    // 32768 characters is one over the limit; 32767 is accepted below.
    EXPECT_THROW(OleSet(sheet_, "Cells", std::string(32768, 'x'), {1, 1}), EOleError);
    // Each of these characters takes three bytes in UTF-8, yet only the count of 32768 is refused.
    EXPECT_THROW(OleSet(sheet_, "Cells", std::u16string(32768, u'中'), {1, 1}), EOleError);
    // None of the three refused writes touched the cell.
    EXPECT_TRUE(OleGet(Cell(1, 1), "Value").IsEmpty());
    // The limit counts characters, not the bytes they take.
    OleSet(sheet_, "Cells", std::u16string(32767, u'中'), {1, 1});
    EXPECT_EQ(OleGet(Cell(1, 1), "Value").AsWideString().size(), 32767u);
}

TEST_F(SpreadsheetEngineTest, SaveReplacesTheTargetWholeOrNotAtAll) {
    OleSet(sheet_, "Cells", "kept", {1, 1});
    // A folder that does not exist makes the save throw, and the cells stay writable for the save
    // that follows.
    EXPECT_THROW(OleCall(book_, "SaveAs", {Variant(dir_.file("missing/book.xlsx"))}), EOleError);
    // A file already at the target must be replaced: the read back shows the new content, not
    // "old".
    testsupport::writeFile(dir_.file("book.xlsx"), "old");
    const auto book = SaveAndRead();
    EXPECT_EQ(book.sheets.at(0).Value(1, 1), "kept");
    // Saved again under another name; nothing else is left in the folder.
    OleCall(book_, "SaveAs", {Variant(dir_.file("copy.xlsx"))});
    // Only the two targets may remain, with no temporary files left beside them.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"book.xlsx", "copy.xlsx"}));
    // After a save, even a new row is refused.
    EXPECT_THROW(OleSet(sheet_, "Cells", "late", {5, 1}), EOleError) << "cells are fixed once saved";
}

TEST_F(SpreadsheetEngineTest, VisibleOpensTheSavedWorkbookInTheDesktopsProgram) {
    // With nothing saved, Visible asks nothing of the shell.
    OleSet(excel_, "Visible", true);
    EXPECT_TRUE(ui().ShellRequests().empty()) << "nothing saved yet";
    SaveAndRead();
    // After a save, Visible asks the shell to open the last saved file.
    OleSet(excel_, "Visible", true);
    EXPECT_EQ(ui().ShellRequests(), std::vector<std::string>{"open " + dir_.file("book.xlsx")});
    EXPECT_TRUE(OleGet(excel_, "Visible").AsBoolean());
}

TEST_F(SpreadsheetEngineTest, LeavesNothingInTheTemporaryFolder) {
    testsupport::TempDir temporary;
    // TMPDIR points at an empty folder, so any temporary file the engine leaves shows up there.
    const testsupport::ScopedEnv tmpdir("TMPDIR", temporary.path());
    {
        Variant excel = CreateOleObject("Excel.Application");
        // This is spelt "Workbooks", where the fixture uses "WorkBooks"; both spellings reach the
        // collection.
        Variant book = OleCall(OleGet(excel, "Workbooks"), "Add");
        for (int row = 1; row <= 3; ++row) OleSet(OleGet(book, "ActiveSheet"), "Cells", row, {row, 1});
        OleCall(book, "SaveAs", {Variant(dir_.file("other.xlsx"))});
        // A second workbook is left unsaved with a cell written, so that Quit must also clear away
        // what it holds.
        Variant unsaved = OleCall(OleGet(excel, "Workbooks"), "Add");
        OleSet(OleGet(unsaved, "ActiveSheet"), "Cells", "gone", {1, 1});
        OleCall(excel, "Quit");
    }
    // Checked after the block ends, once every Variant of this engine has been released.
    EXPECT_TRUE(std::filesystem::is_empty(temporary.path()));
}

}  // namespace
}  // namespace platform::spreadsheet
