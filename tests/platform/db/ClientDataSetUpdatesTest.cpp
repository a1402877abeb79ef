// Applying changes to the provider and reconciling the rows it refuses.
#include "platform/core/Exceptions.h"
#include "platform/db/Field.h"
#include "platform/db/ProviderProtocol.h"
#include "tests/platform/db/DbTestSupport.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

class ClientDataSetUpdatesTest : public dbtest::ProviderTest {
  protected:
    // The base is built with 5 and Open loads the provider's rows at once. The first test shows
    // these are five rows: one insert plus one delete still leaves RecordCount at 5. The tests
    // reach them by MR002 codes A00001 to A00005.
    ClientDataSetUpdatesTest() : ProviderTest(5) { cds_->Open(); }

    TField* F(const char* name) { return cds_->FieldByName(name); }

    // The row is found by matching the second element of dbtest::KeyOf(row) against MR002.
    // ASSERT_TRUE inside a void helper returns only from the helper, so a failed lookup skips the
    // edit but the calling test goes on.
    void EditRow(int row, const char* field, const Variant& value) {
        ASSERT_TRUE(cds_->Locate("MR002", dbtest::KeyOf(row)[1], {}));
        // Edit, SetValue and Post together add one modify entry to the change log.
        cds_->Edit();
        F(field)->SetValue(value);
        cds_->Post();
    }

    // Only MR001, MR002 and QTY are set, so every other column stays Null. A code the provider
    // already holds makes the insert collide on apply, as the refusal tests rely on.
    void AppendRow(const char* code, int qty) {
        cds_->Append();
        F("MR001")->SetAsString("1");
        F("MR002")->SetAsString(code);
        F("QTY")->SetAsInteger(qty);
        cds_->Post();
    }

    /// QTY of the provider's row with that code; -1 when it has none.
    int ServerQty(const std::u16string& code) {
        // It reads the provider's pvdMain rows directly, not through the client. Column 1 is
        // compared with the code and column 3 is QTY. A Null QTY reads as 0, so only a missing row
        // gives -1.
        for (const auto& row : provider_->Rows("pvdMain"))
            if (row[1].AsWideString() == code) return row[3].IsNull() ? 0 : row[3].AsInteger();
        return -1;
    }

    // One entry per OnReconcileError call, copied out so the tests can inspect it after
    // ApplyUpdates returns.
    struct Refusal {
        TUpdateKind kind;
        std::string message;
        std::string context;
        int code;
        // The error code of this row's earlier refusal: 0 on the first, kKeyViolation on the
        // second in the key-violation test.
        int previous;
        std::string rowCode;  // MR002 of the refused row, read through the fields
    };

    /// Records each refusal and answers with `action`.
    void AnswerRefusals(TReconcileAction action) {
        // MR002 is read through dataSet, not the delta, so each entry shows which row is current
        // while the handler runs, including a deleted one.
        cds_->OnReconcileError = [this, action](TClientDataSet* dataSet, EReconcileError* error,
                                                TUpdateKind kind, TReconcileAction& answer) {
            refusals_.push_back({kind, error->Message(), error->Context(), error->ErrorCode(),
                                 error->PreviousError(), dataSet->FieldByName("MR002")->AsString()});
            // The answer decides what becomes of the refused row: it stays in the log, leaves it,
            // or is reread. The parameterised test compares the actions.
            answer = action;
        };
    }

    // It fills across every ApplyUpdates call unless a test clears it.
    std::vector<Refusal> refusals_;
};

