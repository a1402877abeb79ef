// The code converter on forms built in code: which texts, fonts and styles each conversion kind
// changes, the exception entries, value conversion and the converted message dialog.
#include "framework/language/CodeConverter.h"

#include "platform/core/CodePage.h"
#include "platform/core/UserDefinedCharacters.h"
#include "platform/vcl/ComboBox.h"
#include "platform/vcl/DBGrid.h"
#include "platform/vcl/Font.h"
#include "platform/vcl/Label.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/Strings.h"
#include "platform/vcl/wwDBComboBox.h"
#include "tests/framework/language/LanguageFixture.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

namespace framework::testing {
namespace {

using namespace platform::literals;

// Builds expected texts by converting a UTF-8 literal to code-page 950 bytes.
std::string Big5(const char* utf8) {
    return platform::WideToMultiByte(950, platform::Utf8ToWide(utf8)).value();
}

class CodeConverterTest : public LanguageTest {
  protected:
    // Each test calls this before MakeFormWithLabel, so the setting is in place when the converter
    // is created.
    void SetInterfaceCodePage(const std::string& codePage) {
        installation_.writeFile("client/DirivoC.ini", "[CodePage]\nUICodePage=" + codePage + "\n");
    }

    /// A form owning its converter and a label "代码" in its designed font.
    FormPtr MakeFormWithLabel() {
        FormPtr form = MakeForm();
        form->SetCaption("分类"_gb);
        // The form owns both the converter and the label, so the raw pointers stay usable only
        // while the returned form lives.
        converter_ = new TCodeConverter(form.get());
        label_ = new platform::TLabel(form.get());
        label_->SetName("lblCode");
        label_->SetCaption("代码"_gb);
        return form;
    }

