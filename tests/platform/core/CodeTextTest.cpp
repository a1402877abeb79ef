/*
 * Checks that NormalizedCode strips leading and trailing blanks, both ASCII whitespace and the
 * ideographic space U+3000, and turns full-width ASCII forms into plain ones, while letter case,
 * inner blanks and other characters are kept. The byte form does the same for text in the given
 * code page.
 */
#include "platform/core/CodeText.h"

#include "platform/core/CodePage.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(CodeTextTest, FullWidthAndSurroundingBlanksMakeNoOtherCode) {
    const std::pair<std::u16string, std::u16string> cases[] = {
        {u"DIR", u"DIR"},
        {u" DIR", u"DIR"},
        {u"DIR ", u"DIR"},
        {u"\tDIR\r\n", u"DIR"},
        {u"ＤＩＲ", u"DIR"},
        {u"\u3000ＤＩＲ\u3000", u"DIR"},
        {u"Ａ－０１！～", u"A-01!~"},
        {u"dir", u"dir"},
        {u"D I R", u"D I R"},
        {u"渠道", u"渠道"},
        {u"\u3000", u""},
        {u"", u""},
    };
    // A text of blanks only becomes empty.
    for (const auto& [text, code] : cases) EXPECT_EQ(NormalizedCode(text), code);
}

TEST(CodeTextTest, AnsiTextsAreNormalisedInTheirCodePage) {
    EXPECT_EQ(NormalizedCode("\xA1\xA1\xA3\xC4\xA3\xC9\xA3\xD2 ", kCodePageGb), "DIR");  // "　ＤＩＲ "
    EXPECT_EQ(NormalizedCode(" \xC7\xFE\xB5\xC0 ", kCodePageGb), "\xC7\xFE\xB5\xC0");    // " 渠道 "
    EXPECT_EQ(NormalizedCode("\xA2\xCF\xA2\xCF", kCodePageBig5), "AA");                  // BIG5 "ＡＡ"
}

}  // namespace
}  // namespace platform
