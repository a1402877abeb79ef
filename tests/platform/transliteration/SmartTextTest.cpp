// The smart forms of characters and texts: ICU's folding and pinyin initials, read from GB and BIG5.
#include "platform/transliteration/SmartText.h"

#include "platform/core/CodePage.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

// The ANSI bytes of a UTF-8 text in a code page.
std::string Ansi(unsigned codePage, std::string_view utf8) {
    return WideToMultiByte(codePage, Utf8ToWide(utf8)).value();
}

std::u32string U32(std::string_view utf8) {
    std::u32string text;
    for (const char16_t unit : Utf8ToWide(utf8)) text.push_back(unit);
    return text;
}

TEST(SmartCharacterTest, FoldsAndGivesPinyinInitialsOfHanCharactersOnly) {
    EXPECT_EQ(SmartFoldCharacter(U'類').folded, U'类');
    EXPECT_EQ(SmartFoldCharacter(U'类').folded, U'类');
    EXPECT_EQ(SmartFoldCharacter(U'Ａ').folded, U'A');
    EXPECT_EQ(SmartFoldCharacter(U'銷').initial, U'x');
    EXPECT_EQ(SmartFoldCharacter(U'直').initial, U'z');
    EXPECT_EQ(SmartFoldCharacter(U'Ａ').initial, 0u);
    EXPECT_EQ(SmartFoldCharacter(U'a').folded, U'a');
    EXPECT_EQ(SmartFoldCharacter(U'a').initial, 0u);
}

struct FoldCase {
    const char* name;
    unsigned codePage;
    const char* text;  // UTF-8, stored in the code page
    bool keepCase;
    const char* folded;    // UTF-8
    const char* initials;  // UTF-8
};

class SmartTextTest : public ::testing::TestWithParam<FoldCase> {};

TEST_P(SmartTextTest, GivesBothForms) {
    const FoldCase& c = GetParam();
    SmartTextFolder folder(c.codePage);
    SmartForms forms;
    folder.Fold(Ansi(c.codePage, c.text), c.keepCase, forms);
    EXPECT_EQ(forms.text, U32(c.folded));
    EXPECT_EQ(forms.initials, U32(c.initials));
    // A second text reuses what the folder learnt and the forms' storage.
    folder.Fold(Ansi(c.codePage, c.text), c.keepCase, forms);
    EXPECT_EQ(forms.initials, U32(c.initials));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, SmartTextTest,
    ::testing::Values(FoldCase{"GbHan", kCodePageGb, "直销渠道", false, "直销渠道", "ZXQD"},
                      FoldCase{"GbTraditional", kCodePageGb, "類別", false, "类别", "LB"},
                      FoldCase{"Big5Traditional", kCodePageBig5, "直銷類", false, "直销类", "ZXL"},
                      FoldCase{"FullWidth", kCodePageGb, "ＡＢｃ１", false, "ABC1", "ABC1"},
                      FoldCase{"KeepCase", kCodePageGb, "Ａb直", true, "Ab直", "Abz"},
                      FoldCase{"Mixed", kCodePageGb, "x-经销商 2", false, "X-经销商 2", "X-JXS 2"},
                      FoldCase{"Empty", kCodePageGb, "", false, "", ""}),
    [](const ::testing::TestParamInfo<FoldCase>& info) { return info.param.name; });

}  // namespace
}  // namespace platform
