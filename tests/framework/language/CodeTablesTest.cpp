/*
 * Tests the GB and BIG5 code tables. It covers the index arithmetic for each lead and trail byte
 * range and the two-byte pair checks. It also covers the text converters, which look a pair up in
 * the table read from the client Language file and fall back to the system code pages when the
 * table has no answer. The fixture routes user messages into a vector and unloads the tables
 * before and after each test. So each case starts with nothing loaded, and its first conversion
 * loads the file it has just written.
 */
#include "framework/language/CodeTables.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <map>
#include <string>
#include <vector>

#include "framework/language/UserMessage.h"
#include "platform/core/Exceptions.h"
#include "tests/support/TestInstallation.h"

namespace framework {
namespace {

using testsupport::TestInstallation;
using Entries = std::map<size_t, std::string>;

/// A "Language" file: `big5Size` BIG5 lines, then `gbSize` GB lines, all "0000" but `big5` and `gb`.
std::string TableFile(size_t big5Size, const Entries& big5, size_t gbSize, const Entries& gb) {
    // Builds one section's lines, numbered 0 to size−1 with no gaps. A position missing from
    // `entries` gets 0000, which the converter treats as no mapping, so only the listed positions
    // carry one.
    const auto lines = [](const char* prefix, size_t size, const Entries& entries) {
        std::string text;
        for (size_t i = 0; i < size; ++i) {
            const auto found = entries.find(i);
            text += prefix + std::to_string(i) + "=$" + (found == entries.end() ? "0000" : found->second) +
                    "\r\n";
        }
        return text;
    };
    // The loader skips section headers and blank lines, as LineCountsSplitTheTables shows, so the
    // two sizes alone decide which positions each table holds.
    return "[BIG5]\r\n" + lines("BIG5_", big5Size, big5) + "\r\n[GB]\r\n" + lines("GB_", gbSize, gb);
}

// Positions of the characters the cases use.
constexpr size_t kGbAh = 1410;       // 啊 B0 A1
// A GB position is (lead−0xA1)·94 + (trail−0xA1): D6 D0 gives 53·94 + 47 = 5029.
constexpr size_t kGbMiddle = 5029;   // 中 D6 D0
// A BIG5 row holds 157 positions: 63 for trails 40–7E, then 94 for trails A1–FE. So A4 40 starts
// row 3 at 3·157 = 471.
constexpr size_t kBig5One = 471;     // 一 A4 40
// A4 A4 adds 63 + (0xA4−0xA1) = 66 to the row start 471, giving 537.
constexpr size_t kBig5Middle = 537;  // 中 A4 A4

class CodeTablesTest : public ::testing::Test {
  protected:
    // Installs a sink that records each user message and keeps the sink it replaced, then unloads
    // any table left by an earlier test.
    CodeTablesTest()
        : previousSink_(
              SetUserMessageSink([this](const std::string& message) { messages_.push_back(message); })) {
        UnloadCodeTables();
    }
    // Unloads before restoring the sink, so the next test starts unloaded and any later message
    // reaches the previous sink again.
    ~CodeTablesTest() override {
        UnloadCodeTables();
        SetUserMessageSink(std::move(previousSink_));
    }

    // Writes the table where the loader looks for it; nothing is read until the next conversion or
    // LoadCodeTables call.
    void WriteTable(const std::string& text) const { install_.writeFile("client/Language", text); }

