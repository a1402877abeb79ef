// Index orders, and FindKey and FindNearest on them.
#include "platform/core/Exceptions.h"
#include "platform/db/Field.h"
#include "tests/platform/db/DbTestSupport.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

// In natural order the rows are C, A, B, D, with QTY 2, 3, 1, 2 and names in mixed case. The QTY
// ties and the case differences make each ordering rule produce a distinct result.
class IndexesTest : public ::testing::Test {
  protected:
    IndexesTest() : dataSet_(dbtest::MakeLocalDataSet()) {
        dataSet_->CreateDataSet();
        dbtest::AppendRows(*dataSet_,
                           {{"C", "beta", 2}, {"A", "Alpha", 3}, {"B", "alpha", 1}, {"D", "Gamma", 2}});
    }

    // Reads CODE through Column, which moves the cursor.
    std::vector<std::string> Order() { return dbtest::Column(*dataSet_, "CODE"); }

    std::unique_ptr<TClientDataSet> dataSet_;
};

using Codes = std::vector<std::string>;

TEST_F(IndexesTest, IndexFieldNamesOrdersAscending) {
    dataSet_->SetIndexFieldNames("CODE");
    EXPECT_EQ(Order(), (Codes{"A", "B", "C", "D"}));
    dataSet_->SetIndexFieldNames("QTY;CODE");
    // Rows sort by QTY first: 1 gives B, the two rows with 2 are ordered by CODE as C then D, and
    // 3 gives A.
    EXPECT_EQ(Order(), (Codes{"B", "C", "D", "A"}));
    dataSet_->SetIndexFieldNames("");
    EXPECT_EQ(Order(), (Codes{"C", "A", "B", "D"}));  // natural order again
}

// A named index definition: options apply to the whole index, descFields lists the fields sorted
// descending, and caseInsFields lists the fields compared without regard to case.
struct IndexCase {
    const char* fields;
    TIndexOptions options;
    const char* descFields;
    const char* caseInsFields;
    Codes expected;
};

void PrintTo(const IndexCase& c, std::ostream* os) {
    *os << c.fields << " options " << c.options.Bits();
}

class NamedIndexTest : public IndexesTest, public ::testing::WithParamInterface<IndexCase> {};

TEST_P(NamedIndexTest, OrdersByItsDefinition) {
    const IndexCase& c = GetParam();
    dataSet_->AddIndex("ix", c.fields, c.options, c.descFields, c.caseInsFields);
    dataSet_->SetIndexName("ix");
    EXPECT_EQ(Order(), c.expected);
}

// QTY descending with CODE ascending gives A (3), then C and D (2), then B (1). Comparing NAME
// byte-wise gives "Alpha", "Gamma", "alpha", "beta", which is A, D, B, C. Comparing
// case-insensitively ties "alpha" with "Alpha", and CODE breaks the tie.
INSTANTIATE_TEST_SUITE_P(
    Definitions, NamedIndexTest,
    ::testing::Values(IndexCase{"CODE", {ixDescending}, "", "", Codes{"D", "C", "B", "A"}},
                      IndexCase{"QTY;CODE", {}, "QTY", "", Codes{"A", "C", "D", "B"}},
                      IndexCase{"NAME", {}, "", "", Codes{"A", "D", "B", "C"}},  // bytes: upper case first
                      IndexCase{"NAME;CODE", {ixCaseInsensitive}, "", "", Codes{"A", "B", "C", "D"}},
                      IndexCase{"NAME;CODE", {}, "", "NAME", Codes{"A", "B", "C", "D"}}));

TEST_F(IndexesTest, SortingByAColumnBackAndForth) {
    // The framework's column sort: an index named after the field, redefined descending.
    dataSet_->SetIndexFieldNames("CODE");
    // Redefines an index under the same name as the field. Setting IndexName clears
    // IndexFieldNames, and setting IndexFieldNames clears IndexName.
    dataSet_->AddIndex("CODE", "CODE", {ixDescending}, "CODE");
    dataSet_->SetIndexName("CODE");
    EXPECT_EQ(dataSet_->IndexFieldNames(), "");
    EXPECT_EQ(Order(), (Codes{"D", "C", "B", "A"}));
    dataSet_->SetIndexFieldNames("CODE");
    EXPECT_EQ(dataSet_->IndexName(), "");
    EXPECT_EQ(Order(), (Codes{"A", "B", "C", "D"}));
}

