// The comparison rules of quick locate, plain and smart, over GB texts.
#include "framework/query/QvSearchMatch.h"

#include "platform/core/CodePage.h"

#include <gtest/gtest.h>

namespace framework {
namespace {

// Converts UTF-8 test text into GB code-page bytes. The value() call expects the conversion to
// succeed.
std::string Gb(std::string_view utf8) {
    return platform::WideToMultiByte(platform::kCodePageGb, platform::Utf8ToWide(utf8)).value();
}

// One table row: the rules, the search text, the column text and whether the matcher must accept
// the column.
struct MatchCase {
    const char* name;
    TSearchRules rules;
    std::string search;  // GB bytes
    std::string column;  // GB bytes
    bool matches;
};

class SearchMatcherTest : public ::testing::TestWithParam<MatchCase> {};

TEST_P(SearchMatcherTest, FollowsTheRules) {
    const MatchCase& c = GetParam();
    // The folder is built for each case and handed to the matcher by pointer. It lives until the
    // end of the test body, beyond the matcher's last use.
    platform::SmartTextFolder folder(platform::kCodePageGb);
    TSearchMatcher matcher(c.search, c.rules, platform::kCodePageGb, &folder);
    EXPECT_EQ(matcher.Matches(c.column), c.matches);
}

// Rule sets used by the cases: empty braces leave every option off, and the others turn on case
// sensitivity, whole words, smart matching or a pair of these.
constexpr TSearchRules kPlain{};
constexpr TSearchRules kCase{.caseSensitive = true};
constexpr TSearchRules kWhole{.wholeWords = true};
constexpr TSearchRules kSmart{.smart = true};
constexpr TSearchRules kSmartCase{.caseSensitive = true, .smart = true};
constexpr TSearchRules kSmartWhole{.wholeWords = true, .smart = true};

// GBK pairs whose second byte is an ASCII letter: 0x81 0x41 and 0x81 0x61.
const std::string kTrailUpperA = "\x81\x41";
const std::string kTrailLowerA = "\x81\x61";

// Plain rules: the search text is looked for inside the column, or must equal it under wholeWords.
// Case is ignored unless caseSensitive is set. Trailing blanks of the column are dropped, but
// those of the search text count, so "AB " misses "AB  ". An empty text finds nothing, except that
// under wholeWords it equals a blank column. Matches never start inside a double-byte character,
// and upper-casing leaves second bytes alone.
INSTANTIATE_TEST_SUITE_P(
    Plain, SearchMatcherTest,
    ::testing::Values(MatchCase{"IgnoresCase", kPlain, "ab", "xABy", true},
                      MatchCase{"KeepsCase", kCase, "ab", "xABy", false},
                      MatchCase{"KeepsCaseAndFinds", kCase, "AB", "xABy", true},
                      MatchCase{"WholeWordsNeedTheWholeText", kWhole, "AB", "ABC", false},
                      MatchCase{"WholeWordsIgnoreTrailingBlanks", kWhole, "AB", "AB  ", true},
                      MatchCase{"WholeWordsIgnoreCase", kWhole, "ab", "AB", true},
                      MatchCase{"TrailingBlanksOfTheSearchTextCount", kPlain, "AB ", "AB  ", false},
                      MatchCase{"EmptyTextFindsNothing", kPlain, "", "ABC", false},
                      MatchCase{"EmptyTextEqualsABlankColumn", kWhole, "", "  ", true},
                      MatchCase{"Chinese", kPlain, Gb("销"), Gb("直销"), true},
                      MatchCase{"NeverInsideADoubleByteCharacter", kPlain, "A", kTrailUpperA, false},
                      MatchCase{"AfterADoubleByteCharacter", kPlain, "a", kTrailUpperA + "A", true},
                      MatchCase{"UpperCasingSparesSecondBytes", kPlain, kTrailUpperA, kTrailLowerA, false}),
    [](const ::testing::TestParamInfo<MatchCase>& info) { return info.param.name; });

// Smart rules add three equivalences: Latin letters match the pinyin initials of Han characters,
// traditional and simplified forms match each other, and full-width and half-width letters match.
// A typed Han character counts as itself, not as an initial. Under caseSensitive, letters compared
// as letters keep their case, yet initials still match in lower case. Under wholeWords the
// initials must cover the whole column, trailing blanks aside.
INSTANTIATE_TEST_SUITE_P(
    Smart, SearchMatcherTest,
    ::testing::Values(MatchCase{"PinyinInitials", kSmart, "zx", Gb("直销"), true},
                      MatchCase{"PinyinInitialsInUpperCase", kSmart, "ZX", Gb("直销渠道"), true},
                      MatchCase{"PinyinInitialsOnlyWhenAskedFor", kPlain, "zx", Gb("直销"), false},
                      MatchCase{"PinyinInitialsWithTheCaseKept", kSmartCase, "zx", Gb("直销"), true},
                      MatchCase{"CaseKeptForLetters", kSmartCase, "ab", "xABy", false},
                      MatchCase{"TraditionalFindsSimplified", kSmart, Gb("類"), Gb("类型"), true},
                      MatchCase{"SimplifiedFindsTraditional", kSmart, Gb("类"), Gb("分類"), true},
                      MatchCase{"FullWidthFindsHalfWidth", kSmart, Gb("ＡＢＣ"), "xabc", true},
                      MatchCase{"HalfWidthFindsFullWidth", kSmart, "ABC", Gb("ＡＢＣ公司"), true},
                      MatchCase{"HanTypedIsNoInitial", kSmart, Gb("直"), Gb("中国"), false},
                      MatchCase{"MixedInitialsAndLetters", kSmart, "jxs", Gb("经销商"), true},
                      MatchCase{"WholeByInitials", kSmartWhole, "zx", Gb("直销  "), true},
                      MatchCase{"WholeByInitialsNeedsAll", kSmartWhole, "zx", Gb("直销渠道"), false},
                      MatchCase{"SmartStillIgnoresTrailingBlanks", kSmartWhole, Gb("直銷"), Gb("直销 "),
                                true}),
    [](const ::testing::TestParamInfo<MatchCase>& info) { return info.param.name; });

}  // namespace
}  // namespace framework