TEST_F(ClientDataSetUpdatesTest, AppliedChangesReachTheProviderAndLeaveTheLog) {
    EditRow(2, "QTY", Variant(20));
    AppendRow("NEW01", 7);
    ASSERT_TRUE(cds_->Locate("MR002", Variant("A00004"), {}));
    cds_->Delete();
    // Three log entries: the modify, the insert and the delete.
    EXPECT_EQ(cds_->ChangeCount(), 3);

    // ApplyUpdates returns the number of refused rows; with none refused, the whole log is
    // emptied.
    EXPECT_EQ(cds_->ApplyUpdates(0), 0);
    EXPECT_EQ(cds_->ChangeCount(), 0);
    EXPECT_EQ(ServerQty(u"A00002"), 20);
    EXPECT_EQ(ServerQty(u"NEW01"), 7);
    EXPECT_EQ(ServerQty(u"A00004"), -1);
    // Five rows at the start, plus NEW01, minus A00004, gives 5 again.
    EXPECT_EQ(cds_->RecordCount(), 5);
}

TEST_F(ClientDataSetUpdatesTest, TheDeltaCarriesOldRowsAndOnlyTheChangedNewValues) {
    EditRow(2, "QTY", Variant(20));
    AppendRow("NEW01", 7);
    const Variant delta = cds_->Delta();
    // Delta field names follow column order; index 1 is MR002 and index 3 is QTY, as the checks
    // below use.
    EXPECT_EQ(delta[wire::kDeltaFieldNames][1].AsWideString(), u"MR002");
    const Variant modified = delta[wire::kDeltaEntries][0];
    EXPECT_EQ(modified[wire::kEntryKind].AsInteger(), ukModify);
    EXPECT_EQ(modified[wire::kEntryOldValues][1].AsWideString(), u"A00002");
    EXPECT_EQ(modified[wire::kEntryOldValues][3].AsInteger(), 2);
    // An unchanged column is Empty in the new values, unlike Null. Only the edited QTY carries a
    // new value.
    EXPECT_TRUE(modified[wire::kEntryNewValues][1].IsEmpty());
    EXPECT_EQ(modified[wire::kEntryNewValues][3].AsInteger(), 20);
    const Variant inserted = delta[wire::kDeltaEntries][1];
    EXPECT_EQ(inserted[wire::kEntryKind].AsInteger(), ukInsert);
    // An insert has no original row, so its old values are Empty as a whole.
    EXPECT_TRUE(inserted[wire::kEntryOldValues].IsEmpty());
    EXPECT_TRUE(inserted[wire::kEntryNewValues][2].IsNull());  // a column left null travels as Null
}

// There is no Post here: ApplyUpdates posts the open edit first. The row is A00001 because Open
// leaves the cursor on the first row.
TEST_F(ClientDataSetUpdatesTest, ApplyPostsAPendingEdit) {
    cds_->Edit();
    F("QTY")->SetAsInteger(99);
    EXPECT_EQ(cds_->ApplyUpdates(0), 0);
    EXPECT_EQ(cds_->State(), dsBrowse);
    EXPECT_EQ(ServerQty(u"A00001"), 99);
}

TEST_F(ClientDataSetUpdatesTest, GbTextTravelsAsWideText) {
    EditRow(1, "MR003", Variant("\xB1\xB1\xBE\xA9"));  // 北京 in GB
    cds_->ApplyUpdates(0);
    // Row 0 of the provider is A00001, and index 2 is MR003, the edited column.
    EXPECT_EQ(provider_->Rows("pvdMain")[0][2].AsWideString(), u"北京");
}

