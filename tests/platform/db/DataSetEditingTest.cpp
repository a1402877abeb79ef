// The editing state machine: insert, edit, post, cancel, delete and the events around them.
#include "platform/core/Exceptions.h"
#include "platform/db/Field.h"
#include "tests/platform/db/DbTestSupport.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

class DataSetEditingTest : public ::testing::Test {
  protected:
    // Three rows (A/a/1, B/b/2, C/c/3) are added, then MergeChangeLog makes them base rows, so
    // each test starts with ChangeCount 0 on row A.
    DataSetEditingTest() : dataSet_(dbtest::MakeLocalDataSet()) {
        dataSet_->CreateDataSet();
        dbtest::AppendRows(*dataSet_, {{"A", "a", 1}, {"B", "b", 2}, {"C", "c", 3}});
        dataSet_->MergeChangeLog();
        dataSet_->First();
    }

    // A pointer to member lets one helper hook any TDataSetNotifyEvent. The name is captured by
    // value, and each firing appends it to events_.
    void Record(TDataSetNotifyEvent TDataSet::*event, const std::string& name) {
        dataSet_.get()->*event = [this, name](TDataSet*) { events_.push_back(name); };
    }

    // This replaces any handler a test set before calling it.
    void RecordAll() {
        Record(&TDataSet::BeforeInsert, "BeforeInsert");
        Record(&TDataSet::AfterInsert, "AfterInsert");
        Record(&TDataSet::BeforeEdit, "BeforeEdit");
        Record(&TDataSet::AfterEdit, "AfterEdit");
        Record(&TDataSet::BeforePost, "BeforePost");
        Record(&TDataSet::AfterPost, "AfterPost");
        Record(&TDataSet::BeforeCancel, "BeforeCancel");
        Record(&TDataSet::AfterCancel, "AfterCancel");
        Record(&TDataSet::BeforeDelete, "BeforeDelete");
        Record(&TDataSet::AfterDelete, "AfterDelete");
        Record(&TDataSet::BeforeScroll, "BeforeScroll");
        Record(&TDataSet::AfterScroll, "AfterScroll");
        Record(&TDataSet::OnNewRecord, "OnNewRecord");
    }

    TField* F(const char* name) { return dataSet_->FieldByName(name); }

    std::unique_ptr<TClientDataSet> dataSet_;
    std::vector<std::string> events_;
};

TEST_F(DataSetEditingTest, AppendAndPostFireTheirEventsInOrder) {
    RecordAll();
    dataSet_->Append();
    EXPECT_EQ(dataSet_->State(), dsInsert);
    // The new row has no record number until it is posted.
    EXPECT_EQ(dataSet_->RecNo(), 0);
    F("CODE")->SetAsString("D");
    dataSet_->Post();
    // The scroll pair wraps the insert: BeforeScroll comes before OnNewRecord, and AfterScroll
    // comes after AfterInsert. Post adds only its own pair.
    EXPECT_EQ(events_, (std::vector<std::string>{"BeforeInsert", "BeforeScroll", "OnNewRecord", "AfterInsert",
                                                 "AfterScroll", "BeforePost", "AfterPost"}));
    EXPECT_EQ(dataSet_->RecordCount(), 4);
    // Append places the row at the end, so after posting it is row 4 of 4.
    EXPECT_EQ(dataSet_->RecNo(), 4);
    EXPECT_EQ(dataSet_->UpdateStatus(), usInserted);
}

TEST_F(DataSetEditingTest, InsertPlacesTheRowBeforeTheCurrentOne) {
    // Now on B, row 2; Insert places the new row at 2, pushing B down.
    dataSet_->Next();
    dataSet_->Insert();
    F("CODE")->SetAsString("AB");
    dataSet_->Post();
    EXPECT_EQ(dataSet_->RecNo(), 2);
    EXPECT_EQ(dbtest::Column(*dataSet_, "CODE"), (std::vector<std::string>{"A", "AB", "B", "C"}));
}

