// Coded messages: the dialog each kind shows, the catalogue text with its arguments and appended
// blanks, button captions and fonts for each interface, the default button, and the silent abort of
// a warning that was not accepted.
#include "framework/data/Brokers.h"

#include "framework/kernel/LibStrs.h"
#include "framework/language/CodeTables.h"
#include "framework/language/UserMessage.h"
#include "platform/core/AnsiString.h"
#include "platform/vcl/Font.h"
#include "platform/vcl/MessageDialogs.h"
#include "tests/framework/data/BrokersFakeShell.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

namespace framework::testing {
namespace {

using platform::mbCancel;
using platform::mbNo;
using platform::mbOK;
using platform::mbYes;
using platform::mbYesToAll;
using platform::TMsgDlgBtn;
using platform::TMsgDlgButtons;

// The Manager is handed over directly, without InitServices, because messages need only
// Manager.GetMessage. The catalogue holds entries for the kinds E, W, Q and I.
class ShowMsgTest : public BrokerTest {
  protected:
    ShowMsgTest() {
        shell_.messages["E:000032"] = "%s";
        shell_.messages["E:100187"] = "代码 %s 已存在";
        shell_.messages["W:000010"] = "确定要删除吗?";
        shell_.messages["Q:000011"] = "是否保存?";
        shell_.messages["I:000012"] = "第%d笔, 共%d笔";
        broker_->Manager = Variant(shell_.manager);
    }

