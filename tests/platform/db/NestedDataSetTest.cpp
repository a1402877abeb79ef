// Nested datasets: a master's dataset column shown by a detail client dataset, and its changes
// travelling inside the master's delta.
#include "platform/automation/Dispatch.h"
#include "platform/core/Exceptions.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/DataSetField.h"
#include "platform/db/Field.h"
#include "platform/db/Packet.h"
#include "platform/db/ProviderProtocol.h"
#include "platform/db/SocketConnection.h"
#include "platform/db/StringFields.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

// Metadata the server encodes for its clients. LINES is an ftDataSet column, and its childDefs
// become the detail's fields, so the detail has two: FieldCount() == 2 in the first test.
std::vector<TFieldDef> OrderDefs() {
    TFieldDef lines("LINES", ftDataSet);
    // LINE is position 0 and ITEM position 1 of each nested row, which is why the delta checks
    // read ITEM's old and new values at index 1 and LINE's at index 0.
    lines.childDefs = {TFieldDef("LINE", ftInteger), TFieldDef("ITEM", ftString, 10)};
    return {TFieldDef("ORDERNO", ftString, 4, true), lines};
}

// One nested row as an array in the child order of LINES; for example Line(2, u"ink") is {2,
// "ink"}.
Variant Line(int line, const char16_t* item) {
    return Variant::ArrayOf({line, item});
}

/// A server whose provider "pvdOrders" sends two orders with their lines and records the delta it
/// is sent, answering with `result`.
class OrderServer : public AutomationObject {
  public:
    OrderServer() : AutomationObject("OrderServer") {
        // GetRecords answers with three elements: the encoded metadata, the rows and true. Each
        // master row is {ORDERNO, array of line rows}, so O1 carries the lines pen and ink and O2
        // carries paper.
        RegisterMethod(wire::kGetRecords, [](std::span<Variant>) {
            const Variant rows = Variant::ArrayOf(
                {Variant::ArrayOf({u"O1", Variant::ArrayOf({Line(1, u"pen"), Line(2, u"ink")})}),
                 Variant::ArrayOf({u"O2", Variant::ArrayOf({Line(1, u"paper")})})});
            return Variant::ArrayOf({EncodeMetaData(OrderDefs()), rows, true});
        });
        // Keeps args[1] as the delta so a test can read what the client sent. It answers with
        // whatever result holds at call time, so a test can put in a refusal before it applies.
        RegisterMethod(wire::kApplyUpdates, [this](std::span<Variant> args) {
            delta = args[1];
            return result;
        });
    }

    // Stays empty until the first ApplyUpdates call reaches the server.
    Variant delta;
    // Default answer, whose first element is empty: ApplyUpdates(0) reports no errors with it. The
    // refusal tests put an array of refusal records in that place instead.
    Variant result = Variant::ArrayOf({Variant(), true});
};

class NestedDataSetTest : public ::testing::Test {
  protected:
    // The order of steps matters. The connection gets the server before the master opens, because
    // Open fetches the records through it. The detail is bound only after the master is open,
    // because LINES is looked up among the master's default fields, and the last test shows that
    // these go away when the master closes.
    NestedDataSetTest() : server_(std::make_shared<OrderServer>()) {
        connection_.SetAppServer(Variant(server_));
        master_.SetRemoteServer(&connection_);
        master_.SetProviderName("pvdOrders");
        master_.Open();
        // The cast holds because LINES is an ftDataSet column, whose field object is a
        // TDataSetField.
        detail_.SetDataSetField(static_cast<TDataSetField*>(master_.FieldByName("LINES")));
        detail_.Open();
    }

    // Walks the detail from First to Eof, collecting the ITEM text of each row. It moves the
    // detail's cursor and leaves it at Eof.
    std::vector<std::string> Items() {
        std::vector<std::string> items;
        for (detail_.First(); !detail_.Eof(); detail_.Next())
            items.push_back(detail_.FieldByName("ITEM")->AsString());
        return items;
    }

    std::shared_ptr<OrderServer> server_;
    // All four members are given no owner. C++ destroys them in reverse order of declaration:
    // detail_, then master_, then connection_, then server_.
    TSocketConnection connection_{nullptr};
    TClientDataSet master_{nullptr};
    TClientDataSet detail_{nullptr};
};

using ItemList = std::vector<std::string>;

TEST_F(NestedDataSetTest, TheDetailShowsTheLinesOfTheMastersRow) {
    EXPECT_EQ(detail_.FieldCount(), 2);
    EXPECT_EQ(Items(), (ItemList{"pen", "ink"}));
    // Scrolling the master points the detail at the lines of the new current order.
    master_.Next();
    EXPECT_EQ(Items(), (ItemList{"paper"}));
    master_.First();
    EXPECT_EQ(detail_.RecordCount(), 2);
    // A dataset column displays the fixed text "(DataSet)", not its contents.
    EXPECT_EQ(master_.FieldByName("LINES")->DisplayText(), "(DataSet)");
}

