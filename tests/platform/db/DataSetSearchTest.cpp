// Locate and Lookup over the held rows.
#include "platform/core/Exceptions.h"
#include "platform/db/Field.h"
#include "tests/platform/db/DbTestSupport.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

class DataSetSearchTest : public ::testing::Test {
  protected:
    // Four rows. North at row 1 and north at row 3 differ only in case, and rows 2 and 4 share QTY
    // 2, which the key cases use to test case and multi-field matching.
    DataSetSearchTest() : dataSet_(dbtest::MakeLocalDataSet()) {
        dataSet_->CreateDataSet();
        dbtest::AppendRows(
            *dataSet_, {{"A01", "North", 1}, {"A02", "South", 2}, {"B01", "north", 3}, {"B02", "East", 2}});
        dataSet_->First();
    }

    std::unique_ptr<TClientDataSet> dataSet_;
};

// recNo is the row expected after Locate, or 0 when nothing should match.
struct LocateCase {
    const char* fields;
    Variant values;
    TLocateOptions options;
    int recNo;  // 0: not found
};

// Bits prints the option set as a number.
void PrintTo(const LocateCase& c, std::ostream* os) {
    *os << c.fields << " options " << c.options.Bits();
}

class LocateTest : public DataSetSearchTest, public ::testing::WithParamInterface<LocateCase> {};

TEST_P(LocateTest, FindsTheFirstMatchingRow) {
    const LocateCase& c = GetParam();
    // Starting on row 2 shows that a failed Locate leaves the cursor where it was.
    dataSet_->SetRecNo(2);
    EXPECT_EQ(dataSet_->Locate(c.fields, c.values, c.options), c.recNo != 0);
    EXPECT_EQ(dataSet_->RecNo(), c.recNo != 0 ? c.recNo : 2);
}

// Matching is exact and case-sensitive by default, so "north" finds row 3 and "Nor" finds nothing.
// loCaseInsensitive lets "NORTH" find row 1 first, and loPartialKey matches a prefix. "QTY;NAME"
// takes one value per field, and (2, East) passes row 2 despite its QTY 2. The string "3" matches
// integer QTY 3, and Null matches no CODE.
INSTANTIATE_TEST_SUITE_P(
    Keys, LocateTest,
    ::testing::Values(LocateCase{"CODE", Variant("B01"), {}, 3}, LocateCase{"NAME", Variant("north"), {}, 3},
                      LocateCase{"NAME", Variant("NORTH"), {loCaseInsensitive}, 1},
                      LocateCase{"NAME", Variant("Sou"), {loPartialKey}, 2},
                      LocateCase{"NAME", Variant("no"), {loPartialKey, loCaseInsensitive}, 1},
                      LocateCase{"NAME", Variant("Nor"), {}, 0},
                      LocateCase{"QTY;NAME", Variant::ArrayOf({2, "East"}), {}, 4},
                      LocateCase{"QTY", Variant("3"), {}, 3}, LocateCase{"QTY", Variant(7), {}, 0},
                      LocateCase{"CODE", Variant::Null(), {}, 0}));

TEST(DataSetSearchWideTest, LocateMatchesWideTextWithEachOption) {
    // Wide text is kept as varOleStr, not read in place as ANSI text is.
    TClientDataSet dataSet(nullptr);
    // A single wide-string column, size 20.
    dataSet.FieldDefs()->Add("NAME", ftWideString, 20);
    dataSet.CreateDataSet();
    for (const char16_t* name : {u"North", u"South", u"north"}) {
        dataSet.Append();
        dataSet.FieldByName("NAME")->SetValue(Variant(name));
        dataSet.Post();
    }
    // Narrow and wide keys are mixed to compare narrow keys against the wide column. "sou" matches
    // only when the case is ignored as well.
    const struct {
        Variant key;
        TLocateOptions options;
        int recNo;  // 0: not found
    } cases[] = {{Variant(u"north"), {}, 3},
                 {Variant("NORTH"), {loCaseInsensitive}, 1},
                 {Variant(u"Sou"), {loPartialKey}, 2},
                 {Variant("sou"), {loPartialKey}, 0},
                 {Variant("sou"), {loPartialKey, loCaseInsensitive}, 2}};
    for (const auto& c : cases) {
        // Each failure is labelled with the key that caused it.
        SCOPED_TRACE(c.key.AsString());
        // Each case starts from row 1, so a miss must leave RecNo at 1.
        dataSet.First();
        EXPECT_EQ(dataSet.Locate("NAME", c.key, c.options), c.recNo != 0);
        EXPECT_EQ(dataSet.RecNo(), c.recNo != 0 ? c.recNo : 1);
    }
}

TEST_F(DataSetSearchTest, LocateAnnouncesTheScrollEvenWhenNothingIsFound) {
    int before = 0, after = 0;
    dataSet_->BeforeScroll = [&](TDataSet*) { ++before; };
    dataSet_->AfterScroll = [&](TDataSet*) { ++after; };
    dataSet_->Locate("CODE", Variant("none"), {});
    dataSet_->Locate("CODE", Variant("B02"), {});
    // Both Locate calls fire BeforeScroll, but only the successful one fires AfterScroll.
    EXPECT_EQ(before, 2);
    EXPECT_EQ(after, 1);
}

TEST_F(DataSetSearchTest, LocateOnAnUnknownFieldRaises) {
    // An unknown field name raises instead of returning false.
    EXPECT_THROW(dataSet_->Locate("NOPE", Variant("x"), {}), EDatabaseError);
}

TEST_F(DataSetSearchTest, LookupReadsWithoutMoving) {
    dataSet_->SetRecNo(1);
    EXPECT_EQ(dataSet_->Lookup("CODE", Variant("B02"), "NAME").AsString(), "East");
    // Several result fields give an array in the order named.
    const Variant both = dataSet_->Lookup("CODE", Variant("A02"), "NAME;QTY");
    EXPECT_EQ(both[0].AsString(), "South");
    EXPECT_EQ(both[1].AsInteger(), 2);
    // A key with no match gives Null.
    EXPECT_TRUE(dataSet_->Lookup("CODE", Variant("none"), "NAME").IsNull());
    // Lookup never moves the cursor.
    EXPECT_EQ(dataSet_->RecNo(), 1);
}

}  // namespace
}  // namespace platform
