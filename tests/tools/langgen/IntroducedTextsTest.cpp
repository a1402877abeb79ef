// Which texts go into a class's own language file, given what a new instance of its parent shows.
#include "tools/langgen/LangPackages.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

namespace tools::langgen {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

const std::vector<DesignText> kParent = {
    {"", "Caption", "基础窗口"}, {"miAdd", "Caption", "新增(&A)"}, {"miSep", "Caption", "-"},
    {"btnOK", "Hint", "保存"},   {"cboKind", "Items_0", "1:渠道"}, {"cboKind", "Items_1", "2:类型"},
};

// A child instance: the parent's texts with `changes` replacing those of the same element and path,
// and the rest appended.
std::vector<DesignText> Child(const std::vector<DesignText>& changes) {
    std::vector<DesignText> texts = kParent;
    for (const DesignText& change : changes) {
        auto same = std::find_if(texts.begin(), texts.end(), [&](const DesignText& text) {
            return text.element == change.element && text.path == change.path;
        });
        if (same != texts.end())
            *same = change;
        else
            texts.push_back(change);
    }
    return texts;
}

struct ClassCase {
    const char* name;
    std::vector<DesignText> changes;
    std::vector<DesignText> expected;
};

class IntroducedTextsTest : public ::testing::TestWithParam<ClassCase> {};

TEST_P(IntroducedTextsTest, KeepsWhatTheClassAddsOrChanges) {
    std::vector<std::string> problems;
    EXPECT_EQ(IntroducedTexts("TfrmChild", Child(GetParam().changes), &kParent, problems),
              GetParam().expected);
    EXPECT_THAT(problems, IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IntroducedTextsTest,
    ::testing::Values(
        ClassCase{"NothingNew", {}, {}},
        ClassCase{"NewComponent", {{"edCode", "Caption", "编号"}}, {{"edCode", "Caption", "编号"}}},
        ClassCase{"ChangedCaptionOfTheForm",
                  {{"", "Caption", "交易对象分类录入作业"}},
                  {{"", "Caption", "交易对象分类录入作业"}}},
        ClassCase{"ChineseReplacedByAsciiOverridesTheAncestor",
                  {{"btnOK", "Hint", "OK"}},
                  {{"btnOK", "Hint", "OK"}}},
        ClassCase{
            "AsciiOnlyTextNeedsNoFile", {{"edCode", "Caption", "MR002"}, {"miSep", "Caption", "-"}}, {}},
        ClassCase{"ChangedListLine", {{"cboKind", "Items_1", "2:地区"}}, {{"cboKind", "Items_1", "2:地区"}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(IntroducedTextsTest, WithoutAParentFileEveryChineseTextIsTheClasss) {
    std::vector<std::string> problems;
    EXPECT_THAT(IntroducedTexts("TfrmRoot", kParent, nullptr, problems),
                ElementsAre(kParent[0], kParent[1], kParent[3], kParent[4], kParent[5]));
}

TEST(IntroducedTextsTest, AListShorterThanTheAncestorsFileSaysIsAProblem) {
    // The reader appends the lines a file names beyond a list's end: the ancestor's line 1 would
    // come back into the child's one-line list.
    std::vector<DesignText> own = kParent;
    own.pop_back();
    std::vector<std::string> problems;
    IntroducedTexts("TfrmChild", own, &kParent, problems);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_THAT(problems[0], HasSubstr("TfrmChild: cboKind.Items_1"));
}

}  // namespace
}  // namespace tools::langgen
