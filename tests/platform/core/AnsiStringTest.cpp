/*
 * Exercises the code-page aware string helpers: byte classification, search, split, case change,
 * comparison, trimming, replacement and formatting. The fixture's ScopedEnv sets QVR_ACP for every
 * test and restores it afterwards, and the BIG5 cases set it again in a nested scope. The
 * constants hold double-byte characters whose trail byte equals an ASCII letter or a backslash, so
 * the tests check that the helpers treat such a byte as part of its character and never match,
 * split or case-change it alone.
 */
#include "platform/core/AnsiString.h"
#include "platform/core/SplitText.h"

#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

using testsupport::ScopedEnv;

const std::string kZhong = "\xD6\xD0";           // 中 in GBK
const std::string kTrailUpperA = "\x81\x41";     // 丄 in GBK, trail byte 'A'
const std::string kTrailLowerA = "\x81\x61";     // 乤 in GBK, trail byte 'a'
const std::string kTrailBackslash = "\xA5\x5C";  // 功 in BIG5, trail byte 0x5C (backslash)

class AnsiStringTest : public testing::Test {
  protected:
    ScopedEnv acp_{"QVR_ACP", "936"};
};

TEST_F(AnsiStringTest, ByteTypeScansFromTheStart) {
    // Seven bytes, classified by walking from index 0, so the second byte of each kZhong is Trail;
    // the closing "\xB0" is still a Lead byte with nothing after it, and index 7, past the end,
    // reads as Single.
    const std::string text = "a" + kZhong + kZhong + "b\xB0";
    const ByteKind expected[] = {ByteKind::Single, ByteKind::Lead,   ByteKind::Trail, ByteKind::Lead,
                                 ByteKind::Trail,  ByteKind::Single, ByteKind::Lead,  ByteKind::Single};
    for (size_t i = 0; i < std::size(expected); ++i) EXPECT_EQ(ByteTypeAt(text, i), expected[i]) << i;
}

TEST_F(AnsiStringTest, ByteTypeOfSingleByteCodePage) {
    // With code page 437 passed explicitly, kZhong's second byte reads as Single.
    EXPECT_EQ(ByteTypeAt(kZhong, 1, 437), ByteKind::Single);
}

struct PosCase {
    std::string sub;
    std::string text;
    size_t from1;
    size_t expected;
};

class AnsiPosTest : public AnsiStringTest, public testing::WithParamInterface<PosCase> {};

TEST_P(AnsiPosTest, FindsOnCharacterBoundariesOnly) {
    const PosCase& c = GetParam();
    // AnsiPos answers a 1-based position, or 0 when there is no match.
    EXPECT_EQ(AnsiPos(c.sub, c.text, c.from1), c.expected);
}

// Worked cases: "A" inside kTrailUpperA is its trail byte, so there is no match, while an "A"
// after it is found at 3; kZhong's bytes swapped straddle two characters and are not found; a
// start past the end, a start of 0, an empty needle or one longer than the text all give 0.
INSTANTIATE_TEST_SUITE_P(Cases, AnsiPosTest,
                         testing::Values(PosCase{"A", kTrailUpperA, 1, 0},
                                         PosCase{"A", kTrailUpperA + "A", 1, 3},
                                         PosCase{"A", kTrailUpperA + "A", 2, 3}, PosCase{"a", "abc", 9, 0},
                                         PosCase{"\xD0\xD6", kZhong + kZhong, 1, 0},
                                         PosCase{kZhong, "x" + kZhong, 1, 2}, PosCase{"b", "abab", 3, 4},
                                         PosCase{"b", "abab", 5, 0}, PosCase{"", "abc", 1, 0},
                                         PosCase{"a", "abc", 0, 0}, PosCase{"abcd", "abc", 1, 0}));

TEST_F(AnsiStringTest, AnsiPosSkipsBig5TrailBackslash) {
    const ScopedEnv big5("QVR_ACP", "950");
    // Under code page 950 the backslash inside kTrailBackslash is skipped, so the match is the
    // standalone one at 3.
    EXPECT_EQ(AnsiPos("\\", kTrailBackslash + "\\"), 3u);
}

TEST_F(AnsiStringTest, SplitTextCutsAtSeparatorsOnCharacterBoundaries) {
    using Parts = std::vector<std::string>;
    EXPECT_EQ(SplitText("a,,b", ","), (Parts{"a", "", "b"}));
    EXPECT_EQ(SplitText("2004--1--5", "--"), (Parts{"2004", "1", "5"}));
    EXPECT_EQ(SplitText("", ","), (Parts{""}));
    // An empty separator leaves the text whole.
    EXPECT_EQ(SplitText("a,b", ""), (Parts{"a,b"}));
    // The 'A' that is kTrailUpperA's trail byte does not split; only the standalone 'A' does.
    EXPECT_EQ(SplitText(kTrailUpperA + "A" + kZhong, "A"), (Parts{kTrailUpperA, kZhong}));
    const ScopedEnv big5("QVR_ACP", "950");
    EXPECT_EQ(SplitText("x\\" + kTrailBackslash, "\\"), (Parts{"x", kTrailBackslash}));
}

