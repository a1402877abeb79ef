/*
 * Tests the qvtool lang-table and convert verbs, run through Qv inside a TestInstallation so the
 * client folder and its Language file belong to the test. Gb and Big5 turn UTF-8 literals into
 * code page 936 and 950 bytes for the expected values. The fixture unloads the framework's code
 * tables before and after each test, so a table loaded by one test cannot answer another's
 * conversions. The tests check the generated table's line counts and sample lines, that convert
 * follows the installation's own table, and that failures leave no output file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "framework/language/CodeTables.h"
#include "platform/core/CodePage.h"
#include "tests/support/TestInstallation.h"
#include "tests/tools/QvRun.h"
#include "tools/QvTool.h"

using testsupport::Qv;
using testsupport::QvResult;
using testsupport::readFile;
using testsupport::TestInstallation;

namespace {

std::string Gb(const char* utf8) {
    // 936 and 950 are the Windows code pages for simplified Chinese GB and traditional Chinese
    // Big5.
    return platform::WideToMultiByte(936, platform::Utf8ToWide(utf8)).value();
}

std::string Big5(const char* utf8) {
    return platform::WideToMultiByte(950, platform::Utf8ToWide(utf8)).value();
}

size_t CountLinesStartingWith(const std::string& text, const std::string& prefix) {
    std::istringstream lines(text);
    size_t count = 0;
    // A bool adds 0 or 1, so the sum counts matching lines; neither the "BIG5" nor the "GB" prefix
    // starts the other, so no line is counted for both.
    for (std::string line; std::getline(lines, line);) count += line.starts_with(prefix);
    return count;
}

// Each test starts without tables and leaves none behind.
class LanguageVerbsTest : public testing::Test {
  protected:
    LanguageVerbsTest() { framework::UnloadCodeTables(); }
    ~LanguageVerbsTest() override { framework::UnloadCodeTables(); }

    TestInstallation install_;
};

TEST_F(LanguageVerbsTest, BadArgumentsExitWithUsage) {
    // In turn: no --out, --out without a value, an unknown short option, an empty path, an extra
    // word, convert with one file, an unrecognized direction, and an empty input path.
    for (const auto& args : std::vector<std::vector<std::string>>{{"lang-table"},
                                                                  {"lang-table", "--out"},
                                                                  {"lang-table", "-o", "x"},
                                                                  {"lang-table", "--out", ""},
                                                                  {"lang-table", "--out", "x", "y"},
                                                                  {"convert", "gb2big5", "in"},
                                                                  {"convert", "gb2utf8", "in", "out"},
                                                                  {"convert", "big52gb", "", "out"}}) {
        const QvResult r = Qv(args);
        EXPECT_EQ(r.status, tools::kBadArguments) << testing::PrintToString(args);
        EXPECT_NE(r.err.find("usage:"), std::string::npos);
    }
}

TEST_F(LanguageVerbsTest, GeneratedTableIsCompleteAndDrivesTheConverter) {
    const std::string table = install_.clientPath() + "Language";
    const QvResult r = Qv({"lang-table", "--out", table});
    ASSERT_EQ(r.status, tools::kOk) << r.err;
    const std::string text = readFile(table).value_or("");
    // Every table code must have its own line, so the counts equal the table sizes; the sample
    // lines below show the KEY=$HEX form with CRLF ends, and $0000 for entries without a
    // counterpart.
    EXPECT_EQ(CountLinesStartingWith(text, "BIG5"), static_cast<size_t>(framework::kBig5TableSize));
    EXPECT_EQ(CountLinesStartingWith(text, "GB"), static_cast<size_t>(framework::kGBTableSize));
    for (const char* line : {"BIG5_A4A4=$D6D0\r\n", "GB_D6D0=$A4A4\r\n", "GB_B7A2=$B56F\r\n",
                             "GB_CEAA=$ACB0\r\n", "BIG5_A3E1=$0000\r\n", "GB_unused=$0000\r\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line;

    // Converting right after generation shows the converter loads the file just written; 为 becomes
    // 為, and the ASCII text passes through unchanged.
    EXPECT_EQ(framework::GBToBig5Text(Gb("为中文 OK")), Big5("為中文 OK"));
    EXPECT_EQ(framework::Big5ToGBText(Big5("為中文 OK")), Gb("为中文 OK"));
}

// The output goes where the path leads: through a link into its target, into a device as it is.
TEST_F(LanguageVerbsTest, OutputIsWrittenThroughLinksAndIntoDevicesWithoutReplacingThem) {
    const std::string link = install_.clientPath() + "Language";
    // The link target is relative, so it resolves to Language.real beside the link; the verb must
    // write through the link and leave it a link.
    std::filesystem::create_symlink("Language.real", link);
    ASSERT_EQ(Qv({"lang-table", "--out", link}).status, tools::kOk);
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_GT(std::filesystem::file_size(install_.clientPath() + "Language.real"), 0u);

    // A character device must be written into as it is, not replaced by a regular file.
    ASSERT_EQ(Qv({"lang-table", "--out", "/dev/null"}).status, tools::kOk);
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
}

TEST_F(LanguageVerbsTest, ConvertUsesTheInstallationsTable) {
    // 中 maps to BIG5 一 in this table, so the table and not the code pages answered
    std::string lines;
    // Only the last of the 5030 GB entries maps to anything; the expected output has the two-byte
    // input character taking that entry's A4 40, ASCII and CRLF passing through, and the lone 0x80
    // byte coming out as A3 E1.
    for (size_t i = 0; i <= 5029; ++i)
        lines += "GB_" + std::to_string(i) + (i == 5029 ? "=$A440\r\n" : "=$0000\r\n");
    install_.writeFile("client/Language", lines);
    install_.writeFile("in.txt", "a\xD6\xD0\x80\r\n");
    const std::string out = install_.dir().file("out.txt");
    const QvResult r = Qv({"convert", "gb2big5", install_.dir().file("in.txt"), out});
    ASSERT_EQ(r.status, tools::kOk) << r.err;
    EXPECT_EQ(readFile(out), "a\xA4\x40\xA3\xE1\r\n");
}

TEST_F(LanguageVerbsTest, ConvertWithoutTableFailsAndWritesNothing) {
    install_.writeFile("in.txt", Gb("为中文"));
    const std::string out = install_.dir().file("out.txt");
    const QvResult r = Qv({"convert", "gb2big5", install_.dir().file("in.txt"), out});
    EXPECT_EQ(r.status, tools::kFailed);
    // The error names the missing Language file and the command that generates it, and no output
    // file is left behind.
    EXPECT_NE(r.err.find("qvtool: Can't find file Language !!\n"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("qvtool lang-table --out FILE"), std::string::npos) << r.err;
    EXPECT_FALSE(readFile(out));
}

TEST_F(LanguageVerbsTest, ConvertFailuresExitWithOne) {
    install_.writeFile("in.txt", "x");
    const std::string in = install_.dir().file("in.txt");
    // A missing input file and an output in a folder that does not exist both fail with kFailed.
    EXPECT_EQ(Qv({"convert", "gb2big5", install_.dir().file("missing.txt"), install_.dir().file("o")}).status,
              tools::kFailed);
    EXPECT_EQ(Qv({"convert", "gb2big5", in, install_.dir().file("no/such/folder/out")}).status,
              tools::kFailed);
    // A table value that is not hexadecimal fails the conversion; the error quotes the bad value,
    // and no output is written.
    install_.writeFile("client/Language", "GB_0=$zzzz\r\n");
    const QvResult bad = Qv({"convert", "gb2big5", in, install_.dir().file("out.txt")});
    EXPECT_EQ(bad.status, tools::kFailed);
    EXPECT_NE(bad.err.find("zzzz"), std::string::npos) << bad.err;
    EXPECT_FALSE(readFile(install_.dir().file("out.txt")));
}

}  // namespace