    // Overwritten by every MakeFormWithLabel call; the per-case loop below relies on this to get a
    // fresh converter for each case.
    TCodeConverter* converter_ = nullptr;
    platform::TLabel* label_ = nullptr;
};

TEST_F(CodeConverterTest, AGbInterfaceOnAGbSystemChangesNothing) {
    FormPtr form = MakeFormWithLabel();
    const std::string fontName = label_->Font()->Name();
    // 0 here; a BIG5 interface gives 2 and a GB interface on a BIG5 system gives 4, and each test
    // asserts its value before converting.
    EXPECT_EQ(converter_->UIConvert(), 0);
    converter_->ConvertForm(form.get(), false, true);
    EXPECT_EQ(label_->Caption(), "代码"_gb);
    EXPECT_EQ(label_->Font()->Name(), fontName);
    EXPECT_EQ(converter_->DesignToScreen(platform::Variant("代码"_gb)).AsString(), "代码"_gb);
}

TEST_F(CodeConverterTest, ABig5InterfaceGetsBig5TextsFontsAndOwnerDrawnLists) {
    SetInterfaceCodePage("950");
    FormPtr form = MakeFormWithLabel();
    auto* combo = new platform::TComboBox(form.get());
    combo->Items()->Add("甲"_gb);
    combo->Items()->Add("后来"_gb);
    combo->SetItemIndex(1);
    auto* gridCombo = new platform::TwwDBComboBox(form.get());
    auto* menu = new platform::TMainMenu(form.get());
    ASSERT_EQ(converter_->UIConvert(), 2);

    // Texts go from GB to BIG5 in their traditional forms (代码 becomes 代碼), fonts get SimSun with
    // the BIG5 charset, and lists and menus become owner-drawn.
    converter_->ConvertForm(form.get(), false, false);
    EXPECT_EQ(label_->Caption(), Big5("代碼"));
    EXPECT_EQ(label_->Font()->Name(), "SimSun");
    EXPECT_EQ(label_->Font()->Charset(), platform::CHINESEBIG5_CHARSET);
    // The title too, drawn in the form's font: in BIG5 whatever the system draws its own titles in.
    EXPECT_EQ(form->Caption(), Big5("分類"));
    EXPECT_EQ(form->Font()->Charset(), platform::CHINESEBIG5_CHARSET);
    EXPECT_EQ(combo->Style(), platform::csOwnerDrawFixed);
    // The selected item survives the replacement of the list items.
    EXPECT_EQ(combo->ItemIndex(), 1);
    EXPECT_EQ(combo->Items()->Strings(1), Big5("後來"));
    // The grid combo gets variable-height owner drawing, where the plain combo gets fixed height.
    EXPECT_EQ(gridCombo->Style(), platform::csOwnerDrawVariable);
    EXPECT_TRUE(menu->OwnerDraw());
}

TEST_F(CodeConverterTest, AGbInterfaceOnABig5SystemKeepsTextsWithGbFonts) {
    // Simulates a BIG5 system through QVR_ACP for the length of the test.
    testsupport::ScopedEnv big5System("QVR_ACP", "950");
    SetInterfaceCodePage("936");
    FormPtr form = MakeFormWithLabel();
    auto* menu = new platform::TPopupMenu(form.get());
    ASSERT_EQ(converter_->UIConvert(), 4);

    converter_->ConvertForm(form.get(), false, false);
    // Texts stay in GB and fonts get the GB2312 charset, yet the form title is still converted to
    // BIG5.
    EXPECT_EQ(label_->Caption(), "代码"_gb);
    EXPECT_EQ(label_->Font()->Charset(), platform::GB2312_CHARSET);
    EXPECT_TRUE(menu->OwnerDraw());
    EXPECT_EQ(form->Caption(), Big5("分類"));
}

TEST_F(CodeConverterTest, AnExceptionEntrySparesTheNamedConversions) {
    SetInterfaceCodePage("950");
    FormPtr form = MakeFormWithLabel();
    auto* grid = new platform::TDBGrid(form.get());
    grid->SetName("gdMain");
    grid->SetHint("提示"_gb);
    const std::string fontName = grid->Font()->Name();
    // Each entry is either a name paired with a conversion to spare, or a bare name, whose
    // component keeps its caption. Names match without case, so GDMAIN finds gdMain, and the empty
    // entry changes nothing.
    const platform::Variant exceptions = platform::Variant::ArrayOf(
        {platform::Variant::ArrayOf({platform::Variant("GDMAIN"), platform::Variant("Font")}),
         platform::Variant("lblCode"), platform::Variant("")});

    converter_->ConvertFormExcept(form.get(), exceptions, false);
    EXPECT_EQ(grid->Font()->Name(), fontName);
    // Sparing Font keeps the grid's own font, no longer taken from its parent, while its hint and
    // title font are still converted.
    EXPECT_FALSE(grid->ParentFont());
    EXPECT_EQ(grid->Hint(), Big5("提示"));
    EXPECT_EQ(grid->TitleFont()->Charset(), platform::CHINESEBIG5_CHARSET);
    EXPECT_EQ(label_->Caption(), "代码"_gb);
}

TEST_F(CodeConverterTest, ValuesConvertElementByElement) {
    SetInterfaceCodePage("950");
    FormPtr form = MakeFormWithLabel();
    platform::Variant table = platform::Variant::ArrayCreate({{0, 1}, {1, 2}});
    table.PutElement({0, 1}, platform::Variant("头"_gb));
    table.PutElement({1, 2}, platform::Variant("来"_gb));
    // Elements are converted into a new array with the same bounds; the table itself keeps its GB
    // texts.
    const platform::Variant converted = converter_->ConvertValue(2, table);
    EXPECT_EQ(converted.GetElement({0, 1}).AsString(), Big5("頭"));
    EXPECT_EQ(converted.GetElement({1, 2}).AsString(), Big5("來"));
    EXPECT_EQ(table.GetElement({0, 1}).AsString(), "头"_gb);
    // Null passes through unconverted.
    EXPECT_TRUE(converter_->ConvertValue(2, platform::Variant::Null()).IsNull());
    EXPECT_EQ(converter_->ScreenToDesign(platform::Variant(Big5("頭"))).AsString(), "头"_gb);
}

TEST_F(CodeConverterTest, CharactersTheOtherCodePageLacksAreCarriedBothWays) {
    SetInterfaceCodePage("950");
    FormPtr form = MakeFormWithLabel();
    // 堃 has no BIG5 code; 贸 has, as 貿.
    const std::string screen = converter_->DesignToScreen(platform::Variant("王堃贸易公司?"_gb)).AsString();
    // The screen text shows 堃 although BIG5 has no code for it.
    EXPECT_EQ(platform::ShownText(950, screen), u"王堃貿易公司?");
    // Text appended on the screen converts back along with the carried character, so a round trip
    // through the screen restores the GB text.
    EXPECT_EQ(converter_->ScreenToDesign(platform::Variant(screen + "X")).AsString(), "王堃贸易公司?X"_gb);
    // typed on the BIG5 screen: the same
    EXPECT_EQ(converter_->ScreenToDesign(platform::Variant(platform::TypedText(950, u"堃"))).AsString(),
              "堃"_gb);
}

TEST_F(CodeConverterTest, ACharacterTheDesignCodePageLacksCannotBeStored) {
    const struct {
        const char* uiCodePage;
        unsigned screen;
        std::u16string typed;
        // nullopt when every typed character can be stored; otherwise the character expected back.
        std::optional<std::u16string> unstorable;
    } cases[] = {
        {"950", 950, u"王堃貿易", std::nullopt},
        {"950", 950, u"a\U0001F600\U00020000", u"\U0001F600"},
        {"936", 936, u"中文?", std::nullopt},
        {"936", 936, u"Stra\u00DFe", u"\u00DF"},
    };
    for (const auto& c : cases) {
        // Each case rewrites the setting and builds a new form, which replaces converter_; the
        // previous form and its converter go when form leaves scope at the end of the iteration.
        SetInterfaceCodePage(c.uiCodePage);
        FormPtr form = MakeFormWithLabel();
        const std::optional<std::string> found =
            converter_->UnstorableCharacter(platform::TypedText(c.screen, c.typed));
        ASSERT_EQ(found.has_value(), c.unstorable.has_value()) << platform::WideToUtf8(c.typed);
        if (found) {
            EXPECT_EQ(platform::ShownText(c.screen, *found), *c.unstorable);
        }
    }
}

TEST_F(CodeConverterTest, MessagesShowInTheOwningFormsCaptionAndFont) {
    FormPtr form = MakeFormWithLabel();
    form->SetWindowState(platform::wsMinimized);
    // Empty text shows no dialog and returns 0.
    EXPECT_EQ(converter_->ShowConvertedMessage("", platform::mtError, {platform::mbOK}), 0);
    EXPECT_TRUE(ui().Dialogs().empty());

    // ui() answers the next dialog with No, and the call returns that answer.
    ui().AnswerNextDialog(platform::mrNo);
    EXPECT_EQ(converter_->ShowConvertedMessage("保存?"_gb, platform::mtConfirmation,
                                               {platform::mbYes, platform::mbNo}),
              platform::mrNo);
    ASSERT_EQ(ui().Dialogs().size(), 1u);
    const platform::MessageDialog& dialog = ui().Dialogs()[0].dialog;
    // The text is padded with six blanks, the caption and font come from the form, and the
    // minimized form is restored to normal.
    EXPECT_EQ(dialog.text, "保存?"_gb + "      ");
    EXPECT_EQ(dialog.caption, "分类"_gb);
    EXPECT_EQ(dialog.Font().Charset(), platform::GB2312_CHARSET);
    EXPECT_EQ(form->WindowState(), platform::wsNormal);
}

}  // namespace
}  // namespace framework::testing