    TestInstallation install_;
    // Every message raised during the test, in order; tests count them to see how often a missing
    // file was reported.
    std::vector<std::string> messages_;
    UserMessageSink previousSink_;
};

// The first range counts rows from A1 to F7 at 94 positions each: B0 A1 = 15·94 = 1410 and F7 FE =
// 86·94 + 93 = 8177. Leads 81–A0 follow from 8178 at 191 a row, so A0 FE = 8178 + 31·191 + 190 =
// 14289. Leads AA–FE with trails 40–A0 follow from 14290 at 97 a row, and A8–A9 with trails 40–A0
// from 22535. Pairs such as AA A1 or a trail of 3F give -1.
TEST(CodeTableIndexTest, GBIndexFollowsTheFourRanges) {
    const struct {
        unsigned char lead, trail;
        int index;
    } cases[] = {
        {0xA1, 0xA1, 0},     {0xB0, 0xA1, 1410},  {0xF7, 0xFE, 8177},  {0x81, 0x40, 8178},
        {0xA0, 0xFE, 14289}, {0xAA, 0x40, 14290}, {0xFE, 0xA0, 22534}, {0xA8, 0x40, 22535},
        {0xA9, 0xA0, 22728}, {0xAA, 0xA1, -1},    {0xF8, 0xA1, -1},    {0xA1, 0x40, -1},
        {0xFF, 0x40, -1},    {0x80, 0x40, -1},    {0xB0, 0x3F, -1},
    };
    // The unary plus makes the stream print the bytes as numbers instead of characters.
    for (const auto& c : cases)
        EXPECT_EQ(GBIndex(c.lead, c.trail), c.index) << std::hex << +c.lead << ' ' << +c.trail;
}

// Trails 40–7E take positions 0–62 of a row and A1–FE take 63–156, so FE FE is 93·157 + 156, the
// last position. Trail 80 lies between the two ranges and gives -1, while a lead below A1 gives a
// negative row.
TEST(CodeTableIndexTest, Big5IndexFollowsTheTwoTrailRanges) {
    EXPECT_EQ(Big5Index(0xA1, 0x40), 0);
    EXPECT_EQ(Big5Index(0xA1, 0xA1), 63);
    EXPECT_EQ(Big5Index(0xA4, 0x40), 471);
    EXPECT_EQ(Big5Index(0xFE, 0xFE), kBig5TableSize - 1);
    EXPECT_EQ(Big5Index(0xA4, 0x80), -1);
    EXPECT_LT(Big5Index(0x81, 0x40), 0);
}

// A pair needs two bytes, and the first must be a lead byte. GB accepts trails such as 30 and A0
// that BIG5 refuses, BIG5 accepts a lead of 80 that GB refuses, and a trail of 7F makes no pair in
// either.
TEST(CodeTableIndexTest, PairsNeedTwoBytesAndTheirRanges) {
    const struct {
        std::string text;
        bool gb, big5;
    } cases[] = {
        {"\xB0\xA1", true, true},   {"\xB0", false, false},    {"\x80\x40", false, true},
        {"\x81\x7F", false, false}, {"\x81\x30", true, false}, {"\xA4\xA0", true, false},
        {"a\xB0", false, false},    {"", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsGBPair(c.text), c.gb) << ::testing::PrintToString(c.text);
        EXPECT_EQ(IsBig5Pair(c.text), c.big5) << ::testing::PrintToString(c.text);
    }
}

struct ConversionCase {
    const char* name;
    std::string from;
    std::string to;
};

// The table maps 啊 to BIG5 中 and BIG5 一 to GB 啊 on purpose: the code pages would answer otherwise.
TEST_F(CodeTablesTest, TableFirstThenCodePages) {
    // The BIG5 table has 538 lines, with position 471 (A4 40) mapped to B0 A1. The GB table has
    // 5030 lines, with position 1410 (B0 A1) mapped to A4 A4. Every other line holds 0000.
    WriteTable(TableFile(kBig5Middle + 1, {{kBig5One, "B0A1"}}, kGbMiddle + 1, {{kGbAh, "A4A4"}}));
    const ConversionCase gbToBig5[] = {
        {"euro", "\x80", "\xA3\xE1"},
        {"table entry", "\xB0\xA1", "\xA4\xA4"},
        {"entry 0000 through the code pages", "\xD6\xD0", "\xA4\xA4"},
        {"beyond the table through the code pages", "\xD7\xD6", "\xA6\x72"},
        {"ASCII keeps its place", "a\xB0\xA1 b\x80.", "a\xA4\xA4 b\xA3\xE1."},
        {"lone lead byte at the end", "a\xB0", "a\xB0"},
        {"lead byte before ASCII keeps the ASCII", std::string("\xB0") + "1", "?1"},
        {"trail 0x7F makes no pair", "\xB0\x7F", "\xB0\x7F"},
    };
    // Bytes that form no valid pair pass through unchanged, and ASCII around converted pairs keeps
    // its place.
    for (const auto& c : gbToBig5) EXPECT_EQ(GBToBig5Text(c.from), c.to) << c.name;

    const ConversionCase big5ToGb[] = {
        {"euro", "\xA3\xE1", "\x80"},
        {"table entry", "\xA4\x40", "\xB0\xA1"},
        {"entry 0000 through the code pages", "\xA4\xA4", "\xD6\xD0"},
        {"beyond the table through the code pages", "\xA6\x72", "\xD7\xD6"},
        {"lead below 0xA1 through the code pages", "\x81\x40", "?"},
        {"ASCII keeps its place", "x\xA4\x40y", "x\xB0\xA1y"},
        {"lone lead byte at the end", "x\xA4", "x\xA4"},
        {"trail outside both ranges", "\xA4\x80", "\xA4\x80"},
    };
    for (const auto& c : big5ToGb) EXPECT_EQ(Big5ToGBText(c.from), c.to) << c.name;
    // The table file exists, so no missing-file message was raised.
    EXPECT_TRUE(messages_.empty());
}

TEST_F(CodeTablesTest, BlankAndControlCodesAreUnmapped) {
    // Neither 2020 nor 0A0D is used as a mapping: both pairs convert through the code pages, so B0
    // A1 gives B0 DA instead.
    WriteTable(TableFile(0, {}, kGbMiddle + 1, {{kGbAh, "2020"}, {kGbMiddle, "0A0D"}}));
    EXPECT_EQ(GBToBig5Text("\xB0\xA1\xD6\xD0"), "\xB0\xDA\xA4\xA4");
}

TEST_F(CodeTablesTest, MissingFileIsReportedOnceAndEveryTryLooksAgain) {
    // No table file exists yet: loading fails and reports once, and the conversions still answer
    // through the code pages.
    EXPECT_FALSE(LoadCodeTables());
    EXPECT_EQ(GBToBig5Text("\xD6\xD0"), "\xA4\xA4");
    EXPECT_EQ(Big5ToGBText("\xA4\xA4"), "\xD6\xD0");
    EXPECT_EQ(messages_, std::vector<std::string>{"Can't find file Language !!"});

    // Once the file exists, the next conversion loads it: B0 A1 now gives the table's A4 A4 rather
    // than the code pages' B0 DA, and the load raises no second message.
    WriteTable(TableFile(0, {}, kGbAh + 1, {{kGbAh, "A4A4"}}));
    EXPECT_EQ(GBToBig5Text("\xB0\xA1"), "\xA4\xA4");
    EXPECT_TRUE(LoadCodeTables());
    EXPECT_EQ(messages_.size(), 1u);
}

// A pipe in place of the table would stall the converter for good: it is refused as unreadable.
TEST_F(CodeTablesTest, ATableThatIsNoRegularFileIsRefused) {
    // A FIFO stands at the table's path with no writer, and opening a FIFO for reading waits for a
    // writer.
    ASSERT_EQ(::mkfifo((install_.clientPath() + "Language").c_str(), 0600), 0);
    // The first conversion tries the load and throws; the second call does not throw again, and
    // its pair converts through the code pages.
    EXPECT_THROW(GBToBig5Text("\xB0\xA1"), platform::EInOutError);
    EXPECT_EQ(GBToBig5Text("\xD6\xD0"), "\xA4\xA4") << "the code pages still serve";
}

TEST_F(CodeTablesTest, MalformedCodeStopsTheLoadAndKeepsWhatWasRead) {
    // Position 500 holds lower-case hex, so the load stops there: position 471 is already read,
    // and 537 never is.
    WriteTable(TableFile(kBig5Middle + 1, {{kBig5One, "B0A1"}, {500, "b0a1"}, {kBig5Middle, "B0A1"}}, 0, {}));
    // The first conversion triggers the load, and the conversion error reaches the caller.
    EXPECT_THROW(Big5ToGBText("\xA4\x40"), platform::EConvertError);
    // loaded as far as it went: no second load, no second error
    EXPECT_EQ(Big5ToGBText("\xA4\x40"), "\xB0\xA1");
    // Position 537 was never loaded, so A4 A4 converts through the code pages.
    EXPECT_EQ(Big5ToGBText("\xA4\xA4"), "\xD6\xD0");
}

// The first character of each value is skipped, and four upper-case hex digits must follow it.
// Anything after those digits, even another '=', is ignored. Lower case, fewer digits, or an '='
// within the four makes the load fail.
TEST_F(CodeTablesTest, ValueMustHoldFourUpperCaseHexDigitsAfterOneIgnoredCharacter) {
    const struct {
        std::string line;
        bool valid;
    } cases[] = {
        {"BIG5_0=$B0A1", true},     {"BIG5_0=xB0A1", true},   {"BIG5_0=$B0A1=note", true},
        {"BIG5_0=$B0A1tail", true}, {"BIG5_0=$b0a1", false},  {"BIG5_0=$B0A", false},
        {"BIG5_0=B0A1", false},     {"BIG5_0=$B0=A1", false}, {"BIG5_0=", false},
        {"BIG5_0", false},          {"BIG5_0=$B0G1", false},
    };
    for (const auto& c : cases) {
        // Unloads so that the next conversion reads this case's file rather than the table of the
        // previous case.
        UnloadCodeTables();
        WriteTable(c.line + "\n");
        if (c.valid)
            EXPECT_EQ(Big5ToGBText("\xA1\x40"), "\xB0\xA1") << c.line;
        else
            EXPECT_THROW(Big5ToGBText("\xA1\x40"), platform::EConvertError) << c.line;
    }
}

TEST_F(CodeTablesTest, LineCountsSplitTheTables) {
    // Sections and blank lines are skipped; one BIG5 and one GB line make the first used line the BIG5
    // table and the second the GB table, whatever their names.
    WriteTable("[anything]\n  \t\r\nGB_x=$B0A1\n\nBIG5_y=$A4A4\r\n");
    // A1 40 is BIG5 position 0 and A1 A1 is GB position 0, the first line of each table.
    EXPECT_EQ(Big5ToGBText("\xA1\x40"), "\xB0\xA1");
    EXPECT_EQ(GBToBig5Text("\xA1\xA1"), "\xA4\xA4");
}

TEST_F(CodeTablesTest, LongTableStillServesLeadByteFF) {
    // FF FE lies past the last real lead FE: 94·157 + 156 = 14914, beyond kBig5TableSize. A file
    // long enough still serves it.
    const size_t lastBig5Position = Big5Index(0xFF, 0xFE);
    WriteTable(TableFile(lastBig5Position + 100, {{lastBig5Position, "B0A1"}}, 0, {}));
    EXPECT_EQ(Big5ToGBText("\xFF\xFE"), "\xB0\xA1");
}

}  // namespace
}  // namespace framework