// A posted row moves to its ordered place and the cursor follows it. "BB" lands at RecNo 3, after
// A and B. Editing A to "Z" moves that row last, to RecNo 5.
TEST_F(IndexesTest, PostedRowsTakeTheirPlaceInTheOrder) {
    dataSet_->SetIndexFieldNames("CODE");
    dbtest::AppendRows(*dataSet_, {{"BB", "x", 0}});
    EXPECT_EQ(dataSet_->RecNo(), 3);
    dataSet_->First();
    dataSet_->Edit();
    dataSet_->FieldByName("CODE")->SetAsString("Z");
    dataSet_->Post();
    EXPECT_EQ(dataSet_->RecNo(), 5);
    EXPECT_EQ(Order(), (Codes{"B", "BB", "C", "D", "Z"}));
}

// FindKey needs an exact match on the leading index fields it is given and lands on the first
// match. The partial key 2 therefore finds C before D, and the text "2" is converted for the QTY
// field. After a failed FindKey the cursor stays where it was. FindNearest lands on the first row
// not below the key, so (2, "CZ") finds D.
TEST_F(IndexesTest, FindKeyAndFindNearest) {
    dataSet_->SetIndexFieldNames("QTY;CODE");
    EXPECT_TRUE(dataSet_->FindKey({Variant(2), Variant("D")}));
    EXPECT_EQ(dataSet_->FieldByName("CODE")->AsString(), "D");
    EXPECT_TRUE(dataSet_->FindKey({Variant("2")}));  // a partial key, as text
    EXPECT_EQ(dataSet_->FieldByName("CODE")->AsString(), "C");
    EXPECT_FALSE(dataSet_->FindKey({Variant(5)}));
    EXPECT_EQ(dataSet_->FieldByName("CODE")->AsString(), "C");

    dataSet_->FindNearest({Variant(2), Variant("CZ")});
    EXPECT_EQ(dataSet_->FieldByName("CODE")->AsString(), "D");
    dataSet_->FindNearest({Variant(9)});
    EXPECT_EQ(dataSet_->FieldByName("CODE")->AsString(), "A");  // beyond the end: the last row
}

TEST_F(IndexesTest, FindKeyOnACaseInsensitiveIndex) {
    // FindKey follows the index's case-insensitive option, so "GAMMA" finds "Gamma".
    dataSet_->AddIndex("byName", "NAME", {ixCaseInsensitive});
    dataSet_->SetIndexName("byName");
    EXPECT_TRUE(dataSet_->FindKey({Variant("GAMMA")}));
    EXPECT_EQ(dataSet_->FieldByName("CODE")->AsString(), "D");
}

TEST_F(IndexesTest, ErrorsOfIndexes) {
    // FindKey without an active index throws, as do an unknown index name and an unknown field
    // name.
    EXPECT_THROW(dataSet_->FindKey({Variant("A")}), EDatabaseError);  // no active index
    EXPECT_THROW(dataSet_->SetIndexName("none"), EDatabaseError);
    EXPECT_THROW(dataSet_->DeleteIndex("none"), EDatabaseError);
    EXPECT_THROW(dataSet_->SetIndexFieldNames("NOPE"), EDatabaseError);
}

TEST_F(IndexesTest, DeletingTheActiveIndexReturnsToNaturalOrder) {
    dataSet_->AddIndex("ix", "CODE", {});
    dataSet_->SetIndexName("ix");
    dataSet_->DeleteIndex("ix");
    EXPECT_EQ(dataSet_->IndexName(), "");
    EXPECT_EQ(dataSet_->IndexDefs()->Count(), 0);
    EXPECT_EQ(Order(), (Codes{"C", "A", "B", "D"}));
}

TEST_F(IndexesTest, TheIndexSurvivesReopening) {
    // IndexFieldNames survives Close and CreateDataSet and orders the rows appended afterwards.
    dataSet_->SetIndexFieldNames("NAME");
    dataSet_->Close();
    dataSet_->CreateDataSet();
    dbtest::AppendRows(*dataSet_, {{"2", "b", 0}, {"1", "a", 0}});
    EXPECT_EQ(Order(), (Codes{"1", "2"}));
}

}  // namespace
}  // namespace platform
