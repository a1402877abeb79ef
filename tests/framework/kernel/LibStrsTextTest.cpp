/*
 * Checks the text helpers: 1-based field extraction and counting that skip the second byte of a
 * double-byte character, taking fields off a string, padding, replacement, button captions and
 * small variant helpers.
 */
#include <gtest/gtest.h>

#include "framework/kernel/LibStrs.h"
#include "platform/core/DesignText.h"

using namespace framework;
using namespace platform::literals;

TEST(LibStrsText, GetTokenFields) {
    struct Case {
        const char* text;
        const char* sep;
        int n;
        const char* expected;
    };
    // Fields are numbered from 1, and a number of 0, a negative number or one past the last field
    // gives an empty string. Empty fields still count, so in "a,,c" the third field is "c". Text
    // without a separator is its own first field.
    const Case cases[] = {
        {"a,b,", ",", 3, ""}, {"a,b", ",", 3, ""},  {"a,b", ",", 2, "b"},  {"", ",", 1, ""},
        {"a,b", ",", 0, ""},  {"a,b", ",", -1, ""}, {"a::b", "::", 2, "b"}, {"abc", ",", 1, "abc"},
        {",x", ",", 1, ""},   {"a,,c", ",", 3, "c"},
    };
    for (const Case& c : cases) EXPECT_EQ(GetToken(c.text, c.sep, c.n), c.expected) << c.text << " #" << c.n;
}

TEST(LibStrsText, SearchesSkipTrailBytes) {
    // "功" in GBK is B9 A6 and "表" is B1 ED; "\x5C" (a backslash) appears as a BIG5 trail byte.
    // A separator matching the second byte of a character is no separator.
    const std::string gb = "\xB9\x40,x";  // lead B9 + trail 40 ('@')
    // 0x40 follows a lead byte, so it belongs to that character: there is no second '@' field,
    // only one field is counted, and the comma after it still separates.
    EXPECT_EQ(GetToken(gb, "@", 2), "");
    EXPECT_EQ(CountFields(gb, '@'), 1);
    EXPECT_EQ(GetToken(gb, ",", 2), "x");
}

TEST(LibStrsText, PopTokenConsumesText) {
    // PopToken returns the first field and removes it, with its separator, from the text; without
    // a separator it returns the whole text and leaves the text empty.
    std::string text = "abc";
    EXPECT_EQ(PopToken(text, ","), "abc");
    EXPECT_EQ(text, "");
    text = "k=v=w";
    EXPECT_EQ(PopToken(text, "="), "k");
    EXPECT_EQ(text, "v=w");
}

TEST(LibStrsText, CountFields) {
    // Empty text has no fields, while a lone separator gives two empty ones.
    EXPECT_EQ(CountFields("", ','), 0);
    EXPECT_EQ(CountFields("12:00:00", ':'), 3);
    EXPECT_EQ(CountFields("x", ','), 1);
    EXPECT_EQ(CountFields(",", ','), 2);
}

TEST(LibStrsText, Padding) {
    // The third argument is a character code, and 48 is '0'. PadRight pads with blanks, and text
    // already wider than the width is left as it is.
    EXPECT_EQ(PadLeft("7", 2, 48), "07");
    EXPECT_EQ(PadLeft("123", 2, 48), "123");
    EXPECT_EQ(PadRight("ab", 4), "ab  ");
    EXPECT_EQ(PadLeft("", 0), "");
    EXPECT_EQ(PadRight("x", -3), "x");
    EXPECT_EQ(ZeroPadInt(4, 7), "0007");
    // The width counts digits only, so the minus sign goes in front: -5 at width 3 gives "-005".
    EXPECT_EQ(ZeroPadInt(3, -5), "-005");
    EXPECT_EQ(ZeroPadInt(2, 12345), "12345");
    EXPECT_EQ(ZeroPadInt(0, 0), "0");
    EXPECT_EQ(ZeroPadInt(-2, 0), "0");
    EXPECT_EQ(ZeroPadInt(0, -7), "-7");
}

TEST(LibStrsText, ReplaceAll) {
    EXPECT_EQ(ReplaceAll("xabcx", "abc", "ABC"), "xabcx");  // equal ignoring case: untouched
    EXPECT_EQ(ReplaceAll("a-b-c", "-", "+"), "a+b+c");
    // The true argument also strips blanks and tabs from both ends of the result.
    EXPECT_EQ(ReplaceAll("  a-b \t", "-", "", true), "ab");
}

TEST(LibStrsText, ButtonCaptions) {
    // Only names in their exact case map to a caption with an accelerator; any other name is
    // returned unchanged.
    EXPECT_EQ(ButtonCaption("Yes"), "是(&Y)"_gb);
    EXPECT_EQ(ButtonCaption("NoToAll"), "全否(&o)"_gb);
    EXPECT_EQ(ButtonCaption("Help"), "帮助(&H)"_gb);
    EXPECT_EQ(ButtonCaption("yes"), "yes");
    EXPECT_EQ(ButtonCaption("Unknown"), "Unknown");
}

TEST(LibStrsText, SmallHelpers) {
    EXPECT_TRUE(IsLoopbackAddress("127.0.0.1"));
    EXPECT_FALSE(IsLoopbackAddress("127.0.0.1 "));
    EXPECT_FALSE(IsLoopbackAddress("localhost"));
    EXPECT_TRUE(VarIsEmptyOrNull(Variant()));
    EXPECT_TRUE(VarIsEmptyOrNull(Variant::Null()));
    // An empty string is a value, so it is neither empty nor null.
    EXPECT_FALSE(VarIsEmptyOrNull(Variant("")));
    EXPECT_EQ(IfThenVar(true, Variant(1), Variant(2)).AsInteger(), 1);
    EXPECT_EQ(IfThenVar(false, Variant(1), Variant(2)).AsInteger(), 2);
}
