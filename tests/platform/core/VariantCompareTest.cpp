/*
 * Checks Variant::Compare and the comparison operators across numeric kinds, narrow and wide text,
 * Empty, Null and arrays. CompareOutcome maps the std::partial_ordering result, or the kind of
 * exception thrown, to an Outcome. The table test runs every case in both orders and expects the
 * mirror image of the outcome the second time.
 */
#include "platform/core/Variant.h"

#include <gtest/gtest.h>

#include "platform/core/DateTime.h"
#include "platform/core/Exceptions.h"

namespace platform {
namespace {

enum class Outcome { Less, Equal, Greater, Unordered, CastError, InvalidOperation };

struct CompareCase {
    const char* name;
    Variant a;
    Variant b;
    Outcome expected;
};

// The cast-error handler comes first, so a cast error is reported as CastError even if
// EVariantTypeCastError is a kind of EVariantError.
Outcome CompareOutcome(const Variant& a, const Variant& b) {
    try {
        const std::partial_ordering order = a.Compare(b);
        if (order == std::partial_ordering::less) return Outcome::Less;
        if (order == std::partial_ordering::equivalent) return Outcome::Equal;
        if (order == std::partial_ordering::greater) return Outcome::Greater;
        // Any result that is not less, equivalent or greater is partial_ordering::unordered, which
        // is what Null gives against any value other than Null.
        return Outcome::Unordered;
    } catch (const EVariantTypeCastError&) {
        return Outcome::CastError;
    } catch (const EVariantError&) {
        return Outcome::InvalidOperation;
    }
}

// Swapping the operands swaps Less and Greater; Equal, Unordered and both errors stay the same.
Outcome Mirrored(Outcome outcome) {
    if (outcome == Outcome::Less) return Outcome::Greater;
    if (outcome == Outcome::Greater) return Outcome::Less;
    return outcome;
}

TEST(VariantCompareTest, OutcomesAndTheirMirrorImages) {
    const TDateTime march7 = EncodeDate(2004, 3, 7);
    // Currency is scaled by 10000, so Currency{15000} is 1.5. The int64 case differs only beyond
    // 2^53, where a double cannot tell the two values apart, so they must be compared as integers.
    // True is -1, which is why true sorts below false.
    const CompareCase cases[] = {
        // numbers across kinds
        {"int and double", 1, 1.0, Outcome::Equal},
        {"int below double", 1, 1.5, Outcome::Less},
        {"currency and double", Currency{15000}, 1.5, Outcome::Equal},
        {"currency and currency", Currency{1}, Currency{2}, Outcome::Less},
        {"int64 exactly", 9007199254740993LL, 9007199254740992LL, Outcome::Greater},
        {"byte and int", Variant::FromByte(200), 200, Outcome::Equal},
        {"single and double", Variant::FromSingle(0.5f), 0.5, Outcome::Equal},
        {"date and number", Variant::FromDate(march7), march7, Outcome::Equal},
        {"true is minus one", true, -1, Outcome::Equal},
        {"true below false", true, false, Outcome::Less},
        // texts
        {"texts", "abc", "abd", Outcome::Less},
        {"case-sensitive", "abc", "ABC", Outcome::Greater},
        {"bytes are unsigned", "\xB0", "a", Outcome::Greater},
        {"prefix", "ab", "abc", Outcome::Less},
        {"wide and wide", u"b", u"a", Outcome::Greater},
        {"wide and ansi", u"中文", "\xD6\xD0\xCE\xC4", Outcome::Equal},
        // text against other kinds
        {"numeric text and number", "10", 9, Outcome::Greater},
        {"float text and number", "1.50", 1.5, Outcome::Equal},
        {"text and number", "abc", 1, Outcome::CastError},
        {"text and boolean", "true", true, Outcome::Equal},
        {"text and date", "2004/03/07", Variant::FromDate(march7), Outcome::Equal},
        // empty and null
        {"empty and empty", Variant(), Variant(), Outcome::Equal},
        {"empty and empty text", Variant(), "", Outcome::Equal},
        {"empty and zero", Variant(), 0, Outcome::Equal},
        {"empty and false", Variant(), false, Outcome::Equal},
        {"empty and text", Variant(), "a", Outcome::Less},
        {"empty and number", Variant(), 1, Outcome::Less},
        {"null and null", Variant::Null(), Variant::Null(), Outcome::Equal},
        {"null and zero", Variant::Null(), 0, Outcome::Unordered},
        {"null and empty", Variant::Null(), Variant(), Outcome::Unordered},
        {"null and text", Variant::Null(), "", Outcome::Unordered},
        // arrays cannot be compared
        {"arrays", Variant::ArrayOf({1}), Variant::ArrayOf({1}), Outcome::InvalidOperation},
        {"array and null", Variant::ArrayOf({}), Variant::Null(), Outcome::InvalidOperation},
    };
    // Checking each case in both orders shows that the result does not depend on operand order.
    for (const CompareCase& c : cases) {
        EXPECT_EQ(CompareOutcome(c.a, c.b), c.expected) << c.name;
        EXPECT_EQ(CompareOutcome(c.b, c.a), Mirrored(c.expected)) << c.name << " (mirrored)";
    }
}

TEST(VariantCompareTest, OperatorsFollowCompare) {
    EXPECT_TRUE(Variant(5) == 5);
    EXPECT_TRUE(Variant("5") == 5);
    EXPECT_TRUE(Variant("a") != "A");
    EXPECT_TRUE(Variant::Null() == Variant::Null());
    // Null is unordered against 0, so != is true while both < and > are false.
    EXPECT_TRUE(Variant::Null() != 0);
    EXPECT_FALSE(Variant::Null() < 0);
    EXPECT_FALSE(Variant::Null() > 0);
    EXPECT_TRUE(Variant(1) < 2.5);
}

}  // namespace
}  // namespace platform
