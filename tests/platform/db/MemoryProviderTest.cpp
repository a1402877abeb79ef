// The provider protocol as the memory provider speaks it, and the client's reading of malformed
// answers.
#include "platform/core/Exceptions.h"
#include "platform/db/Packet.h"
#include "platform/db/ProviderProtocol.h"
#include "platform/db/RecordTable.h"
#include "tests/platform/db/DbTestSupport.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

/// A row of pvdMain in wire form.
Variant Row(const char16_t* code, const Variant& qty) {
    // Builds the five pvdMain columns in order. MR003 and PRICE are null, and MR001 is "1" as in
    // every provider row.
    return Variant::ArrayOf({u"1", code, Variant::Null(), qty, Variant::Null()});
}

/// New values that change one column of pvdMain.
Variant Changed(int column, const Variant& value) {
    // Every slot except the chosen column is left as a default Variant.
    std::vector<Variant> values(5);
    values[column] = value;
    return Variant::ArrayOf(std::move(values));
}

Variant Entry(TUpdateKind kind, const Variant& oldValues, const Variant& newValues,
              const Variant& nested = Variant()) {
    // A delta entry has the form [kind as int, old values, new values, nested]. nested defaults to
    // an empty Variant.
    return Variant::ArrayOf({static_cast<int>(kind), oldValues, newValues, nested});
}

class MemoryProviderTest : public ::testing::Test {
  protected:
    // Uses a provider with 5 rows. server_ wraps the provider in a Variant that serves as the
    // target of OleCall.
    MemoryProviderTest() : provider_(dbtest::MakeProvider(5)), server_(provider_) {}

    Variant GetRecords(int count, int options, int* recsOut = nullptr) {
        // The arguments are [provider name, count, slot for records returned, options]. The call
        // writes the number of records it returned into args[2], which is read back afterwards.
        std::vector<Variant> args{Variant(u"pvdMain"), Variant(count), Variant(0), Variant(options)};
        Variant packet = OleCall(server_, wire::kGetRecords, args);
        if (recsOut) *recsOut = args[2].AsInteger();
        return packet;
    }

    /// Applies a delta of entries over all five columns; returns [errors, committed].
    Variant Apply(std::vector<Variant> entries, int maxErrors = -1) {
        // The names must match the pvdMain columns. The delta is sent as [names, entries], with
        // maxErrors -1 by default.
        const Variant names = Variant::ArrayOf({u"MR001", u"MR002", u"MR003", u"QTY", u"PRICE"});
        std::vector<Variant> args{Variant(u"pvdMain"),
                                  Variant::ArrayOf({names, Variant::ArrayOf(std::move(entries))}),
                                  Variant(maxErrors), Variant(0)};
        return OleCall(server_, wire::kApplyUpdates, args);
    }

    std::shared_ptr<MemoryProvider> provider_;
    Variant server_;
};

TEST_F(MemoryProviderTest, PacketsCarryMetaDataOnRequestAndSignalTheirEnd) {
    int recsOut = 0;
    // With kReset and kWithMetaData, the first call returns 2 rows (high bound 1) along with the
    // metadata for all 5 fields.
    const Variant first = GetRecords(2, wire::kWithMetaData | wire::kReset, &recsOut);
    EXPECT_EQ(recsOut, 2);
    EXPECT_EQ(DecodeMetaData(first[wire::kPacketMetaData]).size(), 5u);
    EXPECT_EQ(first[wire::kPacketRows].HighBound(), 1);
    EXPECT_FALSE(first[wire::kPacketEndOfData].AsBoolean());

    // Without kReset, the next call continues from row 3. It returns the last 3 rows and marks the
    // end of the data.
    const Variant second = GetRecords(3, 0);
    EXPECT_TRUE(second[wire::kPacketMetaData].IsEmpty());
    EXPECT_EQ(second[wire::kPacketRows][0][1].AsWideString(), u"A00003");
    EXPECT_TRUE(second[wire::kPacketEndOfData].AsBoolean());  // exactly the last rows: no empty packet needed

    const Variant all = GetRecords(wire::kAllRecords, wire::kReset);
    EXPECT_EQ(all[wire::kPacketRows].HighBound(), 4);
}

// The data request sets [condition, order] for later GetRecords calls, and "QTY desc" puts the row
// with QTY 5 first. The conditions refused below are accepted by the data request itself and raise
// only when GetRecords applies them.
TEST_F(MemoryProviderTest, OrderAndConditionComeFromTheDataRequest) {
    OleCall(server_, wire::kDataRequest,
            {Variant(u"pvdMain"), Variant::ArrayOf({u"MR001 = '1'", u"QTY desc"})});
    const Variant packet = GetRecords(-1, wire::kReset);
    EXPECT_EQ(packet[wire::kPacketRows][0][3].AsInteger(), 5);

    OleCall(server_, wire::kDataRequest, {Variant(u"pvdMain"), Variant::ArrayOf({u"QTY > 3", u""})});
    EXPECT_THROW(GetRecords(-1, wire::kReset), EOleError);
    OleCall(server_, wire::kDataRequest, {Variant(u"pvdMain"), Variant::ArrayOf({u"", u"NOPE"})});
    EXPECT_THROW(GetRecords(-1, wire::kReset), EOleError);
}

TEST_F(MemoryProviderTest, UnknownProvidersAndFieldsRaise) {
    // An unknown provider name raises, and so does an unknown field name in the delta's name list.
    std::vector<Variant> args{Variant(u"pvdNone"), Variant(-1), Variant(0), Variant(0)};
    EXPECT_THROW(OleCall(server_, wire::kGetRecords, args), EOleError);
    std::vector<Variant> apply{Variant(u"pvdMain"),
                               Variant::ArrayOf({Variant::ArrayOf({u"NOPE"}), Variant::ArrayOf({})}),
                               Variant(0), Variant(0)};
    EXPECT_THROW(OleCall(server_, wire::kApplyUpdates, apply), EOleError);
}

