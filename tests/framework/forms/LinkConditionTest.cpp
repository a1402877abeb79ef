// Links to other jobs: which definition row a record follows and the condition the other job starts
// with, for each shape of link, with every value's quotes doubled.
#include "framework/forms/LinkCondition.h"

#include "platform/core/DesignText.h"

#include <gtest/gtest.h>

#include <map>

namespace framework::testing {
namespace {

using namespace platform::literals;
using platform::Variant;

// The row's program is always "PTCI08". The arguments fill the row in order as two source fields,
// two target fields and an optional separator, which defaults to empty.
TLinkRow Link(std::string a, std::string b, std::string x, std::string y, std::string separator = "") {
    return {std::move(a), std::move(b), "PTCI08", std::move(x), std::move(y), std::move(separator)};
}

// Each case gives two source values and a dialect, and expects the condition to be built exactly,
// or no condition at all.
TEST(LinkConditionTest, EveryShapeOfLinkGivesItsCondition) {
    struct Case {
        const char* what;
        TLinkRow row;
        std::string valueA;
        std::string valueB;
        // Selects the SQL dialect. In these cases 0 joins with + and SUBSTRING, and 1 joins with
        // ||.
        uint8_t sqlType;
        // std::nullopt means no condition is built, as when every value is blank.
        std::optional<std::string> condition;
    };
    // Worked lengths: in "joined targets, dialect 0" the 18-character value is cut to its first
    // 15, "1234567890ABCDE". In the "cut" case, 14 digits plus one double-byte character need 16
    // bytes, so the character is dropped whole and 14 remain.
    const Case cases[] = {
        {"one field", Link("MR002", "MR002", "MR002", "MR002"), "C01", "C01", 0, "MR002='C01'"},
        {"one field, blank", Link("MR002", "MR002", "MR002", "MR002"), "  ", "  ", 0, std::nullopt},
        {"two fields to two", Link("MR001", "MR002", "MR001", "MR002"), "1", "A01", 0,
         "MR001='1' and MR002='A01'"},
        {"two fields, one blank", Link("MR001", "MR002", "MR001", "MR002"), " ", "A01", 0,
         "MR001=' ' and MR002='A01'"},
        {"two fields, both blank", Link("MR001", "MR002", "MR001", "MR002"), "", " ", 0, std::nullopt},
        {"two fields joined", Link("MR001", "MR002", "CODE", "CODE", "-"), "1", "A01", 0, "CODE='1-A01'"},
        {"two fields joined bare", Link("MR001", "MR002", "CODE", "CODE"), "1", "A01", 0, "CODE='1A01'"},
        {"split, dialect 0", Link("CODE", "CODE", "X", "Y", "-"), "A-12", "A-12", 0,
         "SUBSTRING(X,1,1)+'-'+SUBSTRING(Y,1,2)='A-12'"},
        {"split, dialect 1", Link("CODE", "CODE", "X", "Y", "-"), "A-12", "A-12", 1, "X||'-'||Y='A-12'"},
        {"split, nothing", Link("CODE", "CODE", "X", "Y", "-"), " - ", " - ", 0, std::nullopt},
        {"joined targets, dialect 0", Link("CODE", "CODE", "X", "Y"), "1234567890ABCDEFGH", "", 0,
         "X+Y='1234567890ABCDE'"},
        {"joined targets, dialect 1", Link("CODE", "CODE", "X", "Y"), "A12", "", 1, "X||Y='A12'"},
        // A cut never leaves half a double-byte character.
        {"joined targets, cut", Link("CODE", "CODE", "X", "Y"), std::string("12345678901234") + "名"_gb, "",
         0, "X+Y='12345678901234'"},
        // Values come as they stand, but a quote in them is doubled: it finds that value, nothing else.
        {"quote", Link("MR002", "MR002", "MR002", "MR002"), "O'Brien", "", 0, "MR002='O''Brien'"},
        {"injection", Link("MR002", "MR002", "MR002", "MR002"), "x' or '1'='1", "", 0,
         "MR002='x'' or ''1''=''1'"},
        {"quote after a double-byte character", Link("MR002", "MR002", "MR002", "MR002"), "名'"_gb, "", 0,
         "MR002='" + "名''"_gb + "'"},
        {"quote after a lone lead byte", Link("MR002", "MR002", "MR002", "MR002"), "A\xC3'", "", 0,
         "MR002='A\xC3'''"},
        {"quote in joined values", Link("MR001", "MR002", "X", "Y"), "a'", "'b", 0, "X='a''' and Y='''b'"},
        {"quote in a separator", Link("CODE", "CODE", "X", "Y", "'"), "A'B", "", 1, "X||''''||Y='A''B'"},
    };
    // c.what names the failing case in the message.
    for (const Case& c : cases)
        EXPECT_EQ(BuildLinkCondition(c.row, c.valueA, c.valueB, c.sqlType), c.condition) << c.what;
}

// A ten-element definition row. The padded " MR002 " and " PTCI08 " test trimming, the
// discriminator field sits at index 1, the target fills indexes 5 and 6, and the discriminator
// value sits at index 8.
Variant DefinitionRow(const char* discriminatorField, const char* target, const char* discriminator) {
    return Variant::ArrayOf(
        {"1", discriminatorField, " MR002 ", "MR002", " PTCI08 ", target, target, "", discriminator, "1"});
}

// Only the first row's discriminator field counts. When it is empty, the first row is taken. When
// it names MR001, the row whose trimmed discriminator equals the record's "2" is taken, which is
// the third row here.
TEST(LinkConditionTest, TheDiscriminatorOfTheFirstRowChoosesTheRow) {
    const std::map<std::string, std::string> record = {{"MR001", "2"}};
    // record.at throws for any other name, so the test also fails if a field other than MR001 is
    // looked up.
    const auto valueOf = [&record](const std::string& name) { return record.at(name); };

    const auto plain = ChooseLinkRow(
        Variant::ArrayOf({DefinitionRow("", "MR002", ""), DefinitionRow("", "MR003", "")}), valueOf);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->TargetX, "MR002");
    EXPECT_EQ(plain->Program, "PTCI08") << "trimmed";
    EXPECT_EQ(plain->SourceA, "MR002");

    const auto chosen =
        ChooseLinkRow(Variant::ArrayOf({DefinitionRow(" MR001 ", "MR002", "1"),
                                        DefinitionRow("", "MR003", " "), DefinitionRow("", "MR004", " 2 ")}),
                      valueOf);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->TargetX, "MR004");

    EXPECT_FALSE(ChooseLinkRow(
        Variant::ArrayOf({DefinitionRow("MR001", "MR002", ""), DefinitionRow("", "MR003", "")}), valueOf))
        << "rows with an empty discriminator never match";
    // A null Variant and an empty array both give no row.
    EXPECT_FALSE(ChooseLinkRow(Variant(), valueOf));
    EXPECT_FALSE(ChooseLinkRow(Variant::ArrayOf({}), valueOf));
}

}  // namespace
}  // namespace framework::testing
