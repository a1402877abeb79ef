// The calculator service: arithmetic only, with a value a number field takes.
#include "host/helm/services/Calculator.h"

#include "platform/automation/Dispatch.h"
#include "platform/core/DesignText.h"
#include "platform/vcl/Edit.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/Label.h"
#include "tests/host/helm/services/ServicesFixture.h"

#include <gtest/gtest.h>

#include <optional>

namespace helmtest {
namespace {

using platform::Variant;

// EvaluateArithmetic returns a double and CalcValueText renders it. ^ groups to the right: 2^3^2
// is 2^9, which is 512. A trailing % divides by 100, so 12.50% is 0.125. Commas are thousands
// separators, so 1,234.5+0.5 is 1235. Outer blanks are ignored. The text drops trailing zeros,
// renders 0*-1 as "0" and shows 0.1+0.2 as "0.3".
TEST(CalculatorTest, ArithmeticGivesItsValue) {
    const std::pair<const char*, const char*> cases[] = {
        {"1+2*3", "7"},   {"(1+2)*3", "9"}, {"-2.5*2", "-5"},    {"10/4", "2.5"},
        {"2^10", "1024"}, {"2^3^2", "512"}, {"12.50%", "0.125"}, {"1,234.5+0.5", "1235"},
        {" 3 ", "3"},     {"0*-1", "0"},    {"0.1+0.2", "0.3"},
    };
    for (const auto& [expression, value] : cases)
        EXPECT_EQ(helm::CalcValueText(helm::EvaluateArithmetic(expression)), value) << expression;
}

// Each refusal throws ECalcError, and Fault() names its class. DivisionByZero applies even to a
// computed divisor such as 5/(2-2). NotArithmetic covers functions, names, assignment, comparison,
// ?:, && and exponent notation like 1e3. Malformed covers a dangling operator, an unclosed
// parenthesis, empty input and two numbers with nothing between. OutOfRange covers a result beyond
// double range, such as 10^400.
TEST(CalculatorTest, AnythingElseIsRefusedWithItsReason) {
    using helm::CalcFault;
    const std::pair<const char*, CalcFault> cases[] = {
        {"1/0", CalcFault::DivisionByZero},   {"5/(2-2)", CalcFault::DivisionByZero},
        {"sin(1)", CalcFault::NotArithmetic}, {"_pi*2", CalcFault::NotArithmetic},
        {"a=1", CalcFault::NotArithmetic},    {"1<2", CalcFault::NotArithmetic},
        {"1?2:3", CalcFault::NotArithmetic},  {"1&&1", CalcFault::NotArithmetic},
        {"1e3", CalcFault::NotArithmetic},    {"1+", CalcFault::Malformed},
        {"(1", CalcFault::Malformed},         {"", CalcFault::Malformed},
        {"1 2", CalcFault::Malformed},        {"10^400", CalcFault::OutOfRange},
    };
    for (const auto& [expression, fault] : cases) {
        try {
            const double value = helm::EvaluateArithmetic(expression);
            ADD_FAILURE() << expression << " gave " << value;
        } catch (const helm::ECalcError& error) {
            EXPECT_EQ(error.Fault(), fault) << expression << ": " << error.Message();
        }
    }
}

// GetCalcValue on Com_F2Window opens a modal calculator. Each test therefore queues its form steps
// with ui().AddModalStep before calling Calc, which passes the expression and 0.
class CalcServiceTest : public ServicesFixture {
  protected:
    Variant Calc(const char* expression) {
        std::vector<Variant> args = {expression, 0};
        return Call(Service(NewManager(), "Com_F2Window"), "GetCalcValue", args);
    }
};

// The edit starts with the passed text and the label follows every change: "100" shows "= 100",
// then "100*3+2" shows "= 302". OK answers the value as text, with no dialog.
TEST_F(CalcServiceTest, TheWindowStartsFromTheTextAndAnswersTheValueTaken) {
    ui().AddModalStep([](platform::TCustomForm& form) {
        EXPECT_EQ(form.Name(), "frmCalculator");
        EXPECT_EQ(Find<platform::TEdit>(form, "edExpression").Text(), "100");
        EXPECT_EQ(Find<platform::TLabel>(form, "lblValue").Caption(), "= 100");
        Find<platform::TEdit>(form, "edExpression").SetText("100*3+2");
        EXPECT_EQ(Find<platform::TLabel>(form, "lblValue").Caption(), "= 302");
        Click(form, "btnOK");
    });
    EXPECT_EQ(Calc("100").AsString(), "302");
    EXPECT_TRUE(ui().Dialogs().empty());
}

// For 1/0 the label shows the division-by-zero text. OK then beeps once and takes nothing, so a
// second queued step must cancel. The call then answers an empty Variant.
TEST_F(CalcServiceTest, AnExpressionWithoutValueSaysWhyAndIsNotTaken) {
    ui().AddModalStep([](platform::TCustomForm& form) {
        EXPECT_EQ(Find<platform::TLabel>(form, "lblValue").Caption(), platform::DesignText("除数不能为零"));
        Click(form, "btnOK");  // no value: the window stays
    });
    ui().AddModalStep([](platform::TCustomForm& form) { Click(form, "btnCancel"); });
    EXPECT_TRUE(Calc("1/0").IsEmpty());
    EXPECT_EQ(ui().Beeps(), 1);
}

}  // namespace
}  // namespace helmtest
