/*
 * Tests IniFile against a sample with mixed line ends, duplicate sections and keys, quotes and
 * malformed lines. Lookups ignore case and the first section and key win; values are trimmed and
 * lose one pair of matching quotes; integers also take hex forms; a missing file reads as empty.
 * Writes rewrite the file with CR LF line ends, replace a value in place, add a new key after its
 * section's last key or a new section at the end, and create the file but not its folder. When the
 * file cannot be read or replaced, a write throws EIniFileException.
 */
#include "platform/core/IniFile.h"

#include "platform/core/FileIo.h"

#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace platform {
namespace {

using testsupport::readFile;
using testsupport::TempDir;
using testsupport::writeFile;
using Strings = std::vector<std::string>;

// Mixed line ends on purpose: LF and CR LF are both read.
const char* const kSample =
    "; leading comment\r\n"
    "orphan=outside any section\r\n"
    "[General]\r\n"
    "Name = Alpha  \r\n"
    "Quoted=\"  spaced  \"\n"
    "Single='x'\r\n"
    "Half=\"open\r\n"
    "Hex=0x1F\r\n"
    "Dollar=$10\r\n"
    "Bad=12abc\r\n"
    "Neg=-5\r\n"
    "Flag=1\r\n"
    "Zero=0\r\n"
    "Words=yes\r\n"
    "name=duplicate key\r\n"
    "malformed line\r\n"
    "=no name\r\n"
    "\r\n"
    "; about the next section\r\n"
    "[ Spaced Section ]\r\n"
    "k = v\r\n"
    "[general]\r\n"
    "Name=duplicate section\r\n"
    "[Empty]\r\n";

// Members are built in declaration order: the folder, then the file name inside it, then the
// IniFile. The constructor body writes the sample after all three exist, and the later tests that
// rewrite the file show IniFile reading it again on each call.
class IniFileTest : public testing::Test {
  protected:
    IniFileTest() { writeFile(fileName_, kSample); }

