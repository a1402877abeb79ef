/*
 * Checks FormatFloat against exact expected strings, using one parameterized test fed by three
 * groups of cases: placeholder layouts, rounding, and ";"-separated sections. Each case holds a
 * format, a value and the expected text, and PrintTo shows the format and value when a case is
 * reported.
 */
#include "platform/db/FormatFloat.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

struct FormatCase {
    const char* format;
    double value;
    const char* expected;
};

void PrintTo(const FormatCase& c, std::ostream* os) {
    *os << '"' << c.format << "\" " << c.value;
}

class FormatFloatTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatFloatTest, FormatsAsTheRuntimeDoes) {
    const FormatCase& c = GetParam();
    EXPECT_EQ(FormatFloat(c.format, c.value), c.expected)
        << "format \"" << c.format << "\" value " << c.value;
}

// "0" forces a digit, and "#" shows one only when needed, so 0.5 with "#.##" gives ".5". ","
// groups thousands, and quoted text is copied literally. "00-00" fills its digits from the left,
// so 1234 gives "12-34". An empty format gives the general form.
INSTANTIATE_TEST_SUITE_P(
    Placeholders, FormatFloatTest,
    ::testing::Values(FormatCase{"#,##0.00", 1234567.891, "1,234,567.89"}, FormatCase{"#,##0.00", 0, "0.00"},
                      FormatCase{"#,##0.00", -1234.5, "-1,234.50"}, FormatCase{"#,##0", 999999, "999,999"},
                      FormatCase{"#,##0", 1000, "1,000"}, FormatCase{"#,##0", 999, "999"},
                      FormatCase{"##0.#######", 12.5, "12.5"}, FormatCase{"##0.#######", 100, "100"},
                      FormatCase{"#,##0.#######", 1234567.1234567, "1,234,567.1234567"},
                      FormatCase{"#,##0.00000000000", 1, "1.00000000000"}, FormatCase{"#.##", 0.5, ".5"},
                      FormatCase{"0.##", 5, "5"}, FormatCase{"000", 7, "007"},
                      FormatCase{"00-00", 1234, "12-34"}, FormatCase{"\"$\"#,##0.00", 1234.5, "$1,234.50"},
                      FormatCase{"0.00 'kg'", 2, "2.00 kg"}, FormatCase{"", 1.5, "1.5"}));

// Halves round away from zero, so 2.5 gives 3 and -2.5 gives -3. A value that rounds to zero loses
// its sign, so -0.001 gives "0.00". Rounding can add a digit and a group, so 999.5 gives "1,000".
INSTANTIATE_TEST_SUITE_P(Rounding, FormatFloatTest,
                         ::testing::Values(FormatCase{"0.00", 0.125, "0.13"}, FormatCase{"0", 2.5, "3"},
                                           FormatCase{"0", -2.5, "-3"}, FormatCase{"0.00", 9.999, "10.00"},
                                           FormatCase{"#,##0", 999.5, "1,000"},
                                           FormatCase{"0.00", -0.001, "0.00"}));

// Sections are positive;negative;zero. The zero section applies when the value rounds to zero
// under the first section, so 0.001 gives "zero". The negative section formats the absolute value,
// so -5 gives "(5.00)". An empty negative section falls back to the first section with a minus
// sign.
INSTANTIATE_TEST_SUITE_P(
    Sections, FormatFloatTest,
    ::testing::Values(FormatCase{"0.00;-0.00;zero", 0, "zero"}, FormatCase{"0.00;-0.00;zero", 0.001, "zero"},
                      FormatCase{"0.00;-0.00;zero", -2, "-2.00"}, FormatCase{"0.00;(0.00)", -5, "(5.00)"},
                      FormatCase{"0.00;;zero", -5, "-5.00"}, FormatCase{"0.00;(0.00)", 0, "0.00"},
                      FormatCase{"0.0;\"minus\" 0.0", -1.25, "minus 1.3"}));

}  // namespace
}  // namespace platform