TEST_F(ClientDataSetUpdatesTest, AKeyViolationIsReportedAndTheRowStaysForARetry) {
    // raSkip leaves each refused row in the change log.
    AnswerRefusals(raSkip);
    // A00003 already exists, so the insert collides with the key MR001=1, MR002=A00003 shown in
    // the context.
    AppendRow("A00003", 1);
    // One refusal, so ApplyUpdates returns 1.
    EXPECT_EQ(cds_->ApplyUpdates(0), 1);
    ASSERT_EQ(refusals_.size(), 1u);
    EXPECT_EQ(refusals_[0].kind, ukInsert);
    EXPECT_EQ(refusals_[0].message, "Key violation");
    EXPECT_EQ(refusals_[0].context, "MR001=1, MR002=A00003");
    EXPECT_EQ(refusals_[0].code, MemoryProvider::kKeyViolation);
    EXPECT_EQ(refusals_[0].previous, 0);
    EXPECT_EQ(refusals_[0].rowCode, "A00003");
    // The skipped insert is still pending.
    EXPECT_EQ(cds_->ChangeCount(), 1);

    // The second refusal of the same row knows the first.
    EXPECT_EQ(cds_->ApplyUpdates(0), 1);
    EXPECT_EQ(refusals_[1].previous, MemoryProvider::kKeyViolation);

    // The cursor is still on the pending insert: only changing its key lets the next apply
    // succeed. It carries QTY 1, which ServerQty then finds under A00009.
    cds_->Edit();
    F("MR002")->SetAsString("A00009");
    cds_->Post();
    EXPECT_EQ(cds_->ApplyUpdates(0), 0);
    EXPECT_EQ(cds_->ChangeCount(), 0);
    EXPECT_EQ(ServerQty(u"A00009"), 1);
}

// Row A00003 starts with QTY 3, the client sets 30 and another user 33. A client QTY of 3
// afterwards means the change was undone, and 33 means the provider's row was reread.
struct ActionCase {
    TReconcileAction action;
    int changesAfter;    // in the log after the refusal
    int clientQtyAfter;  // the row's QTY on the client after the refusal
    int retryErrors;     // refusals of a second ApplyUpdates
};

// gtest calls PrintTo to name each parameter in test output, showing the action's numeric value.
void PrintTo(const ActionCase& c, std::ostream* os) {
    *os << "action " << static_cast<int>(c.action);
}

class ChangedMeanwhileTest : public ClientDataSetUpdatesTest,
                             public ::testing::WithParamInterface<ActionCase> {};

TEST_P(ChangedMeanwhileTest, TheActionDecidesWhatBecomesOfTheRow) {
    const ActionCase& c = GetParam();
    AnswerRefusals(c.action);
    EditRow(3, "QTY", Variant(30));
    // The provider's row changes under the client, so the modify built from the client's copy is
    // refused as kRecordChanged.
    provider_->SetValue("pvdMain", dbtest::KeyOf(3), "QTY", Variant(33));  // another user

    // -1 means no error limit, so ApplyUpdates reports the one refusal without stopping.
    EXPECT_EQ(cds_->ApplyUpdates(-1), 1);
    ASSERT_EQ(refusals_.size(), 1u);
    EXPECT_EQ(refusals_[0].kind, ukModify);
    EXPECT_EQ(refusals_[0].code, MemoryProvider::kRecordChanged);
    EXPECT_EQ(cds_->ChangeCount(), c.changesAfter);
    ASSERT_TRUE(cds_->Locate("MR002", Variant("A00003"), {}));
    EXPECT_EQ(F("QTY")->AsInteger(), c.clientQtyAfter);

    refusals_.clear();
    // The retry shows whether the kept change can now go through.
    EXPECT_EQ(cds_->ApplyUpdates(-1), c.retryErrors);
}

// Skip and Correct keep the change (QTY 30) and meet the same refusal on retry. Merge keeps it
// too, but the retry succeeds. Cancel drops it and restores 3. Refresh drops it and shows the
// provider's 33.
INSTANTIATE_TEST_SUITE_P(Actions, ChangedMeanwhileTest,
                         ::testing::Values(ActionCase{raSkip, 1, 30, 1}, ActionCase{raCorrect, 1, 30, 1},
                                           ActionCase{raMerge, 1, 30, 0}, ActionCase{raCancel, 0, 3, 0},
                                           ActionCase{raRefresh, 0, 33, 0}));

