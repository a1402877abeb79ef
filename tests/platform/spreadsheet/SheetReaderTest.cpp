// The readers of imported workbooks and text tables, on files of other programs (the fixtures) and
// of this project's own writers, and on files that must be refused with a reason.
#include "platform/core/CodePage.h"
#include "platform/core/DesignText.h"
#include "platform/core/FileIo.h"
#include "platform/spreadsheet/BiffWorkbook.h"
#include "platform/spreadsheet/SheetReader.h"
#include "platform/spreadsheet/XlsxBook.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace platform::spreadsheet {
namespace {

using namespace platform::literals;

const std::string kFixtures = QVR_SPREADSHEET_FIXTURES;

/// A sheet as "row:column=value" lines, one for each cell that holds something: texts as they are,
/// numbers and dates with their kind ("n12.5", "d38053", "b1", "e#N/A").
std::map<std::string, std::string> Cells(WorkbookReader& reader, int sheet) {
    std::map<std::string, std::string> cells;
    reader.ReadSheet(sheet, [&](uint32_t number, ReadRow& row) {
        for (size_t c = 0; c < row.size(); ++c) {
            const ReadCell& cell = row[c];
            std::string shown;
            char buffer[64];
            switch (cell.kind) {
                case ReadCell::kEmpty: continue;
                case ReadCell::kText: shown = cell.text; break;
                case ReadCell::kError: shown = "e" + cell.text; break;
                case ReadCell::kNumber: std::snprintf(buffer, sizeof buffer, "n%g", cell.number); shown = buffer; break;
                case ReadCell::kDate: std::snprintf(buffer, sizeof buffer, "d%g", cell.number); shown = buffer; break;
                case ReadCell::kBoolean: shown = cell.number ? "b1" : "b0"; break;
            }
            cells[std::to_string(number) + ":" + std::to_string(c)] = shown;
        }
        return true;
    });
    return cells;
}

std::string Reason(const std::string& path, TextEncoding encoding = TextEncoding::kDetect) {
    try {
        OpenWorkbook(path, encoding);
    } catch (const EWorkbookRead& error) {
        return AnsiToUtf8(error.Message());
    }
    return "opened";
}

/// A compound file's header (512-byte sectors) and one sector that is its own next DIFAT sector.
std::string LoopingCompoundFile() {
    std::string file = std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(1016, '\0');
    file[30] = 9;  // sector shift
    file[32] = 6;  // mini sector shift
    for (size_t i = 76; i < 512; ++i) file[i] = '\xFF';  // no FAT sector in the header
    return file;   // the DIFAT starts at sector 0 (offset 68), whose last entry is 0 again
}

/// A zip of `parts` (name, bytes) at `path`: a workbook whose XML a test writes itself.
void WriteZip(const std::string& path, const std::vector<std::pair<std::string, std::string>>& parts) {
    int error = 0;
    zip_t* zip = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(zip, nullptr);
    for (const auto& [name, text] : parts) {
        zip_source_t* source = zip_source_buffer(zip, text.data(), text.size(), 0);
        ASSERT_GE(zip_file_add(zip, name.c_str(), source, ZIP_FL_OVERWRITE), 0);
    }
    ASSERT_EQ(zip_close(zip), 0);
}

/// A one-sheet .xlsx whose sheet data holds `rows` (the <row> elements), stored as a zip at `path`.
void WriteXlsx(const std::string& path, const std::string& rows) {
    WriteZip(path, {
        {"xl/workbook.xml",
         R"(<workbook xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
         R"(<sheets><sheet name="S" sheetId="1" r:id="rId1"/></sheets></workbook>)"},
        {"xl/_rels/workbook.xml.rels",
         R"(<Relationships><Relationship Id="rId1" Type="x/worksheet" Target="worksheets/sheet1.xml"/>)"
         R"(</Relationships>)"},
        {"xl/worksheets/sheet1.xml", "<worksheet><sheetData>" + rows + "</sheetData></worksheet>"},
    });
}

class SheetReaderTest : public ::testing::Test {
  protected:
    std::string Write(const std::string& name, std::string_view bytes) {
        const std::string path = dir_.file(name);
        testsupport::writeFile(path, bytes);
        return path;
    }
    testsupport::TempDir dir_;
};

TEST_F(SheetReaderTest, WorkbooksOfOtherProgramsGiveEveryKindOfCell) {
    // The same sheet as written by openpyxl and saved again by LibreOffice in both formats. Only
    // LibreOffice stores a formula's value.
    const struct {
        const char* file;
        const char* formula;
        const char* yes;
        const char* no;
    } cases[] = {
        {"openpyxl-kinds.xlsx", nullptr, "b1", "b0"},
        {"libreoffice-kinds.xlsx", "n25", "b1", "b0"},
        {"libreoffice-kinds.xls", "n25", "b1", "b0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const auto reader = OpenWorkbook(kFixtures + "/" + c.file);
        ASSERT_EQ(reader->SheetNames(), (std::vector<std::string>{"代码", "Other"}));
        auto cells = Cells(*reader, 0);
        EXPECT_EQ(cells["1:0"], "分类方式");
        EXPECT_EQ(cells["2:0"], "1:渠道");
        EXPECT_EQ(cells["2:1"], "A01");
        EXPECT_EQ(cells["3:1"], "0012");  // a text of digits stays a text
        EXPECT_EQ(cells["2:3"], "n12.5");
        EXPECT_EQ(cells["2:4"], "d38053");  // 2004-03-07
        EXPECT_EQ(cells["3:4"], "d45657");  // 2024-12-31, written with a time of day
        EXPECT_EQ(cells["4:4"], "d36162");  // a custom date format
        if (c.yes) {
            EXPECT_EQ(cells["2:5"], c.yes);
            EXPECT_EQ(cells["3:5"], c.no);
        }
        if (c.formula) {
            EXPECT_EQ(cells["4:3"], c.formula);
            EXPECT_EQ(cells["2:6"], "A01-北京");  // a formula's text
            EXPECT_EQ(cells["2:7"], "b1");        // a formula's Boolean
        }
        EXPECT_EQ(Cells(*reader, 1)["2:1"], "x");
    }
}

TEST_F(SheetReaderTest, WorkbooksOfOurOwnWritersReadBack) {
    {
        BiffWorkbook book;
        book.AddSheet(u"PTCI08");
        book.WriteText(0, 0, u"编号");
        book.WriteText(1, 0, u"A01");
        book.WriteNumber(1, 1, -12.25);
        book.AddSheet(u"PTCI08 (2)");
        book.WriteText(0, 0, u"编号");
        book.WriteText(1, 0, u"臺灣");
        AtomicFile file(dir_.file("own.xls"));
        ASSERT_TRUE(book.WriteTo(file) && file.Commit());
        const auto reader = OpenWorkbook(dir_.file("own.xls"));
        EXPECT_EQ(reader->SheetNames(), (std::vector<std::string>{"PTCI08", "PTCI08 (2)"}));
        auto first = Cells(*reader, 0);
        EXPECT_EQ(first["1:0"], "编号");
        EXPECT_EQ(first["2:0"], "A01");
        EXPECT_EQ(first["2:1"], "n-12.25");
        EXPECT_EQ(Cells(*reader, 1)["2:0"], "臺灣");
    }
    {
        XlsxBook book(1);
        book.SetSheetName(0, "PTCI08");
        XlsxBook::PutValue(book.CellAt(0, 0, 0), std::string("简称"));
        XlsxBook::PutValue(book.CellAt(0, 1, 2), 7.0);
        XlsxBook::PutValue(book.CellAt(0, 1, 3), true);
        book.Save(dir_.file("own.xlsx"));
        const auto reader = OpenWorkbook(dir_.file("own.xlsx"));
        auto cells = Cells(*reader, 0);
        EXPECT_EQ(cells["1:0"], "简称");
        EXPECT_EQ(cells["2:2"], "n7");
        EXPECT_EQ(cells["2:3"], "b1");
    }
}

TEST_F(SheetReaderTest, TextTablesInEachEncoding) {
    // Simplified texts come in GB, traditional ones in BIG5.
    auto table = [](std::u16string_view code, std::u16string_view name, std::u16string_view place) {
        return std::u16string(code) + u"," + std::u16string(name) + u"\r\nA01,\"" + std::u16string(place) +
               u", \"\"A\"\"\n2\"\r\n\r\n" + std::u16string(place) + u",\t\n";
    };
    const std::u16string simplified = table(u"编号", u"名称", u"北京");
    const std::u16string traditional = table(u"編號", u"名稱", u"臺灣");
    const struct {
        const char* name;
        std::string bytes;
        TextEncoding chosen;
        TextEncoding read;
        const char* heading;
        const char* place;
    } cases[] = {
        {"utf8.csv", WideToUtf8(simplified), TextEncoding::kDetect, TextEncoding::kUtf8, "编号", "北京"},
        {"bom.csv", "\xEF\xBB\xBF" + WideToUtf8(traditional), TextEncoding::kDetect, TextEncoding::kUtf8, "編號", "臺灣"},
        {"gb.csv", *WideToMultiByte(936, simplified), TextEncoding::kDetect, TextEncoding::kGb, "编号", "北京"},
        {"big5.csv", *WideToMultiByte(950, traditional), TextEncoding::kDetect, TextEncoding::kBig5, "編號", "臺灣"},
        {"chosen.csv", *WideToMultiByte(950, traditional), TextEncoding::kBig5, TextEncoding::kBig5, "編號", "臺灣"},
        // Read as chosen, even when that is not what the bytes are.
        {"wrong.csv", *WideToMultiByte(936, simplified), TextEncoding::kBig5, TextEncoding::kBig5, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto reader = OpenWorkbook(Write(c.name, c.bytes), c.chosen);
        EXPECT_EQ(reader->Encoding(), c.read);
        EXPECT_EQ(reader->SheetNames().size(), 1u);
        auto cells = Cells(*reader, 0);
        if (!c.heading) {
            EXPECT_NE(cells["1:0"], "编号");
            continue;
        }
        EXPECT_EQ(cells["1:0"], c.heading);
        EXPECT_EQ(cells["2:1"], std::string(c.place) + ", \"A\"\n2");
        EXPECT_EQ(cells.count("3:0"), 0u);  // the blank line holds no row
        EXPECT_EQ(cells["5:0"], c.place);    // row numbers count the quoted line break
        EXPECT_EQ(cells["5:1"], "\t");
    }
    // Tab-separated text of the earlier revision's export.
    for (const char* name : {"export.txt", "export.xls"}) {
        const auto tabs = OpenWorkbook(Write(name, "\xEF\xBB\xBFMR001\tMR002\r\n1\tA01\r\n"));
        EXPECT_EQ(Cells(*tabs, 0)["2:1"], "A01") << name;
    }
}

TEST_F(SheetReaderTest, GuessesTheChineseCodePageOfShortTexts) {
    for (const char16_t* text : {u"北京市朝阳区", u"渠道", u"供应商分类", u"问题处理方式"}) {
        EXPECT_EQ(GuessChineseCodePage(*WideToMultiByte(936, text)), 936u) << WideToUtf8(text);
        EXPECT_EQ(GuessChineseCodePage(*WideToMultiByte(950, text)), 950u) << WideToUtf8(text);
    }
}

TEST_F(SheetReaderTest, RefusesWhatIsNoWorkbookWithItsReason) {
    const std::string good = *ReadWholeFile(kFixtures + "/openpyxl-kinds.xlsx");
    const struct {
        const char* name;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"empty.xlsx", "", "文件是空的"},
        {"truncated.xlsx", good.substr(0, good.size() / 2), "Excel 工作簿已损坏"},
        {"text.xlsx", "not a workbook", "文件已损坏，不是 Excel 工作簿"},
        {"binary.xls", std::string("junk\0\x01", 6), "文件已损坏，不是 Excel 工作簿"},
        {"compound.xls", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(600, '\0'),
         "Excel 97-2003 工作簿已损坏"},
        // Sectors of 512 bytes whose chain of FAT sectors leads back to itself: read once, not forever.
        {"looping.xls", LoopingCompoundFile(), "Excel 97-2003 工作簿已损坏"},
        {"large.csv", std::string(kMaxWorkbookBytes + 1, 'a'), "文件大于 16 MiB"},
    };
    for (const auto& c : cases)
        EXPECT_NE(Reason(Write(c.name, c.bytes)).find(c.reason), std::string::npos) << c.name;
    EXPECT_NE(Reason(dir_.file("missing.xlsx")).find("无法读取文件"), std::string::npos);
}

// Row numbers count from 1 to 1,048,576 and rise; a sheet whose numbers do not is refused, since a
// guess would report rows under wrong numbers or run two into one.
TEST_F(SheetReaderTest, XlsxRowNumbersOutOfRangeOrOrderAreRefused) {
    const auto row = [](const std::string& r) {
        return "<row" + (r.empty() ? "" : " r=\"" + r + "\"") + R"(><c t="inlineStr"><is><t>x</t></is></c></row>)";
    };
    const struct {
        const char* name;
        std::string rows;
        const char* read;  // the row numbers read, or nullptr when refused
    } cases[] = {
        {"numbered", row("1") + row("5"), "1 5"},
        {"unnumbered", row("") + row("") + row("4") + row(""), "1 2 4 5"},
        {"last-row", row("1048576"), "1048576"},
        {"zero", row("0"), nullptr},
        {"beyond-the-sheet", row("1048577"), nullptr},
        {"wraps-to-one", row("4294967297"), nullptr},
        {"absurd", row("99999999999999999999999"), nullptr},
        {"not-a-number", row("1a"), nullptr},
        {"negative", row("-1"), nullptr},
        {"backwards", row("3") + row("2"), nullptr},
        {"repeated", row("2") + row("2"), nullptr},
        {"unnumbered-past-the-end", row("1048576") + row(""), nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir_.file(std::string(c.name) + ".xlsx");
        WriteXlsx(path, c.rows);
        const auto reader = OpenWorkbook(path);
        std::string read;
        try {
            reader->ReadSheet(0, [&](uint32_t number, ReadRow&) {
                read += (read.empty() ? "" : " ") + std::to_string(number);
                return true;
            });
        } catch (const EWorkbookRead& error) {
            EXPECT_EQ(c.read, nullptr) << "after rows " << read;
            EXPECT_NE(AnsiToUtf8(error.Message()).find("行号"), std::string::npos) << AnsiToUtf8(error.Message());
            continue;
        }
        ASSERT_NE(c.read, nullptr) << "read " << read;
        EXPECT_EQ(read, c.read);
    }
}

// The sheet's XML as other writers may put it (prefixes, entities, CDATA), and XML that is not
// well-formed or not UTF-8 refused as a damaged workbook naming the part.
TEST_F(SheetReaderTest, ReadsTheSheetsXmlAndRefusesItWhenNotWellFormed) {
    auto workbook = [this](const char* name, const std::string& sheetData) {
        const std::string path = dir_.file(name);
        WriteZip(path, {
            {"xl/workbook.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><workbook xmlns:r=\"urn:r\"><sheets>"
                                "<sheet name=\"代码\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
            {"xl/_rels/workbook.xml.rels", "<Relationships><Relationship Id=\"rId1\" Target=\"worksheets/sheet1.xml\" "
                                           "Type=\"urn:worksheet\"/></Relationships>"},
            {"xl/worksheets/sheet1.xml", "<x:worksheet xmlns:x=\"urn:x\"><x:sheetData>" + sheetData +
                                             "</x:sheetData></x:worksheet>"},
        });
        return path;
    };
    const std::string good =
        "<x:row r=\"1\"><x:c r=\"A1\" t=\"inlineStr\"><x:is><x:t>A&amp;B &#x5206;</x:t></x:is></x:c>"
        "<x:c r=\"B1\" t=\"str\"><x:v><![CDATA[<1>]]></x:v></x:c><x:c r=\"C1\"><x:v>12.5</x:v></x:c></x:row>";
    {
        const auto reader = OpenWorkbook(workbook("good.xlsx", good));
        ASSERT_EQ(reader->SheetNames(), (std::vector<std::string>{"代码"}));
        auto cells = Cells(*reader, 0);
        EXPECT_EQ(cells["1:0"], "A&B 分");
        EXPECT_EQ(cells["1:1"], "<1>");
        EXPECT_EQ(cells["1:2"], "n12.5");
    }
    const struct {
        const char* name;
        std::string sheetData;
    } damaged[] = {
        {"unclosed.xlsx", "<x:row r=\"1\"><x:c r=\"A1\"><x:v>1</x:v></x:c>"},
        {"mismatched.xlsx", "<x:row r=\"1\"><x:c r=\"A1\"><x:v>1</x:c></x:v></x:row>"},
        {"latin1.xlsx", "<x:row r=\"1\"><x:c r=\"A1\" t=\"inlineStr\"><x:is><x:t>caf\xE9</x:t></x:is></x:c></x:row>"},
        {"entity.xlsx", "<x:row r=\"1\"><x:c r=\"A1\" t=\"inlineStr\"><x:is><x:t>&nbsp;</x:t></x:is></x:c></x:row>"},
    };
    for (const auto& c : damaged) {
        SCOPED_TRACE(c.name);
        const auto reader = OpenWorkbook(workbook(c.name, c.sheetData));
        try {
            Cells(*reader, 0);
            ADD_FAILURE() << "read";
        } catch (const EWorkbookRead& error) {
            const std::string reason = AnsiToUtf8(error.Message());
            EXPECT_NE(reason.find("Excel 工作簿已损坏"), std::string::npos) << reason;
            EXPECT_NE(reason.find("xl/worksheets/sheet1.xml"), std::string::npos) << reason;
        }
    }
}

// FreeXL believes the counts of a workbook's strings and reads past its buffers when they lie: such a
// file is refused before it gets there.
TEST_F(SheetReaderTest, RefusesWorkbookStringsLongerThanTheirRecords) {
    const std::string good = *ReadWholeFile(kFixtures + "/libreoffice-kinds.xls");
    // The shared-string table: total and unique counts, then the strings (count, flags, characters).
    const size_t sst = good.find(std::string("\xFC\x00\x94\x00\x0E\x00\x00\x00\x0E\x00\x00\x00", 12));
    ASSERT_NE(sst, std::string::npos);
    auto patched = [&](size_t at, std::string_view bytes) {
        std::string file = good;
        file.replace(sst + at, bytes.size(), bytes);
        return file;
    };
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"string-past-record.xls", patched(12, std::string("\xFF\x0F", 2))},
        {"more-strings-than-table.xls", patched(8, std::string("\x00\x01\x00\x00", 4))},
        {"inserted-byte.xls", std::string(good).insert(sst + 6, 1, '\x8A')},
        {"long-entry-name.xls", [&] {
             // The root entry (the directory's first, in the sector the header names) claims a name
             // of 11,798 bytes of its 64.
             std::string file = good;
             const size_t root = 512 + 512 * static_cast<unsigned char>(file[0x30]);
             file.replace(root + 64, 2, std::string("\x16\x2E", 2));
             return file;
         }()},
    };
    for (const auto& c : cases)
        EXPECT_NE(Reason(Write(c.name, c.bytes)).find("Excel 97-2003 工作簿已损坏"), std::string::npos) << c.name;
    EXPECT_EQ(Reason(Write("good.xls", good)), "opened");
}

// FreeXL allocates the mini stream at the size the root entry declares before it reads a sector: a
// size the root's chain in the file cannot hold is refused first.
TEST_F(SheetReaderTest, RefusesAMiniStreamLargerThanItsSectors) {
    const std::string good = *ReadWholeFile(kFixtures + "/libreoffice-kinds.xls");
    // The root entry (the directory's first, in the sector the header names) declares 0xDC0 bytes in
    // a chain of 7 sectors of 512; the workbook stream lives in it.
    const size_t rootSize = 512 + 512 * static_cast<unsigned char>(good[0x30]) + 120;
    ASSERT_EQ(good.substr(rootSize, 4), std::string("\xC0\x0D\x00\x00", 4));
    const struct {
        const char* name;
        std::string size;
        bool opens;
    } cases[] = {
        {"declared.xls", std::string("\xC0\x0D\x00\x00", 4), true},
        {"whole-chain.xls", std::string("\x00\x0E\x00\x00", 4), true},
        {"one-byte-more.xls", std::string("\x01\x0E\x00\x00", 4), false},
        {"four-gigabytes.xls", std::string("\xC0\xFF\xFF\xFF", 4), false},
    };
    for (const auto& c : cases) {
        std::string file = good;
        file.replace(rootSize, 4, c.size);
        const std::string reason = Reason(Write(c.name, file));
        if (c.opens)
            EXPECT_EQ(reason, "opened") << c.name;
        else
            EXPECT_NE(reason.find("迷你流的长度超出文件"), std::string::npos) << c.name << ": " << reason;
    }
}

// A workbook refused after FreeXL opened it is closed again (the sanitizer build sees a leak).
TEST_F(SheetReaderTest, RefusesAPasswordProtectedWorkbook) {
    std::string file = *ReadWholeFile(kFixtures + "/libreoffice-kinds.xls");
    // The globals' INTERFACEHDR record, right after the BOF, becomes a FILEPASS.
    const size_t record = file.find(std::string("\xE1\x00\x02\x00\xB0\x04", 6));
    ASSERT_NE(record, std::string::npos);
    file[record] = '\x2F';
    EXPECT_NE(Reason(Write("protected.xls", file)).find("工作簿有密码保护"), std::string::npos);
}

TEST_F(SheetReaderTest, LimitedToAFolderOnlyItsOwnFilesOpen) {
    // The web host's sessions: a name typed in the browser must not read the server's other files.
    std::filesystem::create_directory(dir_.file("uploads"));
    Write("uploads/codes.csv", "编号,简称\nA01,x\n");
    Write("secret.csv", "a,b\n");
    std::filesystem::create_symlink(dir_.file("secret.csv"), dir_.file("uploads/link.csv"));
    LimitWorkbooksTo(dir_.file("uploads"));
    const struct {
        std::string path;
        bool opens;
    } cases[] = {
        {dir_.file("uploads/codes.csv"), true},
        {dir_.file("secret.csv"), false},
        {dir_.file("uploads/../secret.csv"), false},
        {dir_.file("uploads/link.csv"), false},
        {dir_.file("uploads"), false},
        {"/etc/passwd", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const std::string reason = Reason(c.path);
        if (c.opens)
            EXPECT_EQ(reason, "opened");
        else
            EXPECT_NE(reason.find("只能导入上传的文件"), std::string::npos) << reason;
    }
    LimitWorkbooksTo("");
    EXPECT_EQ(Reason(dir_.file("secret.csv")), "opened");
}

}  // namespace
}  // namespace platform::spreadsheet
