// Reading pvdMain: packets, metadata, data requests under the SQL guard, row limits and counts.
#include "server/module/MainProvider.h"

#include "platform/automation/Dispatch.h"
#include "platform/core/Exceptions.h"
#include "platform/db/DbTypes.h"
#include "platform/db/ProviderProtocol.h"
#include "server/storage/Utf8Text.h"
#include "tests/server/module/ModuleFixture.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace servertest {
namespace {

using platform::OleCall;
using platform::Variant;
namespace wire = platform::wire;

class MainProviderTest : public ModuleFixture {
  protected:
    // Codes run A000, A001 and so on. Even i gets kind 1 and odd i kind 2, so 95 rows give 48 of
    // kind 1 and 47 of kind 2.
    void AddRows(int count) {
        for (int i = 0; i < count; ++i) {
            char code[16];
            std::snprintf(code, sizeof code, "A%03d", i);
            AddRow(i % 2 ? "2" : "1", code, "名称" + std::to_string(i));
        }
    }

    // A data request for pvdMain carrying a [condition, order] pair. The order defaults to empty.
    static Variant Request(const Variant& module, const Variant& condition, const Variant& order = u"") {
        return OleCall(module, wire::kDataRequest, {u"pvdMain", Variant::ArrayOf({condition, order})});
    }

    // The arguments sit in a vector because the call writes the number of rows sent back into
    // args[2], by reference. A count of -1 asks for all rows.
    static Variant Packet(const Variant& module, int count, int options, int* rowsSent = nullptr) {
        std::vector<Variant> args = {u"pvdMain", count, 0, options};
        Variant packet = OleCall(module, wire::kGetRecords, args);
        if (rowsSent) *rowsSent = args[2].AsInteger();
        return packet;
    }