TEST_F(ClientDataSetUpdatesTest, BeyondMaxErrorsTheProviderKeepsNothing) {
    AnswerRefusals(raSkip);
    EditRow(1, "QTY", Variant(10));
    AppendRow("A00002", 1);  // refused
    // With maxErrors 0 a single refusal is already too many, so the provider undoes the whole
    // delta, including the good edit.
    EXPECT_EQ(cds_->ApplyUpdates(0), 1);
    EXPECT_EQ(ServerQty(u"A00001"), 1);  // rolled back
    EXPECT_EQ(cds_->ChangeCount(), 2);   // both stay for the retry

    EXPECT_EQ(cds_->ApplyUpdates(-1), 1);  // no limit: the good row goes through
    EXPECT_EQ(ServerQty(u"A00001"), 10);
    // Only the skipped insert is left.
    EXPECT_EQ(cds_->ChangeCount(), 1);
}

TEST_F(ClientDataSetUpdatesTest, AbortStopsTheReconcileHandlerButKeepsEveryRefusedRow) {
    AnswerRefusals(raAbort);
    AppendRow("A00001", 1);
    AppendRow("A00002", 1);
    // Both inserts collide, and the return counts both. raAbort after the first refusal stops the
    // handler being asked about the second.
    EXPECT_EQ(cds_->ApplyUpdates(-1), 2);
    EXPECT_EQ(refusals_.size(), 1u);
    EXPECT_EQ(cds_->ChangeCount(), 2);
}

TEST_F(ClientDataSetUpdatesTest, DeletingARowSomeoneElseDeletedIsRefused) {
    // raCancel puts a refused row back as it was on the client.
    AnswerRefusals(raCancel);
    ASSERT_TRUE(cds_->Locate("MR002", Variant("A00005"), {}));
    cds_->Delete();

    // A second client on the same connection deletes A00005 and applies that first.
    TClientDataSet other(nullptr);
    other.SetRemoteServer(connection_);
    other.SetProviderName("pvdMain");
    other.Open();
    ASSERT_TRUE(other.Locate("MR002", Variant("A00005"), {}));
    other.Delete();
    ASSERT_EQ(other.ApplyUpdates(0), 0);

    // The first client's delete now finds no row to remove.
    EXPECT_EQ(cds_->ApplyUpdates(0), 1);
    ASSERT_EQ(refusals_.size(), 1u);
    EXPECT_EQ(refusals_[0].kind, ukDelete);
    EXPECT_EQ(refusals_[0].code, MemoryProvider::kRecordNotFound);
    EXPECT_EQ(refusals_[0].rowCode, "A00005");  // the handler reads the deleted row
    EXPECT_EQ(cds_->ChangeCount(), 0);          // cancelled: the row is back on the client
    EXPECT_EQ(cds_->RecordCount(), 5);
}

TEST_F(ClientDataSetUpdatesTest, AProviderFailingMidDeltaKeepsBothSidesAsTheyWere) {
    EditRow(1, "QTY", Variant(10));
    EditRow(2, "QTY", Variant(20));
    // The provider is told to fail the next apply, so ApplyUpdates throws EOleError instead of
    // counting refusals.
    provider_->FailNextApply(1);
    EXPECT_THROW(cds_->ApplyUpdates(0), EOleError);
    // Neither edit reached the provider, and both stay in the log.
    EXPECT_EQ(cds_->ChangeCount(), 2);
    EXPECT_EQ(ServerQty(u"A00001"), 1);
    EXPECT_EQ(cds_->ApplyUpdates(0), 0);  // the retry applies both
    EXPECT_EQ(ServerQty(u"A00001"), 10);
    EXPECT_EQ(ServerQty(u"A00002"), 20);
}

TEST_F(ClientDataSetUpdatesTest, NothingToApplyCallsNobody) {
    // The failure is armed, yet an empty log returns 0 without throwing, so the provider was never
    // called.
    provider_->FailNextApply(0);
    EXPECT_EQ(cds_->ApplyUpdates(0), 0);
}

}  // namespace
}  // namespace platform
