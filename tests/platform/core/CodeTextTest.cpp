#include "platform/core/CodeText.h"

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
    for (const auto& [text, code] : cases) EXPECT_EQ(NormalizedCode(text), code);
}

}  // namespace
}  // namespace platform
