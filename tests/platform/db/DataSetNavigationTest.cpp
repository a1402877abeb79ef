// Moving the cursor: ends, record numbers, scroll events, bookmarks.
#include "platform/core/Exceptions.h"
#include "platform/db/Field.h"
#include "tests/platform/db/DbTestSupport.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

class DataSetNavigationTest : public ::testing::Test {
  protected:
    // Five rows, A/a/1 to E/e/5. The scroll handlers are attached after the appends and First, so
    // setup moves are not recorded.
    DataSetNavigationTest() : dataSet_(dbtest::MakeLocalDataSet()) {
        dataSet_->CreateDataSet();
        dbtest::AppendRows(*dataSet_,
                           {{"A", "a", 1}, {"B", "b", 2}, {"C", "c", 3}, {"D", "d", 4}, {"E", "e", 5}});
        dataSet_->First();
        dataSet_->BeforeScroll = [this](TDataSet*) { events_.push_back("before"); };
        dataSet_->AfterScroll = [this](TDataSet*) { events_.push_back("after"); };
    }

    std::string Code() { return dataSet_->FieldByName("CODE")->AsString(); }

    std::unique_ptr<TClientDataSet> dataSet_;
    std::vector<std::string> events_;
};

TEST_F(DataSetNavigationTest, EndsAndRecordNumbers) {
    // First sets Bof while the cursor is on row 1.
    EXPECT_TRUE(dataSet_->Bof());
    EXPECT_FALSE(dataSet_->Eof());
    EXPECT_EQ(dataSet_->RecNo(), 1);
    dataSet_->Next();
    EXPECT_FALSE(dataSet_->Bof());
    EXPECT_EQ(Code(), "B");
    dataSet_->Last();
    // Last sets Eof even though the cursor is on an existing row, 5.
    EXPECT_TRUE(dataSet_->Eof());
    EXPECT_FALSE(dataSet_->Bof());
    EXPECT_EQ(dataSet_->RecNo(), 5);
    dataSet_->Prior();
    EXPECT_EQ(Code(), "D");
    // Prior clears Eof.
    EXPECT_FALSE(dataSet_->Eof());
    dataSet_->SetRecNo(2);
    EXPECT_EQ(Code(), "B");
}

// moved is the signed number of rows the cursor actually moved; bof and eof are the expected end
// flags afterwards.
struct MoveCase {
    int start;  // record number
    int distance;
    int moved;
    const char* code;
    bool bof;
    bool eof;
};

void PrintTo(const MoveCase& c, std::ostream* os) {
    *os << "from " << c.start << " by " << c.distance;
}

class MoveByTest : public DataSetNavigationTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(MoveByTest, MovesAsFarAsTheRowsGo) {
    const MoveCase& c = GetParam();
    dataSet_->SetRecNo(c.start);
    EXPECT_EQ(dataSet_->MoveBy(c.distance), c.moved);
    EXPECT_EQ(Code(), c.code);
    EXPECT_EQ(dataSet_->Bof(), c.bof);
    EXPECT_EQ(dataSet_->Eof(), c.eof);
}

// From 4 by 3 only one row is left, so it moves 1 to E with Eof. From 3 by -5 it stops at A after
// -2 with Bof. From 5 by 1 it moves 0 but reports Eof. From 2 by -1 it lands on A with Bof false,
// since only an attempt to pass the start sets Bof.
INSTANTIATE_TEST_SUITE_P(Distances, MoveByTest,
                         ::testing::Values(MoveCase{1, 2, 2, "C", false, false},
                                           MoveCase{4, 3, 1, "E", false, true},
                                           MoveCase{3, -5, -2, "A", true, false},
                                           MoveCase{5, 1, 0, "E", false, true},
                                           MoveCase{2, -1, -1, "A", false, false}));

TEST_F(DataSetNavigationTest, ScrollEventsSurroundEveryMoveAskedFor) {
    dataSet_->Next();
    EXPECT_EQ(events_, (std::vector<std::string>{"before", "after"}));
    events_.clear();
    // SetRecNo itself fires the first before/after pair.
    dataSet_->SetRecNo(5);
    dataSet_->Next();  // hits the end: the move fails but is announced
    dataSet_->Next();  // at the end: only BeforeScroll, where a handler may fetch more rows
    EXPECT_EQ(events_, (std::vector<std::string>{"before", "after", "before", "after", "before"}));
}

TEST_F(DataSetNavigationTest, EmptyDataSetIsAtBothEnds) {
    auto empty = dbtest::MakeLocalDataSet();
    empty->CreateDataSet();
    EXPECT_TRUE(empty->Bof() && empty->Eof());
    EXPECT_TRUE(empty->IsEmpty());
    // An empty set has record number 0.
    EXPECT_EQ(empty->RecNo(), 0);
    EXPECT_EQ(empty->MoveBy(1), 0);
    // With no row, a field reads as Null.
    EXPECT_TRUE(empty->FieldByName("CODE")->IsNull());
}

TEST_F(DataSetNavigationTest, BookmarksReturnToTheirRecord) {
    dataSet_->SetRecNo(3);
    const TBookmark mark = dataSet_->GetBookmark();
    dataSet_->First();
    EXPECT_TRUE(dataSet_->BookmarkValid(mark));
    dataSet_->GotoBookmark(mark);
    EXPECT_EQ(Code(), "C");
    dataSet_->Delete();
    // Deleting the marked row makes its bookmark invalid, and GotoBookmark then raises.
    EXPECT_FALSE(dataSet_->BookmarkValid(mark));
    EXPECT_THROW(dataSet_->GotoBookmark(mark), EDatabaseError);
    // A default-constructed bookmark is never valid.
    EXPECT_FALSE(dataSet_->BookmarkValid(TBookmark{}));
}

TEST_F(DataSetNavigationTest, NavigationPostsAPendingEdit) {
    dataSet_->Edit();
    dataSet_->FieldByName("NAME")->SetAsString("changed");
    // Next posts the open edit before moving.
    dataSet_->Next();
    EXPECT_EQ(dataSet_->State(), dsBrowse);
    dataSet_->First();
    EXPECT_EQ(dataSet_->FieldByName("NAME")->AsString(), "changed");
}

TEST_F(DataSetNavigationTest, DestroyingAnOpenDataSetFiresNoEvents) {
    int closes = 0;
    dataSet_->BeforeClose = [&](TDataSet*) { ++closes; };
    // Destroying the open dataset does not go through Close, so BeforeClose never runs.
    dataSet_.reset();
    EXPECT_EQ(closes, 0);
}

TEST_F(DataSetNavigationTest, ClosedDataSetRefusesNavigation) {
    dataSet_->Close();
    EXPECT_THROW(dataSet_->First(), EDatabaseError);
    // RecordCount answers 0 on a closed set instead of raising.
    EXPECT_EQ(dataSet_->RecordCount(), 0);
}

}  // namespace
}  // namespace platform
