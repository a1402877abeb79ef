#pragma once
// The calculator service: the value of an arithmetic expression typed into a number field.

#include "platform/core/Exceptions.h"

#include <string>
#include <string_view>

namespace helm {

enum class CalcFault { NotArithmetic, Malformed, DivisionByZero, OutOfRange };

/// Why an expression has no value; the message (English) names the expression.
class ECalcError : public platform::NamedException<"ECalcError"> {
  public:
    ECalcError(CalcFault fault, std::string message) : NamedException(std::move(message)), fault_(fault) {}
    CalcFault Fault() const { return fault_; }

  private:
    CalcFault fault_;
};

/// The value of `expression`: numbers with + - * / ^ (power), parentheses, signs and a trailing "%"
/// for hundredths; blanks and the thousands separators of formatted numbers ("1,234.50") are allowed.
/// Nothing else is: no names, functions, comparisons or assignments. ECalcError otherwise, and for
/// a division by zero or a value out of range.
double EvaluateArithmetic(std::string_view expression);

/// The value as a number field takes it: "3", "0.125", "-2.5".
std::string CalcValueText(double value);

}  // namespace helm
