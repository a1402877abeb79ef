/*
 * Evaluates typed arithmetic in stages. Grouping commas are stripped first, then any character
 * outside a fixed set is refused, then blank input is refused. What remains goes to a muParser
 * instance with its built-ins removed and only the operators defined here. Parser errors, division
 * by zero and results that are not finite all surface as ECalcError with a CalcFault, so callers
 * catch one type.
 */
#include "host/helm/services/Calculator.h"

#include "platform/core/NumberText.h"

#include <muParser.h>

#include <cctype>
#include <cmath>

namespace helm {
namespace {

// The comma is not in this set, so a comma that is not grouping is refused. Letters never reach
// the parser either, so "2e3" counts as not arithmetic.
constexpr std::string_view kArithmeticCharacters = "0123456789.+-*/^%() \t";

double Add(double a, double b) {
    return a + b;
}
double Subtract(double a, double b) {
    return a - b;
}
double Multiply(double a, double b) {
    return a * b;
}
double Power(double a, double b) {
    return std::pow(a, b);
}
double Hundredths(double a) {
    return a / 100;
}

// Thrown from inside Eval, this carries DivisionByZero to the caller instead of a parser error.
double Divide(double a, double b) {
    if (b == 0) throw ECalcError(CalcFault::DivisionByZero, "Division by zero");
    return a / b;
}

// Grouping commas sit between digits; any other comma is not arithmetic.
std::string WithoutThousandsSeparators(std::string_view text) {
    std::string plain;
    for (size_t i = 0; i < text.size(); ++i) {
        // For example "1,234.50" becomes "1234.50". The commas in "1,,2" or "(1),2" stay and are
        // refused afterwards.
        const bool grouping = text[i] == ',' && i > 0 && i + 1 < text.size() &&
                              std::isdigit(static_cast<unsigned char>(text[i - 1])) &&
                              std::isdigit(static_cast<unsigned char>(text[i + 1]));
        if (!grouping) plain += text[i];
    }
    return plain;
}

// A parser that knows the four operations, power, signs and "%", and nothing else: no constants,
// functions, variables, comparisons, logic or assignment.
void MakeArithmetic(mu::Parser& parser) {
    // Infix operators are not cleared, so signs such as "-2" still parse.
    parser.EnableBuiltInOprt(false);
    parser.ClearConst();
    parser.ClearFun();
    parser.ClearPostfixOprt();
    parser.DefineOprt("+", Add, mu::prADD_SUB);
    parser.DefineOprt("-", Subtract, mu::prADD_SUB);
    parser.DefineOprt("*", Multiply, mu::prMUL_DIV);
    parser.DefineOprt("/", Divide, mu::prMUL_DIV);
    // Right association makes 2^3^2 equal 2^9, that is 512.
    parser.DefineOprt("^", Power, mu::prPOW, mu::oaRIGHT);
    // "50%" evaluates to 0.5.
    parser.DefinePostfixOprt("%", Hundredths, false);
}

}  // namespace

double EvaluateArithmetic(std::string_view expression) {
    const std::string text = WithoutThousandsSeparators(expression);
    // The check runs on the stripped text, but the message quotes the expression as typed.
    if (text.find_first_not_of(kArithmeticCharacters) != std::string::npos)
        throw ECalcError(CalcFault::NotArithmetic, "\"" + std::string(expression) +
                                                       "\" is not arithmetic: only numbers, + - * / ^ % and "
                                                       "parentheses are calculated");
    // Catches empty or blank-only input before the parser sees it.
    if (text.find_first_not_of(" \t") == std::string::npos)
        throw ECalcError(CalcFault::Malformed, "There is nothing to calculate");
    double value = 0;
    try {
        // A new parser for each call means no state is shared between evaluations.
        mu::Parser parser;
        MakeArithmetic(parser);
        parser.SetExpr(text);
        value = parser.Eval();
    } catch (const mu::Parser::exception_type& error) {
        throw ECalcError(CalcFault::Malformed,
                         "\"" + std::string(expression) + "\" cannot be calculated: " + error.GetMsg());
    }
    // For example "10^400" overflows to infinity and is reported as out of range.
    if (!std::isfinite(value))
        throw ECalcError(CalcFault::OutOfRange,
                         "The value of \"" + std::string(expression) + "\" is out of range");
    return value;
}

std::string CalcValueText(double value) {
    // Minus zero from "-0" or "0*-1" reads as plain zero.
    return platform::FloatToStr(value == 0 ? 0.0 : value);
}

}  // namespace helm
