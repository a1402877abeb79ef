// Percentages, numbers within their digit definitions, and the code-page handlers of string fields.
#include "tests/framework/data/RadicalFieldTextTestSupport.h"

#include "platform/core/AnsiString.h"
#include "platform/core/DesignText.h"
#include "platform/db/Field.h"

namespace framework::test {
namespace {

using platform::Variant;

TEST_F(FieldTextTest, PercentEntries) {
    Bind("PCT", "PercentFieldSetText");
    // Spaces inside the text are ignored. " 12. 5 %" reads as 12.5 and stores 12.5 / 100 = 0.125.
    const std::pair<std::string, double> cases[] = {
        {"12.50%", 0.125}, {" 12. 5 %", 0.125}, {"-5.00%", -0.05}, {"100.00%", 1.0},
        {"12%", 0.12},     {"   .  %", 0},      {"", 0},           {"abc.de%", 0},
        {"1.2.3%", 0},     {"12.x%", 0},
    };
    for (const auto& [typed, stored] : cases) {
        // Each case starts from 0.5. A stored 0 therefore shows that an unreadable text such as
        // "1.2.3%" or "abc.de%" replaced the value rather than being refused.
        Field("PCT").SetAsFloat(0.5);
        Field("PCT").SetText(typed);
        EXPECT_DOUBLE_EQ(Field("PCT").AsFloat(), stored) << "'" << typed << "'";
    }
}

TEST_F(FieldTextTest, PercentShown) {
    Bind("PCT", "PercentFieldGetText");
    // The field starts null, and a null field is expected to display as an empty text.
    EXPECT_EQ(Shown("PCT"), "");
    Field("PCT").SetAsFloat(0.125);
    // Values show with two decimals, so 0.125 shows as 12.50%.
    EXPECT_EQ(Shown("PCT"), "12.50%");
    Field("PCT").SetAsFloat(-0.05);
    EXPECT_EQ(Shown("PCT"), "-5.00%");
}

class NumberFieldTest : public FieldTextTest {
  protected:
    NumberFieldTest() {
        // "Amount" is the label that the error arguments are expected to carry, as the digit-limit
        // test checks.
        Bind("AMT", "NumberFieldSetText").SetDisplayLabel("Amount");
        Bind("QTY", "NumberFieldSetText");
    }
};

TEST_F(NumberFieldTest, TextsReadAsNumbers) {
    const std::pair<std::string, double> cases[] = {
        {"1,234.5", 1234.5}, {" 12 ", 12}, {"-3.25", -3.25}, {"", 0}, {"abc", 0}, {"1.2.3", 0}, {"$10", 0},
    };
    for (const auto& [typed, stored] : cases) {
        // Starting from 7 makes the stored 0 of "abc", "1.2.3" and "$10" visible. None of these
        // entries is reported through ShowError.
        Field("AMT").SetAsFloat(7);
        Field("AMT").SetText(typed);
        EXPECT_DOUBLE_EQ(Field("AMT").AsFloat(), stored) << "'" << typed << "'";
    }
    EXPECT_TRUE(host_.errors.empty());
}

TEST_F(NumberFieldTest, RoundedToTheRegisteredDecimals) {
    // host_.decimals is what RegisteredDecimals answers, and the entry is rounded to that many
    // decimals. 2.675 becomes 2.68 and -2.675 becomes -2.68, so halves go away from zero for both
    // signs.
    host_.decimals = 2;
    Field("AMT").SetText("2.675");
    EXPECT_DOUBLE_EQ(Field("AMT").AsFloat(), 2.68);
    Field("AMT").SetText("-2.675");
    EXPECT_DOUBLE_EQ(Field("AMT").AsFloat(), -2.68);
}

TEST_F(NumberFieldTest, ValuesBeyondTheDigitsAreRefusedWithZero) {
    struct Case {
        std::optional<int> decimals;
        std::string typed;
        double stored;
        std::string error;
        std::string limit;
    };
    const Case cases[] = {
        {2, "999.99", 999.99, "", ""},
        {2, "999.994", 999.99, "", ""},  // rounds into the limit
        {2, "1000", 0, "100280", "999.99"},
        {2, "999.996", 0, "100280", "999.99"},
        {2, "-1,000", 0, "100288", "-999.99"},
        {1, "999.95", 0, "100280", "999.9"},
        {std::nullopt, "999.5", 0, "100280", "999"},  // without registered decimals only whole nines
        {std::nullopt, "-999", -999, "", ""},
    };
    // With digits {5, 2} the expected limit always keeps three integer nines, and its decimals
    // follow the registered ones: 2 gives 999.99, 1 gives 999.9 and none gives 999. Rounding comes
    // before the check. 999.994 therefore fits as 999.99, while 999.996 rounds to 1000.00 and is
    // refused.
    host_.digits = TDigitDefinition{5, 2};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        host_.decimals = c.decimals;
        host_.errors.clear();
        host_.errorArgs.clear();
        Field("AMT").SetAsFloat(7);
        // A value beyond the limit is refused without an exception. It is reported through
        // ShowError and 0 is stored.
        EXPECT_NO_THROW(Field("AMT").SetText(c.typed));
        EXPECT_DOUBLE_EQ(Field("AMT").AsFloat(), c.stored);
        if (c.error.empty()) {
            EXPECT_TRUE(host_.errors.empty());
            continue;
        }
        // Positive and negative overflow expect different codes. Both carry two arguments: the
        // display label, and the limit as text with a minus sign when the entry was negative.
        ASSERT_EQ(host_.errors, std::vector<std::string>{c.error});
        ASSERT_EQ(host_.errorArgs[0].size(), 2u);
        EXPECT_EQ(host_.errorArgs[0][0].AsString(), "Amount");
        EXPECT_EQ(host_.errorArgs[0][1].AsString(), c.limit);
    }
}

TEST_F(NumberFieldTest, DecimalDigitsOnlyLimit) {
    // Digits {2, 2} leave no integer digit, so the limit is 0.99 and an entry of 1 is refused.
    host_.digits = TDigitDefinition{2, 2};
    host_.decimals = 2;
    Field("AMT").SetText("0.99");
    EXPECT_DOUBLE_EQ(Field("AMT").AsFloat(), 0.99);
    Field("AMT").SetText("1");
    EXPECT_EQ(host_.errorArgs.back()[1].AsString(), "0.99");
    EXPECT_DOUBLE_EQ(Field("AMT").AsFloat(), 0);
}

TEST_F(NumberFieldTest, IntegerFieldsKeepWhatTheyCanHold) {
    Field("QTY").SetText("1,234");
    EXPECT_EQ(Field("QTY").AsInteger(), 1234);
    // 1e12 and -99999999999 lie outside the range of a 32-bit signed integer. Each is expected to
    // store 0 rather than a cut value.
    Field("QTY").SetText("1e12");
    EXPECT_EQ(Field("QTY").AsInteger(), 0);
    Field("QTY").SetText("-99999999999");
    EXPECT_EQ(Field("QTY").AsInteger(), 0);
}

TEST_F(FieldTextTest, NumberHandlerOnATextFieldStoresTheText) {
    // On a string field the number handler keeps the typed text as it is, commas included.
    Bind("NAME", "NumberFieldSetText");
    Field("NAME").SetText("1,234");
    EXPECT_EQ(Field("NAME").AsString(), "1,234");
}

class CodePageFieldTest : public FieldTextTest {
  protected:
    CodePageFieldTest() {
        // Lower case toward the screen and upper case toward the design side make each direction
        // visible. The stored value is the design form, while the display and Text() show the
        // screen form.
        host_.toScreen = [](const std::string& s) { return platform::AnsiLowerCase(s); };
        host_.toDesign = [](const std::string& s) { return platform::AnsiUpperCase(s); };
        Bind("NAME", "DOGetText");
        Bind("NAME", "DOSetText");
    }
};

TEST_F(CodePageFieldTest, TextsPassTheConverterBothWays) {
    Field("NAME").SetText("North");
    EXPECT_EQ(Field("NAME").AsString(), "NORTH");
    EXPECT_EQ(Shown("NAME"), "north");
    EXPECT_EQ(Field("NAME").Text(), "north");
    Field("NAME").SetText("");
    EXPECT_EQ(Field("NAME").AsString(), "");
    // Clear makes the field null, which displays as an empty text.
    Field("NAME").Clear();
    EXPECT_EQ(Shown("NAME"), "");
}

TEST_F(CodePageFieldTest, ATextWithACharacterThatCannotBeStoredIsRefused) {
    Field("NAME").SetText("keep");
    // From here on any text containing '!' is reported as unstorable, with "!" as the character.
    host_.unstorable = [](const std::string& s) {
        return s.find('!') == std::string::npos ? std::nullopt : std::optional<std::string>("!");
    };
    // The refusal is expected to leave the earlier "KEEP" in place, which Enter checks. Its single
    // message argument starts with the field's name followed by a space and contains the
    // character.
    EXPECT_EQ(Enter("NAME", "lost!"), "E:000032");
    ASSERT_EQ(host_.errorArgs.size(), 1u);
    const std::string message = host_.errorArgs[0].at(0).AsString();
    EXPECT_EQ(message.find("NAME "), 0u) << "the field's label first";
    EXPECT_NE(message.find("!"), std::string::npos) << "the character";
    EXPECT_EQ(Enter("NAME", "fine"), "FINE");
}

TEST_F(CodePageFieldTest, NoDoubleByteCharacterIsCutInHalf) {
    // The design conversion is the identity here, so only the byte count decides where the text is
    // cut.
    host_.toDesign = [](const std::string& s) { return s; };
    const std::string typed = "ABCDEFGHI" + platform::DesignText("中");
    // NAME holds 10 bytes. Nine ASCII bytes plus the character make 11, and the whole character is
    // expected to be dropped. With eight bytes before it, the character fills bytes 9 and 10 and
    // only "X" is dropped. Taken together, the two cases fix the character at two bytes in the
    // design text.
    Field("NAME").SetText(typed);
    EXPECT_EQ(Field("NAME").AsString(), "ABCDEFGHI");
    Field("NAME").SetText("ABCDEFGH" + platform::DesignText("中") + "X");
    EXPECT_EQ(Field("NAME").AsString(), "ABCDEFGH" + platform::DesignText("中"));
}

}  // namespace
}  // namespace framework::test