// Two changes under different orders: O1's last line is modified, then a line is appended to O2.
TEST_F(NestedDataSetTest, DetailChangesTravelInsideTheMastersDelta) {
    detail_.Last();
    detail_.Edit();
    detail_.FieldByName("ITEM")->SetAsString("red ink");
    detail_.Post();
    master_.Next();
    detail_.Append();
    detail_.FieldByName("LINE")->SetAsInteger(2);
    detail_.FieldByName("ITEM")->SetAsString("glue");
    detail_.Post();
    // The master counts one change per order touched, two here. The detail, now on O2, counts only
    // the pending change under that row.
    EXPECT_EQ(master_.ChangeCount(), 2);
    EXPECT_EQ(detail_.ChangeCount(), 1);

    // The return value is the error count: 0 with the default result, and 1 with the single
    // refusal in the refusal test.
    EXPECT_EQ(master_.ApplyUpdates(0), 0);
    // HighBound is the last index, so 1 means two entries, one for each changed order.
    const Variant entries = server_->delta[wire::kDeltaEntries];
    ASSERT_EQ(entries.HighBound(), 1);
    const Variant first = entries[0];
    EXPECT_EQ(first[wire::kEntryKind].AsInteger(), ukModify);
    EXPECT_TRUE(first[wire::kEntryNewValues][0].IsEmpty());  // the order itself did not change
    // Each nested item pairs a column index with a delta that has its own entries array.
    const Variant nested = first[wire::kEntryNested][0];
    EXPECT_EQ(nested[0].AsInteger(), 1);  // the LINES column
    const Variant lineEntry = nested[1][wire::kDeltaEntries][0];
    EXPECT_EQ(lineEntry[wire::kEntryKind].AsInteger(), ukModify);
    EXPECT_EQ(lineEntry[wire::kEntryOldValues][1].AsWideString(), u"ink");
    EXPECT_EQ(lineEntry[wire::kEntryNewValues][1].AsWideString(), u"red ink");
    // LINE did not change, so its new value is sent empty, just as ORDERNO is for the master.
    EXPECT_TRUE(lineEntry[wire::kEntryNewValues][0].IsEmpty());
    // The second master entry belongs to O2, and its nested delta carries the appended "glue" line
    // as an insert.
    EXPECT_EQ(entries[1][wire::kEntryNested][0][1][wire::kDeltaEntries][0][wire::kEntryKind].AsInteger(),
              ukInsert);
    // After a successful apply the master's change log is empty.
    EXPECT_EQ(master_.ChangeCount(), 0);
}

// The server refuses the deletion of O1's first line.
TEST_F(NestedDataSetTest, ARefusedDetailRowStaysInTheLog) {
    detail_.First();
    detail_.Delete();
    // The first element is a path ending in the nested entry it names; here 0 is the deleted line,
    // while the next test uses 5, which names no change. The second element is the message that
    // reaches the handler.
    const Variant refusal =
        Variant::ArrayOf({Variant::ArrayOf({0, 1, 0}), u"Line in use", u"O1/1", 7, 0, Variant()});
    server_->result = Variant::ArrayOf({Variant::ArrayOf({refusal}), true});
    TUpdateKind kind = ukModify;
    std::string message;
    // The handler only records the kind and message and leaves the action untouched. The refused
    // change is then still pending, as the last checks show.
    master_.OnReconcileError = [&](TClientDataSet*, EReconcileError* error, TUpdateKind updateKind,
                                   TReconcileAction&) {
        kind = updateKind;
        message = error->Message();
    };
    // With one refusal, ApplyUpdates(-1) returns 1.
    EXPECT_EQ(master_.ApplyUpdates(-1), 1);
    EXPECT_EQ(kind, ukDelete);
    EXPECT_EQ(message, "Line in use");
    // The refused delete stays pending in both the master's log and the detail's.
    EXPECT_EQ(master_.ChangeCount(), 1);
    EXPECT_EQ(detail_.ChangeCount(), 1);
}

TEST_F(NestedDataSetTest, ARefusalNamingNoChangeIsAnInvalidResult) {
    detail_.First();
    detail_.Delete();
    // Unlike the path in the previous test, this path ends at 5, past the only nested entry the
    // delta holds.
    const Variant refusal = Variant::ArrayOf({Variant::ArrayOf({0, 1, 5}), u"?", u"", 1, 0, Variant()});
    server_->result = Variant::ArrayOf({Variant::ArrayOf({refusal}), true});
    // The whole apply throws EDatabaseError instead of reporting a reconcile error, and the
    // deletion stays in the log.
    EXPECT_THROW(master_.ApplyUpdates(-1), EDatabaseError);
    EXPECT_EQ(master_.ChangeCount(), 1);
}

