// The lookup service: the lookup request, its capture for the shell and its replay, and the phrase,
// calculator and character pickers.
#include "framework/data/Brokers.h"

#include "platform/vcl/MessageDialogs.h"
#include "tests/framework/data/BrokersFakeShell.h"

#include <gtest/gtest.h>

namespace framework::testing {
namespace {

// Every lookup test runs on server data with BaseLimited=Y and lookup service code 77, and the
// catalogue entry "E:000032" is bare "%s", so an error dialog shows only its argument.
class LookupTest : public BrokerTest {
  protected:
    LookupTest() {
        broker_->ServerData().SetText("BaseLimited=Y");
        broker_->LookupServiceCode = 77;
        shell_.messages["E:000032"] = "%s";
    }

    /// A lookup of table code "CMSMR1" with window 2 and the text the user typed as condition.
    Variant OpenLookup(Variant& result, platform::HWND handle = 0, bool withThirdText = true) {
        // The texts go in as first "一", second "二", third "三", and the live request sends them in
        // reverse order. A handle of 0 leaves the broker to send the form's own handle instead.
        return broker_->OpenF2Window("CMSMR1", 2, result, "一"_gb, "二"_gb, withThirdText ? "三"_gb : "",
                                     handle, true, false, "A0"_gb, Variant::ArrayOf({"A0"_gb}));
    }
};

// The shell answers with one row holding a code and a name, so the test can check both what the
// broker returns and what it writes to result.
TEST_F(LookupTest, SendsTheNineteenElementRequestAndAnswersTheChoice) {
    ASSERT_TRUE(Connect());
    host_.rights = {33};
    shell_.f2GetData = [](std::span<Variant>) {
        return Variant::ArrayOf({Variant::ArrayOf({Wide("A01"), Wide("甲类")})});
    };
    Variant result;
    const Variant answer = OpenLookup(result);

    const auto calls = shell_.CallsOf("F2Window.F2GetData");
    ASSERT_EQ(calls.size(), 1u);
    // calls[0][0] is the only argument of the single F2GetData call: the request array.
    const auto request = Elements(calls[0][0]);
    ASSERT_EQ(request.size(), 19u);
    EXPECT_EQ(Utf8(request[0]), "CMSMR1");
    EXPECT_EQ(request[1], 2);
    ASSERT_TRUE(request[2].IsArray());
    EXPECT_EQ(Utf8(Elements(request[2])[0]), "A0");
    EXPECT_EQ(request[3], false);
    EXPECT_EQ(Utf8(request[4]), "A0");
    EXPECT_EQ(Utf8(request[5]), "ZEDuvo65");
    EXPECT_EQ(Utf8(request[6]), "DEMO");
    // 4711 is StubHost's default handle, sent because OpenLookup passed 0.
    EXPECT_EQ(request[7], 4711);
    EXPECT_EQ(request[8], 1);
    EXPECT_EQ(request[9], true);
    EXPECT_EQ(request[10], 77);
    EXPECT_EQ(Utf8(request[11]), "三");
    EXPECT_EQ(Utf8(request[12]), "二");
    EXPECT_EQ(Utf8(request[13]), "一");
    EXPECT_EQ(Utf8(request[14]), "Y");
    // Right 33 alone turns on group B and leaves group A off; the full table of rights is in
    // LookupRightsTest.
    EXPECT_EQ(request[15], true);   // group B
    EXPECT_EQ(request[16], false);  // group A
    EXPECT_EQ(request[17].AsDispatch(), shell_.manager);
    EXPECT_EQ(Utf8(request[18]), "QV");
    // Only the texts have to arrive as wide strings; numbers, flags and the Manager keep their own
    // types.
    for (size_t i : {0u, 4u, 5u, 6u, 11u, 12u, 13u, 14u, 18u})
        EXPECT_EQ(request[i].Type(), platform::varOleStr) << i;

    ASSERT_TRUE(answer.IsArray());
    // The wide name from the shell comes back in the answer as GB text, and result holds the same
    // row with the code "A01" first.
    EXPECT_EQ(Elements(Elements(answer)[0])[1].AsString(), "甲类"_gb);
    EXPECT_EQ(Elements(Elements(result)[0])[0].AsString(), "A01");
}

struct RightsCase {
    const char* label;
    std::set<int> rights;
    bool groupB;
    bool groupA;
};

class LookupRightsTest : public LookupTest, public ::testing::WithParamInterface<RightsCase> {};

// Rights 33 and 35 show group B, rights 32 and 34 show group A, and any other right number shows
// neither.
TEST_P(LookupRightsTest, TheRightsSayWhichGroupsMayBeSeen) {
    ASSERT_TRUE(Connect());
    host_.rights = GetParam().rights;
    Variant result;
    OpenLookup(result);
    const auto request = Elements(shell_.CallsOf("F2Window.F2GetData")[0][0]);
    EXPECT_EQ(request[15], GetParam().groupB);
    EXPECT_EQ(request[16], GetParam().groupA);
}

INSTANTIATE_TEST_SUITE_P(Rights, LookupRightsTest,
                         ::testing::Values(RightsCase{"None", {}, false, false},
                                           RightsCase{"Right32", {32}, false, true},
                                           RightsCase{"Right33", {33}, true, false},
                                           RightsCase{"Right34", {34}, false, true},
                                           RightsCase{"Right35", {35}, true, false},
                                           RightsCase{"All", {32, 33, 34, 35}, true, true},
                                           RightsCase{"Others", {31, 36}, false, false}),
                         [](const auto& info) { return std::string(info.param.label); });

// A nonzero handle such as 99 replaces the form's 4711 in request element 7.
TEST_F(LookupTest, AGivenWindowHandleIsSentInsteadOfTheForms) {
    ASSERT_TRUE(Connect());
    Variant result;
    OpenLookup(result, 99);
    EXPECT_EQ(Elements(shell_.CallsOf("F2Window.F2GetData")[0][0])[7], 99);
}

// Without Connect there is no F2Window, so the call returns unassigned and also clears a result
// that held "old".
TEST_F(LookupTest, WithoutALookupObjectTheResultIsUnassigned) {
    Variant result = "old";
    EXPECT_TRUE(OpenLookup(result).IsEmpty());
    EXPECT_TRUE(result.IsEmpty());
}

// In capture mode the broker hands 14 parameters to the host through SetLookupParams and does not
// call F2GetData. Its texts stay GB rather than wide, and result is cleared.
TEST_F(LookupTest, CaptureKeepsTheFourteenParametersForTheShellAndOpensNoWindow) {
    ASSERT_TRUE(Connect());
    host_.lookupMode = TLookupMode::Capture;
    Variant result = "old";
    EXPECT_TRUE(OpenLookup(result).IsEmpty());
    EXPECT_TRUE(result.IsEmpty());
    EXPECT_TRUE(shell_.CallsOf("F2Window.F2GetData").empty());

    const auto params = Elements(host_.lookupParams);
    ASSERT_EQ(params.size(), 14u);
    EXPECT_EQ(params[0], "CMSMR1");
    EXPECT_EQ(params[1], 2);
    EXPECT_EQ(Elements(params[2])[0], "A0"_gb);
    EXPECT_EQ(params[3], 1);
    EXPECT_EQ(params[4], "A0"_gb);
    EXPECT_EQ(params[5], "DEMO");
    EXPECT_EQ(params[6], 77);
    EXPECT_EQ(params[7], "三"_gb);
    EXPECT_EQ(params[8], "二"_gb);
    EXPECT_EQ(params[9], "一"_gb);
    EXPECT_EQ(params[10], "Y");
    EXPECT_EQ(params[11], "");
    EXPECT_EQ(params[12], "");
    EXPECT_EQ(params[13], "9");
}

// Capture works without Connect. When the third text is empty, all three texts are passed empty,
// not just the third.
TEST_F(LookupTest, CaptureWithoutAThirdTextPassesNoTexts) {
    host_.lookupMode = TLookupMode::Capture;
    Variant result;
    OpenLookup(result, 0, false);
    const auto params = Elements(host_.lookupParams);
    ASSERT_EQ(params.size(), 14u);
    EXPECT_EQ(params[7], "");
    EXPECT_EQ(params[8], "");
    EXPECT_EQ(params[9], "");
}

// Replay returns the host's lookupResult without calling the shell. Its texts keep their wide
// type, unlike a live answer, which comes back as GB.
TEST_F(LookupTest, ReplayAnswersTheFormsResultUnchanged) {
    ASSERT_TRUE(Connect());
    host_.lookupMode = TLookupMode::Replay;
    host_.lookupResult = Variant::ArrayOf({Variant::ArrayOf({Wide("A02")})});
    Variant result;
    const Variant answer = OpenLookup(result);
    EXPECT_TRUE(shell_.CallsOf("F2Window.F2GetData").empty());
    EXPECT_EQ(Elements(Elements(answer)[0])[0].Type(), platform::varOleStr);
    EXPECT_EQ(Utf8(Elements(Elements(result)[0])[0]), "A02");
}

// GetPhrase2 gets the user, the company, the handle and the text in args[3], and the picker edits
// args[3] in place. On a return of 0 the broker reads that text back as GB. On -1 it returns empty
// even though the text was changed.
TEST_F(LookupTest, ThePhraseIsTheTextAsThePickerChangedIt) {
    ASSERT_TRUE(Connect());
    shell_.getPhrase2 = [](std::span<Variant> args) {
        args[3] = Wide(Utf8(args[3]) + "有限公司");
        return Variant(0);
    };
    EXPECT_EQ(broker_->GetPhrase("大华"_gb), "大华有限公司"_gb);
    const auto args = shell_.CallsOf("F2Window.GetPhrase2")[0];
    EXPECT_EQ(Utf8(args[0]), "QV");
    EXPECT_EQ(Utf8(args[1]), "ZEDuvo65");
    EXPECT_EQ(args[2], 4711);

    shell_.getPhrase2 = [](std::span<Variant> args) {
        args[3] = Wide("x");
        return Variant(-1);
    };
    EXPECT_EQ(broker_->GetPhrase("大华"_gb), "");
}

// The number the calculator returns, here 3, comes back as the text "3". The form's handle goes in
// as the second argument.
TEST_F(LookupTest, TheCalculatorAnswersText) {
    EXPECT_EQ(broker_->GetCalcValue("1+2"), "");  // no lookup object, no message
    EXPECT_TRUE(ui().Dialogs().empty());

    ASSERT_TRUE(Connect());
    shell_.getCalcValue = [](std::span<Variant> args) { return Variant(Utf8(args[0]) == "1+2" ? 3 : 0); };
    EXPECT_EQ(broker_->GetCalcValue("1+2"), "3");
    EXPECT_EQ(shell_.CallsOf("F2Window.GetCalcValue")[0][1], 4711);
}

// A throwing calculator is caught: the result is empty and one error dialog appears. Its text has
// passed through DesignToScreen, hence the angle brackets, and ends with the blank ShowMsg
// appends.
TEST_F(LookupTest, AFailingCalculatorAsksForItsUpdate) {
    ASSERT_TRUE(Connect());
    shell_.getCalcValue = [](std::span<Variant>) -> Variant { throw platform::EOleError("no calculator"); };
    EXPECT_EQ(broker_->GetCalcValue("1+2"), "");
    ASSERT_EQ(ui().Dialogs().size(), 1u);
    EXPECT_EQ(LastDialog().type, platform::mtError);
    EXPECT_EQ(LastDialog().text, "<"_gb + "请更新R2AvozozI.dll"_gb + "> ");
}

// Without Connect the picker returns unassigned and clears result. After Connect, an empty user
// and company are replaced by the broker's UserID and CompanyID, and handle 0 by the form's 4711,
// sent as wide text.
TEST_F(LookupTest, TheCharacterPickerTakesTheBrokersIdentityForEmptyArguments) {
    Variant result = "old";
    EXPECT_TRUE(broker_->ShowCharacters(1, true, result, 0, "", "").IsEmpty());
    EXPECT_TRUE(result.IsEmpty());

    ASSERT_TRUE(Connect());
    shell_.showCharaters = [](std::span<Variant>) { return Wide("卍"); };
    const Variant answer = broker_->ShowCharacters(1, true, result, 0, "", "");
    EXPECT_EQ(answer, result);
    EXPECT_EQ(Utf8(result), "卍");
    auto args = shell_.CallsOf("F2Window.ShowCharaters")[0];
    ASSERT_EQ(args.size(), 5u);
    EXPECT_EQ(Utf8(args[0]), "QV");
    EXPECT_EQ(Utf8(args[1]), "ZEDuvo65");
    EXPECT_EQ(args[2], 1);
    EXPECT_EQ(args[3], true);
    EXPECT_EQ(args[4].Type(), platform::varOleStr);
    EXPECT_EQ(Utf8(args[4]), "4711");

    // Given values are used as they are: the user "VIEWER" goes first, the company "C02" second,
    // and the handle 12 goes as the text "12".
    broker_->ShowCharacters(2, false, result, 12, "C02", "VIEWER");
    args = shell_.CallsOf("F2Window.ShowCharaters")[1];
    EXPECT_EQ(Utf8(args[0]), "VIEWER");
    EXPECT_EQ(Utf8(args[1]), "C02");
    EXPECT_EQ(Utf8(args[4]), "12");
}

}  // namespace
}  // namespace framework::testing