    TempDir dir_;
    std::string fileName_ = dir_.file("sample.ini");
    IniFile ini_{fileName_};
};

TEST_F(IniFileTest, ReadString) {
    // orphan comes before any section and malformed line has no equals sign, so neither is a key;
    // the spaced section header is trimmed and matched without regard to case.
    const std::tuple<std::string, std::string, std::string> cases[] = {
        {"General", "Name", "Alpha"},        {"GENERAL", "name", "Alpha"},  // the first section and key win
        {"General", "Quoted", "  spaced  "}, {"General", "Single", "x"},
        {"General", "Half", "\"open"},       {"General", "Missing", "default"},
        {"Nope", "Name", "default"},         {"spaced section", "K", "v"},
        {"General", "orphan", "default"},    {"General", "malformed line", "default"},
        {"Empty", "x", "default"},
    };
    for (const auto& [section, key, expected] : cases)
        EXPECT_EQ(ini_.ReadString(section, key, "default"), expected) << section << "/" << key;
}

TEST_F(IniFileTest, ReadIntegerAndBool) {
    // 0x1F gives 31 and $10 gives 16; 12abc and yes are not integers, so the default 99 comes
    // back.
    const std::tuple<std::string, int32_t> integers[] = {
        {"Hex", 31}, {"Dollar", 16}, {"Neg", -5}, {"Bad", 99}, {"Words", 99}, {"Missing", 99},
    };
    for (const auto& [key, expected] : integers)
        EXPECT_EQ(ini_.ReadInteger("General", key, 99), expected) << key;

    EXPECT_TRUE(ini_.ReadBool("General", "Flag", false));
    EXPECT_FALSE(ini_.ReadBool("General", "Zero", true));
    // yes is not read as a boolean: the default comes back either way, while 1 and 0 decide the
    // value.
    EXPECT_TRUE(ini_.ReadBool("General", "Words", true));
    EXPECT_FALSE(ini_.ReadBool("General", "Words", false));
}

TEST_F(IniFileTest, SectionListings) {
    // Keys keep their file spelling and order from the first General copy only; the later name
    // line, the Name line in the second copy and the line with no name are left out.
    EXPECT_EQ(ini_.ReadSection("general"), (Strings{"Name", "Quoted", "Single", "Half", "Hex", "Dollar",
                                                    "Bad", "Neg", "Flag", "Zero", "Words"}));
    EXPECT_EQ(ini_.ReadSectionValues("Spaced Section"), Strings{"k=v"});
    EXPECT_EQ(ini_.ReadSectionValues("General").front(), "Name=Alpha");
    // Section names keep their first spelling, trimmed, and the lower-case general copy is left
    // out.
    EXPECT_EQ(ini_.ReadSections(), (Strings{"General", "Spaced Section", "Empty"}));
    EXPECT_TRUE(ini_.ReadSection("Empty").empty());
    EXPECT_TRUE(ini_.ReadSection("Nope").empty());
}

TEST_F(IniFileTest, Existence) {
    EXPECT_TRUE(ini_.SectionExists("EMPTY"));
    EXPECT_FALSE(ini_.SectionExists("Nope"));
    EXPECT_TRUE(ini_.ValueExists("General", "hex"));
    EXPECT_FALSE(ini_.ValueExists("General", "nothing"));
}

TEST_F(IniFileTest, MissingFileReadsAsEmpty) {
    const IniFile missing(dir_.file("missing.ini"));
    EXPECT_EQ(missing.ReadString("A", "B", "d"), "d");
    EXPECT_EQ(missing.ReadInteger("A", "B", 7), 7);
    EXPECT_TRUE(missing.ReadSections().empty());
    EXPECT_FALSE(missing.SectionExists("A"));
}

// A file too large to read is neither read nor replaced by the one line a write changes.
TEST_F(IniFileTest, AFileTooLargeReadsAsEmptyAndIsNotOverwritten) {
    // The long comment line pushes the file past kMaxReadFileBytes, so even the x=1 above it is
    // never read.
    const std::string large = "[A]\r\nx=1\r\n; " + std::string(kMaxReadFileBytes, 'z') + "\r\n";
    writeFile(fileName_, large);
    EXPECT_EQ(ini_.ReadString("A", "x", "default"), "default");
    EXPECT_THROW(ini_.WriteString("A", "y", "2"), EIniFileException);
    // The size is unchanged, so the refused write left the file as it was.
    EXPECT_EQ(std::filesystem::file_size(fileName_), large.size());
}

TEST_F(IniFileTest, ReplacingAValueKeepsEveryOtherLine) {
    writeFile(fileName_, "; c\n[A]\nx=1\ny = 2\n\n[B]\ny=3\n");
    ini_.WriteString("a", "Y", "20");
    // Only the matched line changes, rewritten as Y=20 with the caller's key spelling and no
    // spaces; every line end becomes CR LF.
    EXPECT_EQ(readFile(fileName_), "; c\r\n[A]\r\nx=1\r\nY=20\r\n\r\n[B]\r\ny=3\r\n");
}

TEST_F(IniFileTest, NewKeyGoesAfterTheLastKeyOfItsSection) {
    writeFile(fileName_, "[A]\r\nx=1\r\n\r\n; about B\r\n[B]\r\ny=3\r\n");
    ini_.WriteInteger("A", "z", -4);
    ini_.WriteString("C", "w", "new");
    // z goes after x=1, ahead of the blank line and comment that lead into B, while the new
    // section C is added at the end.
    EXPECT_EQ(readFile(fileName_), "[A]\r\nx=1\r\nz=-4\r\n\r\n; about B\r\n[B]\r\ny=3\r\n[C]\r\nw=new\r\n");
    // The written integer reads back as -4 under a key spelled in the other case.
    EXPECT_EQ(ini_.ReadInteger("A", "Z", 0), -4);
}

TEST_F(IniFileTest, FirstWriteCreatesTheFile) {
    IniFile created(dir_.file("new.ini"));
    created.WriteString("S", "k", "v");
    // A new file holds just the section header and the key.
    EXPECT_EQ(readFile(created.FileName()), "[S]\r\nk=v\r\n");
}

TEST_F(IniFileTest, WriteIntoMissingFolderRaises) {
    IniFile nowhere(dir_.file("missing/new.ini"));
    EXPECT_THROW(nowhere.WriteString("S", "k", "v"), EIniFileException);
    EXPECT_FALSE(std::filesystem::exists(dir_.file("missing")));
}

TEST_F(IniFileTest, DeleteKeyRemovesEveryLineOfIt) {
    // Both the Name line and the later name line of the first General copy go; the Name line in
    // the second copy stays, as the checks below show.
    ini_.DeleteKey("General", "NAME");
    EXPECT_FALSE(ini_.ValueExists("General", "Name"));
    EXPECT_EQ(ini_.ReadString("General", "Hex", ""), "0x1F");
    const std::string content = readFile(fileName_).value_or("");
    EXPECT_EQ(content.find("duplicate key"), std::string::npos);
    EXPECT_NE(content.find("Name=duplicate section"), std::string::npos);
}

TEST_F(IniFileTest, DeletingAnAbsentKeyWritesNothing) {
    IniFile missing(dir_.file("missing.ini"));
    missing.DeleteKey("A", "B");
    missing.EraseSection("A");
    // With nothing to delete, nothing is written, so the missing file is not created.
    EXPECT_FALSE(std::filesystem::exists(missing.FileName()));
}

TEST_F(IniFileTest, EraseSectionRemovesAllItsCopies) {
    // Both General copies go with every line up to the next section, the blank line and comment
    // included; untouched lines keep their spacing.
    ini_.EraseSection("GENERAL");
    EXPECT_FALSE(ini_.SectionExists("General"));
    EXPECT_EQ(ini_.ReadSections(), (Strings{"Spaced Section", "Empty"}));
    EXPECT_EQ(
        readFile(fileName_),
        "; leading comment\r\norphan=outside any section\r\n[ Spaced Section ]\r\nk = v\r\n[Empty]\r\n");
}

TEST_F(IniFileTest, BytesAreNotTranscoded) {
    // The bytes are stored and read back exactly as given.
    ini_.WriteString("\xD6\xD0", "\xCE\xC4", "\xA5\x5C");
    EXPECT_EQ(ini_.ReadString("\xD6\xD0", "\xCE\xC4", ""), "\xA5\x5C");
}

}  // namespace
}  // namespace platform