struct RefusalCase {
    const char* name;
    Variant entry;
    int code;
};

void PrintTo(const RefusalCase& c, std::ostream* os) {
    *os << c.name;
}

class MemoryProviderRefusalTest : public MemoryProviderTest,
                                  public ::testing::WithParamInterface<RefusalCase> {};

// Each refused entry yields exactly one error, carrying its code and the path [0] of entry index
// 0. The result still reports committed, and the QTY of every stored row stays unchanged.
TEST_P(MemoryProviderRefusalTest, RefusesWithItsCodeAndChangesNothing) {
    const auto before = provider_->Rows("pvdMain");
    const Variant result = Apply({GetParam().entry});
    const Variant errors = result[wire::kResultErrors];
    ASSERT_EQ(errors.HighBound(), 0);
    EXPECT_EQ(errors[0][wire::kErrorCode].AsInteger(), GetParam().code);
    EXPECT_EQ(errors[0][wire::kErrorPath][0].AsInteger(), 0);
    EXPECT_TRUE(result[wire::kResultCommitted].AsBoolean());
    const auto& after = provider_->Rows("pvdMain");
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i) EXPECT_EQ(after[i][3].AsInteger(), before[i][3].AsInteger());
}

// The cases are: inserting the existing key A00001; an insert that sets only MR001 and lacks
// required fields; deleting an absent key; a modify whose old QTY of 7 differs from the stored 1;
// moving a key onto A00002, which already exists; and a nested delta. Each case is named after its
// name field.
INSTANTIATE_TEST_SUITE_P(
    Entries, MemoryProviderRefusalTest,
    ::testing::Values(RefusalCase{"duplicate", Entry(ukInsert, Variant(), Row(u"A00001", 1)),
                                  MemoryProvider::kKeyViolation},
                      RefusalCase{"required", Entry(ukInsert, Variant(), Changed(0, u"1")),
                                  MemoryProvider::kRequiredMissing},
                      RefusalCase{"missing", Entry(ukDelete, Row(u"Z99999", 1), Variant()),
                                  MemoryProvider::kRecordNotFound},
                      RefusalCase{"changed", Entry(ukModify, Row(u"A00001", 7), Changed(3, 8)),
                                  MemoryProvider::kRecordChanged},
                      RefusalCase{"newKeyTaken", Entry(ukModify, Row(u"A00001", 1), Changed(1, u"A00002")),
                                  MemoryProvider::kKeyViolation},
                      RefusalCase{
                          "nested",
                          Entry(ukModify, Row(u"A00001", 1), Changed(3, 2), Variant::ArrayOf({Variant()})),
                          MemoryProvider::kNestedNotSupported}),
    [](const auto& info) { return std::string(info.param.name); });

// A successful key change returns no errors (high bound -1) and moves the row to the end of Rows.
TEST_F(MemoryProviderTest, AChangedKeyMovesTheRow) {
    const Variant result = Apply({Entry(ukModify, Row(u"A00001", 1), Changed(1, u"B00001"))});
    EXPECT_EQ(result[wire::kResultErrors].HighBound(), -1);
    EXPECT_EQ(provider_->Rows("pvdMain").back()[1].AsWideString(), u"B00001");
}

TEST(PacketTest, MalformedPacketsAreRefused) {
    // Metadata that is not an array is refused, and so is an entry whose type slot holds 999.
    EXPECT_THROW(DecodeMetaData(Variant(1)), EDatabaseError);
    EXPECT_THROW(DecodeMetaData(Variant::ArrayOf({Variant::ArrayOf({u"X", 999, 0, 0, 0, Variant()})})),
                 EDatabaseError);
    const std::vector<TFieldDef> defs{TFieldDef("A", ftInteger), TFieldDef("B", ftString, 4)};
    RecordTable table;
    // A row with fewer values than defs raises EDatabaseError. Text in the integer column raises
    // EVariantError from the conversion.
    EXPECT_THROW(DecodeRows(Variant::ArrayOf({Variant::ArrayOf({1})}), defs, 2, table), EDatabaseError);
    EXPECT_THROW(DecodeRows(Variant::ArrayOf({Variant::ArrayOf({u"x", u"y"})}), defs, 2, table),
                 EVariantError);
    // A width of 3 sizes each record's values to 3, more than the two defs, and a null input stays
    // null.
    const auto records =
        DecodeRows(Variant::ArrayOf({Variant::ArrayOf({7, Variant::Null()})}), defs, 3, table);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]->values.size(), 3u);
    EXPECT_TRUE(records[0]->values[1].IsNull());
}

// Encoding and then decoding keeps the name, the required and readOnly flags, and a nested field's
// child definitions with their precision and size.
TEST(PacketTest, MetaDataRoundTrips) {
    TFieldDef nested("LINES", ftDataSet);
    nested.childDefs = {TFieldDef("QTY", ftBCD, 2)};
    nested.childDefs[0].precision = 12;
    TFieldDef name("NAME", ftString, 10, true);
    name.readOnly = true;
    const std::vector<TFieldDef> defs{name, nested};
    const std::vector<TFieldDef> back = DecodeMetaData(EncodeMetaData(defs));
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].name, "NAME");
    EXPECT_TRUE(back[0].required && back[0].readOnly);
    EXPECT_EQ(back[1].childDefs[0].precision, 12);
    EXPECT_EQ(back[1].childDefs[0].size, 2);
}

}  // namespace
}  // namespace platform