    /// The buttons of a dialog that carry a caption of their own, with it.
    static std::map<TMsgDlgBtn, std::string> Captions(const platform::MessageDialog& dialog) {
        return dialog.buttonCaptions;
    }
};

struct KindCase {
    const char* kind;
    platform::TMsgDlgType type;
    TMsgDlgButtons buttons;
};

class MessageKindTest : public ShowMsgTest, public ::testing::WithParamInterface<KindCase> {};

// Each kind gets its own catalogue text plus an E text under the same code, since kind T reads the
// E entry. The caption comes from the host, and on a GB setup the font is SimSun with the GB2312
// charset.
TEST_P(MessageKindTest, TheKindFixesTypeAndButtons) {
    shell_.messages[std::string(GetParam().kind) + ":000020"] = "文本";
    shell_.messages["E:000020"] = "错误文本";
    broker_->ShowMsg(GetParam().kind, "000020", {}, false);
    const platform::MessageDialog& dialog = LastDialog();
    EXPECT_EQ(dialog.type, GetParam().type);
    EXPECT_EQ(dialog.buttons, GetParam().buttons);
    EXPECT_EQ(dialog.caption, "交易对象分类"_gb);
    EXPECT_EQ(dialog.Font().Name(), "SimSun");
    EXPECT_EQ(dialog.Font().Charset(), platform::GB2312_CHARSET);
}

// An unlisted kind such as X falls back to a custom dialog with only OK.
INSTANTIATE_TEST_SUITE_P(
    Kinds, MessageKindTest,
    ::testing::Values(KindCase{"T", platform::mtError, {mbYes, mbNo, mbCancel, mbYesToAll}},
                      KindCase{"C", platform::mtWarning, {mbOK, mbCancel}},
                      KindCase{"D", platform::mtWarning, {mbYes, mbNo, mbCancel}},
                      KindCase{"E", platform::mtError, {mbOK}},
                      KindCase{"I", platform::mtInformation, {mbOK}},
                      KindCase{"Q", platform::mtConfirmation, {mbOK, mbCancel}},
                      KindCase{"W", platform::mtWarning, {mbOK, mbCancel}},
                      KindCase{"X", platform::mtCustom, {mbOK}}),
    [](const auto& info) { return std::string(info.param.kind); });

// The arguments fill the catalogue text and one blank is appended. A "%" inside an argument is not
// read again as a directive. Each shown dialog calls AfterShowMsg once, so three messages leave a
// count of 3.
TEST_F(ShowMsgTest, FillsTheCatalogueTextWithTheArguments) {
    EXPECT_EQ(broker_->ShowMsg("E", "100187", {Variant("A01")}), platform::mrOk);
    EXPECT_EQ(LastDialog().text, "代码 A01 已存在 "_gb);
    broker_->ShowMsg("I", "000012", {Variant(3), Variant(40)});
    EXPECT_EQ(LastDialog().text, "第3笔, 共40笔 "_gb);
    broker_->ShowMsg("E", "000032", {Variant("100% 完成"_gb)});
    EXPECT_EQ(LastDialog().text, "100% 完成 "_gb);
    const auto asked = shell_.CallsOf("Manager.GetMessage");
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[0][0].Type(), platform::varOleStr);
    EXPECT_EQ(Utf8(asked[0][0]), "E");
    EXPECT_EQ(Utf8(asked[0][1]), "100187");
    EXPECT_EQ(host_.afterMessages, 3);
}

// Kind T asks the catalogue for kind "E", so the T entry is never used. It then appends a line
// break and the question whether to continue.
TEST_F(ShowMsgTest, TheContinueQuestionUsesTheErrorTextAndAsksToContinue) {
    shell_.messages["T:100187"] = "不该用到";
    // Without an OK button there is no default: unanswered, the question is dismissed.
    EXPECT_EQ(broker_->ShowMsg("T", "100187", {Variant("A01")}), platform::mrCancel);
    EXPECT_EQ(LastDialog().defaultButton, std::nullopt);
    EXPECT_EQ(Utf8(shell_.CallsOf("Manager.GetMessage")[0][0]), "E");
    EXPECT_EQ(LastDialog().text, "代码 A01 已存在 \r\n是否继续?"_gb);
    EXPECT_EQ(LastDialog().buttons, (TMsgDlgButtons{mbYes, mbNo, mbCancel, mbYesToAll}));
}

// A cancelled W throws EAbort before AfterShowMsg runs. With the fourth argument false, the cancel
// is returned instead. That call and the accepted one both reach AfterShowMsg, giving 2.
TEST_F(ShowMsgTest, AWarningThatIsNotAcceptedAbortsSilently) {
    ui().AnswerNextDialog(platform::mrCancel);
    EXPECT_THROW(broker_->ShowMsg("W", "000010"), platform::EAbort);
    EXPECT_EQ(host_.afterMessages, 0);

    ui().AnswerNextDialog(platform::mrCancel);
    EXPECT_EQ(broker_->ShowMsg("W", "000010", {}, false), platform::mrCancel);

    ui().AnswerNextDialog(platform::mrOk);
    EXPECT_EQ(broker_->ShowMsg("W", "000010"), platform::mrOk);
    EXPECT_EQ(host_.afterMessages, 2);
}

// Q, D and T never abort. They return the dialog's modal result as a number: 2 for Cancel, 6 for
// Yes, 7 for No, 10 for Yes to All.
TEST_F(ShowMsgTest, AQuestionAnsweredWithCancelOnlyReturnsIt) {
    ui().AnswerNextDialog(platform::mrCancel);
    EXPECT_EQ(broker_->ShowMsg("Q", "000011"), 2);
    ui().AnswerNextDialog(platform::mrYes);
    EXPECT_EQ(broker_->ShowMsg("D", "000011"), 6);
    ui().AnswerNextDialog(platform::mrNo);
    EXPECT_EQ(broker_->ShowMsg("T", "000011"), 7);
    ui().AnswerNextDialog(platform::mrYesToAll);
    EXPECT_EQ(broker_->ShowMsg("T", "000011"), 10);
}

// On a GB interface every button gets the caption ButtonCaption gives for its name.
TEST_F(ShowMsgTest, ButtonsTakeChineseCaptions) {
    broker_->ShowMsg("T", "100187", {Variant("A01")});
    const std::map<TMsgDlgBtn, std::string> expected = {{mbYes, ButtonCaption("Yes")},
                                                        {mbNo, ButtonCaption("No")},
                                                        {mbCancel, ButtonCaption("Cancel")},
                                                        {mbYesToAll, ButtonCaption("YesToAll")}};
    EXPECT_EQ(Captions(LastDialog()), expected);
    EXPECT_EQ(LastDialog().buttonCaptions.at(mbYes), "是(&Y)"_gb);
}

// Code page 437 for both the interface and the system leaves the dialog's standard English
// captions untouched.
TEST_F(ShowMsgTest, AnEnglishInterfaceKeepsTheStandardCaptions) {
    host_.uiCodePage = "437";
    host_.systemCodePage = "437";
    broker_->ShowMsg("T", "000011");
    const std::map<TMsgDlgBtn, std::string> expected = {
        {mbYes, "&Yes"}, {mbNo, "&No"}, {mbCancel, "Cancel"}, {mbYesToAll, "Yes to &All"}};
    EXPECT_EQ(Captions(LastDialog()), expected);
    broker_->ShowMsg("Q", "000011");
    EXPECT_EQ(Captions(LastDialog()),
              (std::map<TMsgDlgBtn, std::string>{{mbOK, "OK"}, {mbCancel, "Cancel"}}));
    EXPECT_EQ(LastDialog().text, "是否保存? "_gb);  // no blanks: no conversion, a GB system
}

// A requested default applies only when the dialog has that button, and Q defaults to OK when none
// is asked for. A D dialog with no default that nobody answers returns mrCancel, but an E dialog
// left the same way returns mrOk.
TEST_F(ShowMsgTest, TheDefaultButtonIsTheOneAskedFor) {
    broker_->ShowMsg("Q", "000011", {}, true, mbCancel);
    EXPECT_EQ(LastDialog().defaultButton, mbCancel);
    broker_->ShowMsg("D", "000011", {}, true, mbNo);
    EXPECT_EQ(LastDialog().defaultButton, mbNo);
    broker_->ShowMsg("Q", "000011");
    EXPECT_EQ(LastDialog().defaultButton, mbOK);
    // Without such a button no button is the default; a dialog nobody answers is dismissed.
    EXPECT_EQ(broker_->ShowMsg("D", "000011", {}, true, mbOK), platform::mrCancel);
    EXPECT_EQ(LastDialog().defaultButton, std::nullopt);
    EXPECT_EQ(broker_->ShowMsg("E", "000011", {}, true, mbYes), platform::mrOk);
    EXPECT_EQ(LastDialog().defaultButton, std::nullopt);
}

// With uiConvert 2 on code page 950, the catalogue text is converted to Big5 before %s is filled.
// Four blanks, the formatting blank, a line break, the converted question and six blanks follow.
// The captions and the charset switch to Big5, and the user message sink is silenced, then
// restored.
TEST_F(ShowMsgTest, ABig5InterfaceConvertsTextsAndCaptionsAndAppendsBlanks) {
    // This installation has no code table; the conversion tells the user so and converts anyway.
    const UserMessageSink previous = SetUserMessageSink([](const std::string&) {});
    host_.uiConvert = 2;
    host_.uiCodePage = "950";
    broker_->ShowMsg("T", "100187", {Variant("A01")});
    const platform::MessageDialog& dialog = LastDialog();
    // The placeholder survives the conversion; the argument goes in after it.
    const std::string catalogue = platform::StringReplaceAll(GBToBig5Text("代码 %s 已存在"_gb), "%s", "A01");
    EXPECT_EQ(dialog.text, catalogue + "    " + " " + "\r\n" + GBToBig5Text("是否继续?"_gb) + "      ");
    EXPECT_EQ(dialog.buttonCaptions.at(mbYes), GBToBig5Text(ButtonCaption("Yes")));
    EXPECT_NE(dialog.buttonCaptions.at(mbYes), ButtonCaption("Yes"));
    EXPECT_EQ(dialog.Font().Charset(), platform::CHINESEBIG5_CHARSET);
    SetUserMessageSink(previous);
}

// uiConvert 4 on a 950 system gives the text the same four, one and six blanks as a converted
// text. The charset and the button captions stay GB.
TEST_F(ShowMsgTest, AGbInterfaceOnABig5SystemKeepsGbFonts) {
    host_.uiConvert = 4;
    host_.systemCodePage = "950";
    broker_->ShowMsg("E", "000032", {Variant("文本"_gb)});
    EXPECT_EQ(LastDialog().text, "文本"_gb + "    " + " " + "      ");
    EXPECT_EQ(LastDialog().Font().Charset(), platform::GB2312_CHARSET);
    EXPECT_EQ(LastDialog().buttonCaptions.at(mbOK), "确定"_gb);
}

TEST_F(ShowMsgTest, ASystemThatIsNotGbGetsTheBlanksOfAConvertedText) {
    // This overrides the fixture's 936 for this test only.
    const testsupport::ScopedEnv big5System("QVR_ACP", "950");
    broker_->ShowMsg("E", "000032", {Variant("x")});
    EXPECT_EQ(LastDialog().text, "x       ");  // the formatting blank and six more
}

// Without a Manager the catalogue text is empty, so the dialog shows only the appended blank and
// still returns mrOk.
TEST_F(ShowMsgTest, WithoutAManagerTheTextIsEmpty) {
    broker_->Manager = Variant();
    EXPECT_EQ(broker_->ShowMsg("E", "000032", {Variant("x")}), platform::mrOk);
    EXPECT_EQ(LastDialog().text, " ");
    EXPECT_EQ(broker_->GetMessageText("E", "000032"), "");
}

// A broker with neither owner nor host still shows dialogs, only without a caption.
TEST_F(ShowMsgTest, ABrokerWithoutAFormShowsUncaptionedDialogs) {
    TBrokers broker(nullptr, nullptr);
    broker.Manager = Variant(shell_.manager);
    ui().AnswerNextDialog(platform::mrCancel);
    EXPECT_EQ(broker.ShowMsg("Q", "000011"), platform::mrCancel);
    EXPECT_EQ(LastDialog().caption, "");
    EXPECT_EQ(LastDialog().text, "是否保存? "_gb);
}

// GetMessageText returns the raw catalogue text as GB, with its placeholders unfilled and no blank
// appended. An unknown code gives empty text.
TEST_F(ShowMsgTest, TheCatalogueTextComesBackAsGb) {
    EXPECT_EQ(broker_->GetMessageText("E", "100187"), "代码 %s 已存在"_gb);
    EXPECT_EQ(broker_->GetMessageText("E", "999999"), "");
}

// An exception from GetMessage reaches the caller before any dialog is built.
TEST_F(ShowMsgTest, AFailingCatalogueReachesTheCaller) {
    shell_.manager->RegisterMethod(
        "GetMessage", [](std::span<Variant>) -> Variant { throw platform::EOleError("no catalogue"); });
    EXPECT_THROW(broker_->ShowMsg("E", "000032", {Variant("x")}), platform::EOleError);
    EXPECT_TRUE(ui().Dialogs().empty());
}

struct FormatCase {
    const char* label;
    const char* format;  ///< UTF-8
    std::vector<Variant> args;
    const char* expected;  ///< UTF-8, without the blank ShowMsg appends
};

class MessageFormatTest : public ShowMsgTest, public ::testing::WithParamInterface<FormatCase> {};

// The expected text is turned into design text and given the one blank ShowMsg always appends.
TEST_P(MessageFormatTest, FormatsLikeDelphi) {
    shell_.messages["E:000099"] = GetParam().format;
    broker_->ShowMsg("E", "000099", GetParam().args);
    EXPECT_EQ(LastDialog().text, platform::DesignText(GetParam().expected) + " ");
}

// "%d" also accepts numeric text, and "%.3d" pads after the minus sign. A precision counts bytes,
// so 2 keeps one GB character. Missing arguments give an empty text and 0, while "%x" and a
// trailing "%" are kept literally.
INSTANTIATE_TEST_SUITE_P(
    Directives, MessageFormatTest,
    ::testing::Values(FormatCase{"Text", "[%s]", {Variant("甲"_gb)}, "[甲]"},
                      FormatCase{"Number", "%d行", {Variant(12)}, "12行"},
                      FormatCase{"NumberText", "%d", {Variant("7")}, "7"},
                      FormatCase{"Negative", "%.3d", {Variant(-5)}, "-005"},
                      FormatCase{"Width", "[%5s|%-4d]", {Variant("ab"), Variant(3)}, "[   ab|3   ]"},
                      FormatCase{"Precision", "%.2s", {Variant("甲乙"_gb)}, "甲"},
                      FormatCase{"Percent", "100%%", {}, "100%"},
                      FormatCase{"MissingArgument", "%s和%d", {}, "和0"},
                      FormatCase{"OtherDirective", "%x %s", {Variant("a")}, "%x a"},
                      FormatCase{"TrailingPercent", "50%", {}, "50%"}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace framework::testing