TEST_F(AnsiStringTest, CaseChangesLeaveDoubleByteCharactersAlone) {
    // Only single-byte letters change; the trail bytes 'a' and 'A' inside the double-byte
    // characters stay as they were.
    EXPECT_EQ(AnsiUpperCase("ab" + kTrailLowerA + "c"), "AB" + kTrailLowerA + "C");
    EXPECT_EQ(AnsiLowerCase("AB" + kTrailUpperA + "C"), "ab" + kTrailUpperA + "c");
}

TEST_F(AnsiStringTest, CompareTextIgnoresAsciiCaseOnly) {
    // Double-byte characters are compared byte by byte without case folding: kTrailLowerA's trail
    // 0x61 is above kTrailUpperA's 0x41, so it compares greater, even after equal ASCII letters.
    const std::tuple<std::string, std::string, int> cases[] = {
        {"abc", "ABC", 0},
        {"abc", "abd", -1},
        {"abd", "ABC", 1},
        {"ab", "abc", -1},
        {"", "", 0},
        {kTrailLowerA, kTrailUpperA, 1},
        {"a" + kZhong, "A" + kZhong, 0},
        {"x" + kTrailLowerA, "X" + kTrailUpperA, 1},
        {"xy" + kZhong, "XZ" + kZhong, -1},
    };
    for (const auto& [a, b, sign] : cases) {
        const int result = CompareText(a, b);
        // Only the sign is checked, so the result is folded to -1, 0 or 1, and SameText must agree
        // with a zero result.
        EXPECT_EQ((result > 0) - (result < 0), sign) << a << " vs " << b;
        EXPECT_EQ(SameText(a, b), sign == 0) << a << " vs " << b;
    }
}

TEST_F(AnsiStringTest, StartsText) {
    // A case-insensitive prefix test: an empty prefix matches, and a prefix longer than the text
    // does not.
    EXPECT_TRUE(StartsText("hkey_", "HKEY_LOCAL_MACHINE"));
    EXPECT_TRUE(StartsText("", "x"));
    EXPECT_FALSE(StartsText("abcd", "abc"));
    EXPECT_FALSE(StartsText("b", "abc"));
}

TEST_F(AnsiStringTest, TrimRemovesBlanksAndControlCharacters) {
    // Spaces and control bytes such as tab, CR, LF, 0x01 and 0x1F are removed from the ends each
    // function works on.
    const std::tuple<std::string, std::string, std::string, std::string> cases[] = {
        // text, Trim, TrimLeft, TrimRight
        {" \t a b \r\n", "a b", "a b \r\n", " \t a b"},
        {"", "", "", ""},
        {"\x01x\x1F", "x", "x\x1F", "\x01x"},
        // a full-width blank is a character, not a blank
        {"\xA1\xA1", "\xA1\xA1", "\xA1\xA1", "\xA1\xA1"},
    };
    for (const auto& [text, trimmed, left, right] : cases) {
        EXPECT_EQ(Trim(text), trimmed);
        EXPECT_EQ(TrimLeft(text), left);
        EXPECT_EQ(TrimRight(text), right);
    }
}

struct ReplaceCase {
    std::string text;
    std::string from;
    std::string to;
    bool ignoreCase;
    std::string expected;
};

class StringReplaceAllTest : public AnsiStringTest, public testing::WithParamInterface<ReplaceCase> {};

TEST_P(StringReplaceAllTest, Replaces) {
    const ReplaceCase& c = GetParam();
    // Every non-overlapping match is replaced, scanning from left to right.
    EXPECT_EQ(StringReplaceAll(c.text, c.from, c.to, c.ignoreCase), c.expected);
}

// Worked cases: "aaa" with "aa" replaces the first pair and leaves "ba"; an empty from changes
// nothing; even with ignoreCase the trail 'A' of kTrailUpperA is not replaced; kZhong's swapped
// bytes straddle two characters and are left alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, StringReplaceAllTest,
    testing::Values(ReplaceCase{"a.b.c", ".", "::", false, "a::b::c"},
                    ReplaceCase{"aXbxc", "x", "-", true, "a-b-c"},
                    ReplaceCase{"aXbxc", "x", "-", false, "aXb-c"},
                    ReplaceCase{kTrailUpperA + "a", "a", "b", true, kTrailUpperA + "b"},
                    ReplaceCase{kZhong + kZhong, "\xD0\xD6", "x", false, kZhong + kZhong},
                    ReplaceCase{"aaa", "aa", "b", false, "ba"}, ReplaceCase{"abc", "", "x", false, "abc"}));

TEST_F(AnsiStringTest, StringReplaceAllKeepsBig5TrailBackslash) {
    const ScopedEnv big5("QVR_ACP", "950");
    // Under code page 950 only the standalone backslash becomes '/'.
    EXPECT_EQ(StringReplaceAll(kTrailBackslash + "\\", "\\", "/"), kTrailBackslash + "/");
}

TEST_F(AnsiStringTest, FormatFollowsPrintf) {
    // Printf-style formatting; the 1000-character case shows the output keeps its full length.
    EXPECT_EQ(Format("%s-%03d", "a", 7), "a-007");
    EXPECT_EQ(Format("%s", ""), "");
    EXPECT_EQ(Format("%s", std::string(1000, 'x').c_str()).size(), 1000u);
}

}  // namespace
}  // namespace platform