    // MR002 (index 1) of each row in the packet, in the order sent.
    static std::vector<std::string> Codes(const Variant& packet) {
        std::vector<std::string> codes;
        const Variant& rows = packet[wire::kPacketRows];
        for (int i = rows.LowBound(); i <= rows.HighBound(); ++i) codes.push_back(rows[i][1].AsString());
        return codes;
    }
};

TEST_P(MainProviderTest, PacketsOfFortyRowsEndExactly) {
    // In key order the 48 kind-1 rows come first. Packets of 40 give A000 to A078, then A080
    // onward, then the remaining 95 - 80 = 15 rows.
    AddRows(95);
    const Variant module = Connected();
    int sent = 0;
    Variant packet = Packet(module, 40, wire::kWithMetaData | wire::kReset, &sent);
    EXPECT_EQ(sent, 40);
    EXPECT_EQ(Codes(packet).front(), "A000");
    EXPECT_FALSE(packet[wire::kPacketEndOfData].AsBoolean());
    packet = Packet(module, 40, 0, &sent);
    EXPECT_EQ(Codes(packet).front(), "A080") << "key order: kind 1 first";
    // Metadata only comes with kWithMetaData, which the first packet asked for and this one did
    // not.
    EXPECT_TRUE(packet[wire::kPacketMetaData].IsEmpty());
    EXPECT_FALSE(packet[wire::kPacketEndOfData].AsBoolean());
    packet = Packet(module, 40, 0, &sent);
    EXPECT_EQ(sent, 15);
    EXPECT_TRUE(packet[wire::kPacketEndOfData].AsBoolean());

    // The filter leaves 48 kind-1 rows. A request for exactly 48 already reports end of data,
    // rather than needing an empty packet after it.
    Request(module, u"MR001 = '1'");
    packet = Packet(module, 48, wire::kReset, &sent);
    EXPECT_EQ(sent, 48);
    EXPECT_TRUE(packet[wire::kPacketEndOfData].AsBoolean()) << "the last rows filled the packet exactly";
}

TEST_P(MainProviderTest, MetaDataDescribesEveryColumnOfTheTable) {
    AddRow("1", "A01", "北京");
    const Variant packet = Packet(Connected(), -1, wire::kWithMetaData | wire::kReset);
    const Variant& defs = packet[wire::kPacketMetaData];
    // All 36 columns of CMSMR are described. MR001 is a required string of size 1, column 3 is
    // optional with size 50, and column 11 is FLAG as a float.
    ASSERT_EQ(defs.HighBound() + 1, 36);
    const auto def = [&defs](int i) { return defs[i]; };
    EXPECT_EQ(def(0)[wire::kDefName].AsString(), "MR001");
    EXPECT_EQ(def(0)[wire::kDefType].AsInteger(), platform::ftString);
    EXPECT_EQ(def(0)[wire::kDefSize].AsInteger(), 1);
    EXPECT_EQ(def(0)[wire::kDefAttributes].AsInteger(), wire::kRequired);
    EXPECT_EQ(def(3)[wire::kDefSize].AsInteger(), 50);
    EXPECT_EQ(def(3)[wire::kDefAttributes].AsInteger(), 0);
    EXPECT_EQ(def(11)[wire::kDefName].AsString(), "FLAG");
    EXPECT_EQ(def(11)[wire::kDefType].AsInteger(), platform::ftFloat);

    const Variant& row = packet[wire::kPacketRows][0];
    // Text arrives as OLE wide strings, an unset column as null, and FLAG as a double.
    EXPECT_EQ(row[2].Type(), platform::varOleStr);
    EXPECT_EQ(row[2].AsWideString(), u"北京");
    EXPECT_TRUE(row[4].IsNull());
    EXPECT_EQ(row[11].Type(), platform::varDouble);
}

TEST_P(MainProviderTest, ConditionAndOrderShapeTheProvidersOwnSelect) {
    AddRows(10);
    const Variant module = Connected();
    // The condition may qualify a column with the table name. Kind 2 with code above A004 gives
    // A005, A007 and A009, here in descending code order.
    Request(module, u"CMSMR.MR001 = '2' AND MR002 > 'A004'", u"MR002 DESC");
    EXPECT_EQ(Codes(Packet(module, -1, wire::kReset)), (std::vector<std::string>{"A009", "A007", "A005"}));
    // The $$ prefix on the table name is accepted in a condition.
    Request(module, u"$$CMSMR.MR002 = 'A001'");
    EXPECT_EQ(Codes(Packet(module, -1, wire::kReset)), std::vector<std::string>{"A001"});
    Request(module, u"1=2");
    EXPECT_TRUE(Codes(Packet(module, -1, wire::kReset)).empty());
    // An empty Variant instead of the pair drops the earlier condition, so all ten rows come back.
    OleCall(module, wire::kDataRequest, {u"pvdMain", Variant()});
    EXPECT_EQ(Codes(Packet(module, -1, wire::kReset)).size(), 10u);
}

TEST_P(MainProviderTest, AConditionNeverLeavesTheWhereClause) {
    AddRows(3);
    const Variant module = Connected();
    // Refused shapes: closing the parenthesis to append a UNION, a statement separator, a
    // subquery, a comment, an order with a separator or a subquery, and a column qualified by
    // another database.
    const std::pair<const char16_t*, const char16_t*> refused[] = {
        {u"1=1) UNION SELECT * FROM CMSMR --", u""},
        {u"1=1; DELETE FROM CMSMR", u""},
        {u"MR001 IN (SELECT MB001 FROM ADMMB)", u""},
        {u"1=1 /* hidden */", u""},
        {u"", u"MR001; DROP TABLE CMSMR"},
        {u"", u"(SELECT 1)"},
        {u"OTHERDB..CMSMR.MR001 = '1'", u""},
    };
    for (const auto& [condition, order] : refused) {
        EXPECT_THROW(Request(module, condition, order), platform::EOleError)
            << server::Utf8Of(Variant(condition)) << " | " << server::Utf8Of(Variant(order));
    }
    // A refused request leaves the previous one in force.
    EXPECT_EQ(Codes(Packet(module, -1, wire::kReset)).size(), 3u);
    // The direct count proves the DELETE and DROP attempts executed nothing.
    EXPECT_EQ(QueryValue(*company_, "SELECT COUNT(*) FROM CMSMR")->AsInteger(), 3);
}

TEST_P(MainProviderTest, SetTopRowLimitsTheNextQueryAndItsCount) {
    AddRows(95);
    const Variant module = Connected();
    Request(module, u"");
    // With no limit the count is all 95 rows.
    EXPECT_EQ(OleCall(module, "GetRecCount").AsInteger(), 95);
    // The limit of 50 applies to the next request, its count and its packets: 40 rows, then 10
    // with end of data.
    OleCall(module, "SetTopRow", {50});
    Request(module, u"");
    EXPECT_EQ(OleCall(module, "GetRecCount").AsInteger(), 50);
    int sent = 0;
    Packet(module, 40, wire::kReset, &sent);
    const Variant last = Packet(module, 40, 0, &sent);
    EXPECT_EQ(sent, 10);
    EXPECT_TRUE(last[wire::kPacketEndOfData].AsBoolean());
    Request(module, u"MR001 = '1'");
    // The following request is counted without the limit, so the 48 kind-1 rows are all counted.
    EXPECT_EQ(OleCall(module, "GetRecCount").AsInteger(), 48) << "the limit held for one query";
}

TEST_P(MainProviderTest, AUserWithoutPermissionReadsNothing) {
    AddRows(3);
    const Variant module = NewModule();
    // NONE has no permission row for PTCI08, and Connect answers 4. Every later read call is
    // refused, not answered with empty data.
    EXPECT_EQ(Connect(module, "PTCI08", "NONE", kCompanyId, kCompanyDb), 4);
    EXPECT_THROW(Request(module, u""), platform::EOleError);
    EXPECT_THROW(Packet(module, -1, wire::kReset), platform::EOleError);
    EXPECT_THROW(OleCall(module, "GetRecCount"), platform::EOleError);
}

TEST_P(MainProviderTest, AnOpenReadPositionSurvivesAFailedApply) {
    AddRows(95);
    const Variant module = Connected();
    // Leaves the read position after the first 40 rows.
    Packet(module, 40, wire::kReset);
    // Refused beyond maxErrors: the apply rolls back on the write connection.
    const Variant result = Apply(module, Delta({InsertEntry("1", "A000", u"dup")}), 0);
    EXPECT_FALSE(Committed(result));
    int sent = 0;
    // The read continues at A080 as if no apply had happened, and the last packet still holds 15
    // rows.
    EXPECT_EQ(Codes(Packet(module, 40, 0, &sent)).front(), "A080");
    Packet(module, 40, 0, &sent);
    EXPECT_EQ(sent, 15);
}

// A form keeps the main rows and their colours open side by side and queries both again after a
// save: the new query must see what was written, however many reads were left unfinished.
TEST_P(MainProviderTest, AQueryAfterAnApplySeesItWhileOtherReadsAreOpen) {
    AddRows(95);
    const Variant module = Connected();
    // Reads the pvdColor provider in packets of 40, using the same by-reference arguments as
    // Packet.
    const auto colours = [&module](int options) {
        std::vector<Variant> args = {u"pvdColor", 40, 0, options};
        return OleCall(module, wire::kGetRecords, args);
    };
    Packet(module, 40, wire::kWithMetaData | wire::kReset);
    colours(wire::kWithMetaData | wire::kReset);
    // A000 was added with FLAG 1, so a delete with read FLAG 1 matches and commits.
    ASSERT_TRUE(Committed(Apply(module, Delta({DeleteEntry("1", "A000", 1)}), 0)));

    OleCall(module, wire::kDataRequest, {u"pvdColor", Variant::ArrayOf({u"", u""})});
    // pvdColor is requested again with an empty condition and order, and its first code A002 shows
    // the delete. A001 is kind 2 and sorts later.
    EXPECT_EQ(Codes(colours(wire::kReset)).front(), "A002");
    Request(module, u"");
    // 95 rows less the deleted one.
    EXPECT_EQ(OleCall(module, "GetRecCount").AsInteger(), 94);
    EXPECT_EQ(Codes(Packet(module, 40, wire::kReset)).front(), "A002");
}

INSTANTIATE_TEST_SUITE_P(Backends, MainProviderTest, testing::ValuesIn(AllBackends()), BackendName);

}  // namespace
}  // namespace servertest