TEST_F(DataSetEditingTest, NewRecordDefaultsDoNotCountAsModified) {
    dataSet_->OnNewRecord = [](TDataSet* dataSet) { dataSet->FieldByName("QTY")->SetAsInteger(9); };
    dataSet_->Append();
    EXPECT_EQ(F("QTY")->AsInteger(), 9);
    // Values set in OnNewRecord leave Modified false.
    EXPECT_FALSE(dataSet_->Modified());
    // An unmodified new row goes away when the cursor leaves it.
    dataSet_->CheckBrowseMode();
    // The untouched new row was discarded, so the count stays 3.
    EXPECT_EQ(dataSet_->RecordCount(), 3);
}

TEST_F(DataSetEditingTest, FailingNewRecordLeavesNoRow) {
    // Abort throws EAbort from inside Append.
    dataSet_->OnNewRecord = [](TDataSet*) { Abort(); };
    EXPECT_THROW(dataSet_->Append(), EAbort);
    // No half-made row is left behind, and the state returns to browse.
    EXPECT_EQ(dataSet_->State(), dsBrowse);
    EXPECT_EQ(dataSet_->RecordCount(), 3);
}

TEST_F(DataSetEditingTest, EditAndCancelRestoreTheRow) {
    RecordAll();
    dataSet_->Edit();
    F("NAME")->SetAsString("zz");
    EXPECT_TRUE(dataSet_->Modified());
    dataSet_->Cancel();
    EXPECT_EQ(F("NAME")->AsString(), "a");
    // Cancel leaves no entry in the log.
    EXPECT_EQ(dataSet_->ChangeCount(), 0);
    // No post events fire; Cancel adds only its own pair after the edit pair.
    EXPECT_EQ(events_, (std::vector<std::string>{"BeforeEdit", "AfterEdit", "BeforeCancel", "AfterCancel"}));
}

TEST_F(DataSetEditingTest, AbortInBeforePostKeepsEditing) {
    dataSet_->BeforePost = [](TDataSet*) { Abort(); };
    dataSet_->Edit();
    F("NAME")->SetAsString("zz");
    EXPECT_THROW(dataSet_->Post(), EAbort);
    // The exception from BeforePost leaves the dataset in dsEdit with the typed value kept.
    EXPECT_EQ(dataSet_->State(), dsEdit);
    EXPECT_EQ(F("NAME")->AsString(), "zz");
}

TEST_F(DataSetEditingTest, PostErrorHandlerDecidesWhatFollows) {
    // Posting with QTY left Null now fails, and that calls OnPostError.
    F("QTY")->SetRequired(true);
    int calls = 0;
    dataSet_->OnPostError = [&](TDataSet* dataSet, EDatabaseError*, TDataAction& action) {
        ++calls;
        dataSet->FieldByName("QTY")->SetAsInteger(7);  // fix it and try again
        // daRetry posts again. With QTY fixed the second attempt succeeds, so the handler runs
        // once.
        action = daRetry;
    };
    dataSet_->Append();
    F("CODE")->SetAsString("D");
    dataSet_->Post();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(F("QTY")->AsInteger(), 7);

    // daAbort makes Post throw EAbort and stay in dsInsert.
    dataSet_->OnPostError = [](TDataSet*, EDatabaseError*, TDataAction& action) { action = daAbort; };
    dataSet_->Append();
    EXPECT_THROW(dataSet_->Post(), EAbort);
    EXPECT_EQ(dataSet_->State(), dsInsert);
}

TEST_F(DataSetEditingTest, PostInBrowseStateIsAnError) {
    // Post needs edit or insert state.
    EXPECT_THROW(dataSet_->Post(), EDatabaseError);
}

struct DeleteCase {
    int recNo;
    const char* landsOn;
};

void PrintTo(const DeleteCase& c, std::ostream* os) {
    *os << "row " << c.recNo;
}

class DeleteTest : public DataSetEditingTest, public ::testing::WithParamInterface<DeleteCase> {};

