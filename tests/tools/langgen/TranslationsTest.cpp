// The dictionary file, the English and Traditional Chinese of design texts, and the checks that keep
// a faulty English entry out of the files.
#include "tools/langgen/EnglishDictionary.h"
#include "tools/langgen/Translations.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace tools::langgen {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::SizeIs;

// Lines starting with # and empty lines are skipped, and a \r\n ending is accepted. In either
// column, \r becomes a carriage return and a doubled backslash becomes one. Find returns a pointer
// to the English, or nullptr for an unknown text.
TEST(EnglishDictionaryTest, ReadsPairsWithEscapesAndSkipsCommentsAndBlankLines) {
    std::vector<std::string> problems;
    const EnglishDictionary dictionary = EnglishDictionary::Parse(
        "# a comment\n\n新增(&A)\t&Add\r\n转出文档: \\r%s\tExported to:\\r%s\n反斜杠\\\\\tBackslash \\\\\n",
        problems);
    EXPECT_THAT(problems, IsEmpty());
    ASSERT_NE(dictionary.Find("新增(&A)"), nullptr);
    EXPECT_EQ(*dictionary.Find("新增(&A)"), "&Add");
    ASSERT_NE(dictionary.Find("转出文档: \r%s"), nullptr);
    EXPECT_EQ(*dictionary.Find("转出文档: \r%s"), "Exported to:\r%s");
    ASSERT_NE(dictionary.Find("反斜杠\\"), nullptr);
    EXPECT_EQ(*dictionary.Find("反斜杠\\"), "Backslash \\");
    EXPECT_EQ(dictionary.Find("删除"), nullptr);
}

// Each bad line gives one problem, prefixed english.tsv:N: with its 1-based number. The four
// faults are a missing tab, a repeated text, an unknown escape \q and an empty English. The first
// entry for a repeated text is the one kept.
TEST(EnglishDictionaryTest, ReportsMalformedAndRepeatedLinesByNumber) {
    std::vector<std::string> problems;
    const EnglishDictionary dictionary =
        EnglishDictionary::Parse("新增\tAdd\n没有译文\n新增\tNew\n坏转义\\q\tBad\n空译文\t\n", problems);
    EXPECT_THAT(problems,
                ElementsAre(HasSubstr("english.tsv:2:"), HasSubstr("english.tsv:3: \"新增\" is listed twice"),
                            HasSubstr("english.tsv:4:"), HasSubstr("english.tsv:5:")));
    EXPECT_EQ(*dictionary.Find("新增"), "Add");
}

// Some entries are faulty on purpose. Delete loses the accelerator, "Saving failed" loses the %s,
// and the English for 全称 is not plain ASCII. 未用 is never used.
class EnglishTranslatorTest : public ::testing::Test {
  protected:
    EnglishTranslatorTest() {
        std::vector<std::string> problems;
        dictionary_ = EnglishDictionary::Parse(
            "1:渠道\t1:Channel\n新增(&A)\t&Add\n自定义项%d\tUser-Defined %d\n"
            "删除(&D)\tDelete\n保存%s失败\tSaving failed\n全称\tFull name ✓\n未用\tUnused\n",
            problems);
        EXPECT_THAT(problems, IsEmpty());
    }

    EnglishDictionary dictionary_;
};

TEST_F(EnglishTranslatorTest, TranslatesTheChinesePartsOfATextAndKeepsTheRest) {
    EnglishTranslator english(dictionary_);
    // The part before the tab is looked up as a whole and the value after it is kept. The second
    // argument names the place that fault messages cite.
    EXPECT_EQ(english.Translate("1:渠道\t1", "cboKind.Items_0"), "1:Channel\t1")
        << "a mapped list keeps its value";
    // ASCII fields pass through unchanged, and only the Chinese field is replaced.
    EXPECT_EQ(english.Translate("MR001\t12\t新增(&A)", "gd.Selected_0"), "MR001\t12\t&Add");
    EXPECT_EQ(english.Translate("自定义项%d", "sUdfFieldDisplay"), "User-Defined %d");
    EXPECT_THAT(english.Faults(), IsEmpty());
}

TEST_F(EnglishTranslatorTest, CollectsTheChineseWithoutAnEntry) {
    EnglishTranslator english(dictionary_);
    // A text with any Chinese part lacking an entry yields nullopt. 备注 is missing twice but listed
    // once, and 1:渠道 has an entry, so it is not listed.
    EXPECT_EQ(english.Translate("备注\t1:渠道", "x"), std::nullopt);
    EXPECT_EQ(english.Translate("备注", "y"), std::nullopt);
    EXPECT_EQ(english.Translate("简称", "z"), std::nullopt);
    EXPECT_THAT(english.Missing(), ElementsAre("备注", "简称"));
}

struct FaultCase {
    const char* chinese;
    const char* fault;
};

class EnglishFaultTest : public EnglishTranslatorTest, public ::testing::WithParamInterface<FaultCase> {};

// Each faulty entry yields exactly one fault, naming the place passed to Translate and the kind of
// fault.
TEST_P(EnglishFaultTest, RefusesEntriesThatWouldBreakTheInterface) {
    EnglishTranslator english(dictionary_);
    english.Translate(GetParam().chinese, "TfrmX.miX.Caption");
    EXPECT_THAT(english.Faults(),
                ElementsAre(AllOf(HasSubstr("TfrmX.miX.Caption"), HasSubstr(GetParam().fault))));
}

INSTANTIATE_TEST_SUITE_P(Faults, EnglishFaultTest,
                         ::testing::Values(FaultCase{"删除(&D)", "accelerators"},
                                           FaultCase{"保存%s失败", "placeholders"},
                                           FaultCase{"全称", "plain ASCII"}));

TEST_F(EnglishTranslatorTest, NamesTheEntriesNoTextUsed) {
    EnglishTranslator english(dictionary_);
    english.Translate("1:渠道", "a");
    english.Translate("新增(&A)", "b");
    // Five of the seven entries went unused; here they are listed in code-point order, not in the
    // file's order.
    EXPECT_THAT(english.Unused(), ElementsAre("保存%s失败", "全称", "删除(&D)", "未用", "自定义项%d"));
}

struct TraditionalCase {
    const char* simplified;
    const char* traditional;
};

class TraditionalTest : public ::testing::TestWithParam<TraditionalCase> {};

TEST_P(TraditionalTest, IsWhatTheConversionLibraryMakesOfTheText) {
    std::string why;
    // ASCII, tabs, %d and the accelerator (&D) come through unchanged; only the Chinese characters
    // are converted.
    EXPECT_EQ(TraditionalOf(GetParam().simplified, why), GetParam().traditional) << why;
}

INSTANTIATE_TEST_SUITE_P(Texts, TraditionalTest,
                         ::testing::Values(TraditionalCase{"交易对象分类录入作业", "交易對象分類錄入作業"},
                                           TraditionalCase{"删除(&D)", "刪除(&D)"},
                                           TraditionalCase{"2:类型\t2", "2:類型\t2"},
                                           TraditionalCase{"自定义项%d", "自定義項%d"},
                                           TraditionalCase{"F2 查询窗口", "F2 查詢窗口"}));

TEST(TraditionalTest, RefusesATextWithACharacterBig5Lacks) {
    std::string why;
    // An emoji has no BIG5 code, so the whole text is refused with nullopt and why explains the
    // refusal.
    EXPECT_EQ(TraditionalOf("备注 😀", why), std::nullopt);
    EXPECT_THAT(why, HasSubstr("code"));
}

}  // namespace
}  // namespace tools::langgen
