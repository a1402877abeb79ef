// The BIFF8 writer, its files read back by xlrd.
#include "platform/core/Exceptions.h"
#include "platform/core/FileIo.h"
#include "platform/spreadsheet/BiffWorkbook.h"
#include "tests/support/TestEnv.h"
#include "tests/support/WorkbookReader.h"

#include <gtest/gtest.h>

#include <string>

namespace platform::spreadsheet {
namespace {

class BiffWorkbookTest : public ::testing::Test {
  protected:
    // The file goes through an AtomicFile, which must be committed before the path holds the
    // workbook. On failure the EXPECTs record why, and an empty workbook is returned, so the
    // caller's size checks fail instead of crashing.
    testsupport::ReadWorkbook WriteAndRead(BiffWorkbook& book) {
        const std::string path = dir_.file("book.xls");
        AtomicFile file(path);
        EXPECT_TRUE(file.Valid());
        EXPECT_TRUE(book.WriteTo(file));
        EXPECT_TRUE(file.Commit());
        std::string error;
        auto read = testsupport::ReadWorkbookFile(path, &error);
        EXPECT_TRUE(read) << error;
        return read.value_or(testsupport::ReadWorkbook{});
    }

    testsupport::TempDir dir_;
};

TEST_F(BiffWorkbookTest, TextAndNumberCellsInSheets) {
    BiffWorkbook book;
    book.AddSheet(u"PTCI08");
    book.WriteText(0, 0, u"代号");
    book.WriteText(0, 1, u"Name");
    book.WriteText(1, 0, u"A01");
    book.WriteNumber(1, 1, -1234.5);
    book.WriteText(2, 0, u"A01");  // the same text again
    book.WriteText(2, 1, u"");
    book.AddSheet(u"PTCI08 (2)");
    book.WriteNumber(0, 255, 7);

    // The reader counts rows and columns from 1 and the writer from 0, so the reader's (1,1) is
    // the cell written at (0,0).
    const auto read = WriteAndRead(book);
    ASSERT_EQ(read.sheets.size(), 2u);
    const auto& first = read.sheets[0];
    EXPECT_EQ(first.name, "PTCI08");
    EXPECT_EQ(first.Value(1, 1), "代号");
    EXPECT_EQ(first.Value(1, 2), "Name");
    EXPECT_EQ(first.Value(2, 1), "A01");
    EXPECT_EQ(first.At(2, 2)->type, 'n');
    EXPECT_EQ(first.Value(2, 2), "-1234.5");
    EXPECT_EQ(first.Value(3, 1), "A01");
    EXPECT_EQ(read.sheets[1].name, "PTCI08 (2)");
    // Column 255 is the last the writer accepts here; the reader sees it as 256, and a whole
    // number comes back as "7.0".
    EXPECT_EQ(read.sheets[1].Value(1, 256), "7.0");
}

TEST_F(BiffWorkbookTest, TextsLongerThanARecordContinue) {
    // Narrow and wide texts of every length around the record size, and one far beyond it.
    BiffWorkbook book;
    std::vector<std::u16string> texts;
    for (int i = 0; i < 400; ++i) {
        // Lengths cycle through 1..97 via i*7%97+1, wide '汉' for odd i and 'a' for even i. For
        // example, i=3 gives 22 copies of '汉'. The digit, letter, '#' and index appended after
        // make every text distinct.
        std::u16string text(static_cast<size_t>(i * 7 % 97 + 1), static_cast<char16_t>(i % 2 ? u'汉' : u'a'));
        text += static_cast<char16_t>(u'0' + i % 10);
        const std::string number = std::to_string(i);
        texts.push_back(text + std::u16string(1, static_cast<char16_t>(u'A' + i % 26)) + u"#" +
                        std::u16string(number.begin(), number.end()));
    }
    // 20,000 narrow and 9,000 wide characters each span several records.
    texts.push_back(std::u16string(20000, u'x'));
    texts.push_back(std::u16string(9000, u'字'));
    for (size_t i = 0; i < texts.size(); ++i) book.WriteText(static_cast<uint32_t>(i), 0, texts[i]);

    const auto read = WriteAndRead(book);
    ASSERT_EQ(read.sheets.size(), 1u);
    EXPECT_EQ(read.sheets[0].name, "Sheet1");
    for (size_t i = 0; i < texts.size(); ++i) {
        std::u16string_view text = texts[i];
        std::string utf8;
        // The expected value is built by hand: ASCII stays one byte, and every other character
        // here is at or above U+0800, so it takes three bytes. For example, '汉' U+6C49 becomes E6
        // B1 89.
        for (char16_t c : text) {
            if (c < 0x80) {
                utf8 += static_cast<char>(c);
            } else {
                utf8 += static_cast<char>(0xE0 | (c >> 12));
                utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
                utf8 += static_cast<char>(0x80 | (c & 0x3F));
            }
        }
        ASSERT_EQ(read.sheets[0].Value(static_cast<int>(i) + 1, 1), utf8) << i;
    }
}

TEST_F(BiffWorkbookTest, AStreamBeyondTheHeadersFatEntries) {
    // 400 texts of 12,000 wide characters: a stream of more than 9 MB, beyond the 109 FAT sectors the
    // compound file's header lists itself. The last row of the sheet is written too.
    BiffWorkbook book;
    // Each row repeats a different character, U+4E00 plus the row: 12,000 two-byte characters make
    // 24,000 bytes per text, and 400 of them make 9.6 MB.
    for (uint32_t row = 0; row < 400; ++row)
        book.WriteText(row, 0, std::u16string(12000, static_cast<char16_t>(u'一' + row)));
    // kRowsPerSheet-1 is the last zero-based row, which the reader reports as row 65536.
    book.WriteNumber(BiffWorkbook::kRowsPerSheet - 1, 1, 42);
    const auto read = WriteAndRead(book);
    ASSERT_EQ(read.sheets.size(), 1u);
    EXPECT_EQ(read.sheets[0].LastRow(), 65536);
    EXPECT_EQ(read.sheets[0].Value(65536, 2), "42.0");
    const std::string last = read.sheets[0].Value(400, 1);
    // 12,000 characters of three UTF-8 bytes each make 36,000 bytes.
    EXPECT_EQ(last.size(), 36000u);
    EXPECT_EQ(last.substr(0, 3), "\xE4\xBE\x8F") << "U+4F8F, the 400th character after U+4E00";
}

TEST_F(BiffWorkbookTest, RefusesCellsOutsideASheet) {
    BiffWorkbook book;
    // kRowsPerSheet and kColumnsPerSheet are each one past the last valid index, so both writes
    // must throw.
    EXPECT_THROW(book.WriteText(BiffWorkbook::kRowsPerSheet, 0, u"x"), EInvalidOperation);
    EXPECT_THROW(book.WriteNumber(0, BiffWorkbook::kColumnsPerSheet, 1), EInvalidOperation);
}

}  // namespace
}  // namespace platform::spreadsheet