// Deleting row 1 or 2 lands on the row after it. Deleting the last row, 3, lands on the new last
// row, B.
TEST_P(DeleteTest, MovesToTheNextRowOrTheLastOne) {
    dataSet_->SetRecNo(GetParam().recNo);
    dataSet_->Delete();
    EXPECT_EQ(F("CODE")->AsString(), GetParam().landsOn);
    EXPECT_EQ(dataSet_->RecordCount(), 2);
    // Each case logs exactly one delete.
    EXPECT_EQ(dataSet_->ChangeCount(), 1);
    EXPECT_EQ(dataSet_->State(), dsBrowse);
}

INSTANTIATE_TEST_SUITE_P(Positions, DeleteTest,
                         ::testing::Values(DeleteCase{1, "B"}, DeleteCase{2, "C"}, DeleteCase{3, "B"}));

TEST_F(DataSetEditingTest, DeletingUntilEmptyEndsAtBothEnds) {
    // The framework's cascade: from the last row back to the start.
    dataSet_->Last();
    // The test requires IsEmpty afterwards, so Last on a single row must not report Bof. The loop
    // ends only once the set is empty.
    while (!dataSet_->Bof()) {
        dataSet_->Delete();
        dataSet_->Last();
    }
    EXPECT_TRUE(dataSet_->IsEmpty());
    // Delete with no row raises.
    EXPECT_THROW(dataSet_->Delete(), EDatabaseError);
}

TEST_F(DataSetEditingTest, DeleteWhileInsertingCancelsTheInsert) {
    dataSet_->Append();
    // Deleting while inserting cancels the insert, so nothing is logged and the row count is
    // unchanged.
    dataSet_->Delete();
    EXPECT_EQ(dataSet_->RecordCount(), 3);
    EXPECT_EQ(dataSet_->ChangeCount(), 0);
}

TEST_F(DataSetEditingTest, EditOnAnEmptyDataSetInserts) {
    // EmptyDataSet removes every row; Edit with no row to edit then starts an insert.
    dataSet_->EmptyDataSet();
    dataSet_->Edit();
    EXPECT_EQ(dataSet_->State(), dsInsert);
}

TEST_F(DataSetEditingTest, ReadOnlyDataSetRefusesChanges) {
    dataSet_->SetReadOnly(true);
    EXPECT_THROW(dataSet_->Edit(), EDatabaseError);
    EXPECT_THROW(dataSet_->Append(), EDatabaseError);
    EXPECT_THROW(dataSet_->Delete(), EDatabaseError);
    // Fields of a read-only dataset report CanModify false too.
    EXPECT_FALSE(F("CODE")->CanModify());
}

TEST_F(DataSetEditingTest, ChangeLogUndoAndMerge) {
    dataSet_->Edit();
    F("NAME")->SetAsString("x");
    dataSet_->Post();
    dataSet_->Last();
    dataSet_->Delete();
    dbtest::AppendRows(*dataSet_, {{"N", "n", 9}});
    // Three entries: the edit of A, the delete of C and the append of N.
    EXPECT_EQ(dataSet_->ChangeCount(), 3);
    EXPECT_TRUE(dataSet_->UpdatesPending());

    // CancelUpdates undoes all three, bringing C back and removing N.
    dataSet_->CancelUpdates();
    EXPECT_EQ(dataSet_->ChangeCount(), 0);
    EXPECT_EQ(dbtest::Column(*dataSet_, "NAME"), (std::vector<std::string>{"a", "b", "c"}));

    dataSet_->First();
    dataSet_->Delete();
    // MergeChangeLog makes the delete of A part of the base rows: two rows remain with an empty
    // log.
    dataSet_->MergeChangeLog();
    EXPECT_EQ(dataSet_->ChangeCount(), 0);
    EXPECT_EQ(dataSet_->RecordCount(), 2);
}

TEST_F(DataSetEditingTest, EditingARowTwiceKeepsOneChangeWithTheFirstOriginal) {
    for (const char* name : {"x", "y"}) {
        dataSet_->Edit();
        F("NAME")->SetAsString(name);
        dataSet_->Post();
    }
    // The second edit folds into the first row's entry instead of adding one.
    EXPECT_EQ(dataSet_->ChangeCount(), 1);
    // OldValue is the value before the first edit, not "x".
    EXPECT_EQ(F("NAME")->OldValue().AsString(), "a");
}

}  // namespace
}  // namespace platform