TEST_F(NestedDataSetTest, DeletingAnOrderWithItsLines) {
    // The framework's cascade: the lines from the last, then the order.
    detail_.Last();
    // Each pass deletes the last row and seeks Last again. The loop relies on Bof turning true
    // once the detail is empty.
    while (!detail_.Bof()) {
        detail_.Delete();
        detail_.Last();
    }
    // The order is deleted after its lines, so its single delete entry carries both line deletions
    // nested inside it.
    master_.Delete();
    master_.ApplyUpdates(0);
    const Variant entry = server_->delta[wire::kDeltaEntries][0];
    EXPECT_EQ(entry[wire::kEntryKind].AsInteger(), ukDelete);
    EXPECT_EQ(entry[wire::kEntryNested][0][1][wire::kDeltaEntries].HighBound(), 1);  // two line deletions
    // Only O2 remains, and the detail has followed it to its line.
    EXPECT_EQ(master_.RecordCount(), 1);
    EXPECT_EQ(Items(), (ItemList{"paper"}));
}

TEST_F(NestedDataSetTest, ANewOrderGetsItsOwnLines) {
    master_.Append();
    master_.FieldByName("ORDERNO")->SetAsString("O3");
    // The unposted new order already gives the detail an empty set of lines that can be appended
    // to.
    EXPECT_EQ(detail_.RecordCount(), 0);
    detail_.Append();
    detail_.FieldByName("ITEM")->SetAsString("stamp");
    detail_.Post();
    // The detail row is posted before the master row, and the line stays with O3: it shows again
    // after moving to O1 and back, while O1 keeps pen and ink.
    master_.Post();
    EXPECT_EQ(Items(), (ItemList{"stamp"}));
    master_.First();
    EXPECT_EQ(Items(), (ItemList{"pen", "ink"}));
    master_.Last();
    EXPECT_EQ(Items(), (ItemList{"stamp"}));
    // The new order and its line count together as a single master change.
    EXPECT_EQ(master_.ChangeCount(), 1);
}

// The detail edit is never posted by the test; moving the master posts it, so "pencil" is still
// there when O1 is shown again.
TEST_F(NestedDataSetTest, MovingTheMasterPostsThePendingDetailEdit) {
    detail_.Edit();
    detail_.FieldByName("ITEM")->SetAsString("pencil");
    master_.Next();
    master_.First();
    EXPECT_EQ(Items(), (ItemList{"pencil", "ink"}));
}

// Closing the master also closes the detail and unbinds it, because the field it was bound to was
// one of the master's default fields.
TEST_F(NestedDataSetTest, TheDetailClosesWithItsMaster) {
    master_.Close();
    EXPECT_FALSE(detail_.Active());
    EXPECT_EQ(detail_.DataSetField(), nullptr);  // the master's default fields went away
}

// A local master with no provider, whose fields are created in code before the dataset is.
TEST(NestedLocalDataSetTest, PersistentDataSetFieldsKeepTheDetailBound) {
    TClientDataSet master(nullptr);
    // Both fields get the master as owner and are attached to it with SetDataSet.
    auto* number = new TStringField(&master);
    number->SetFieldName("ORDERNO");
    number->SetSize(4);
    number->SetDataSet(&master);
    auto* lines = new TDataSetField(&master);
    lines->SetFieldName("LINES");
    lines->SetDataSet(&master);
    // The definitions are set after the fields exist, and CreateDataSet builds an empty master
    // from them.
    master.FieldDefs()->SetList(OrderDefs());
    master.CreateDataSet();

    TClientDataSet detail(nullptr);
    // Binding also registers the detail on the field, as NestedDataSet() shows.
    detail.SetDataSetField(lines);
    EXPECT_EQ(lines->NestedDataSet(), &detail);
    detail.Open();
    // An empty master has no current order, so the open detail cannot be modified.
    EXPECT_FALSE(detail.CanModify());  // no order yet, so no lines
    master.Append();
    number->SetAsString("O1");
    // Once the master is appending a row with its number set, the detail accepts an appended line.
    detail.Append();
    detail.FieldByName("LINE")->SetAsInteger(1);
    detail.Post();
    master.Post();
    EXPECT_EQ(detail.RecordCount(), 1);

    // These fields, unlike default ones, survive Close, so the detail stays bound.
    master.Close();
    EXPECT_EQ(detail.DataSetField(), lines);
    // Reopening the detail while its master is closed throws EDatabaseError with this message.
    try {
        detail.Open();
        FAIL();
    } catch (const EDatabaseError& error) {
        EXPECT_EQ(error.Message(), "Cannot open a nested dataset whose master is closed");
    }
}

}  // namespace
}  // namespace platform
