/*
 * Tests how values pass through statements on every backend. The column's type decides the type of
 * the value read back, integers come back at the width they need, and a value with no column type
 * is refused at binding. Column names follow the select list, and a write stepped outside a
 * transaction is refused.
 */
#include "server/storage/Statement.h"

#include "platform/core/CodePage.h"
#include "server/storage/StorageErrors.h"
#include "server/storage/TransactionGuard.h"
#include "tests/server/support/ServerFixture.h"

#include <gtest/gtest.h>

namespace servertest {
namespace {

using platform::Variant;
using server::EStorageError;

class StatementTest : public ServerFixture {
  protected:
    // Stores `value` in one column of a new CMSMR row and reads it back.
    Variant RoundTrip(const std::string& column, const Variant& value) {
        // The value is bound to the single parameter, always on the key ('1', 'A01').
        Write(*company_, "INSERT INTO CMSMR (MR001, MR002, " + column + ") VALUES ('1', 'A01', ?)", {value});
        return server::QueryValue(*company_,
                                  "SELECT " + column + " FROM CMSMR WHERE MR001 = '1' AND MR002 = 'A01'")
            .value();
    }
};

// A case holds the value stored, the type expected on reading, and the value expected; a null
// expectation is checked by type alone.
struct RoundTripCase {
    const char* name;
    const char* column;
    Variant stored;
    platform::VarType readType;
    Variant read;
};

TEST_P(StatementTest, ValuesComeBackWithTheColumnsType) {
    // Worked examples: ANSI text in the process code page reads back as the same wide text. 5 in a
    // floating column reads 5.0. Currency{123456} reads 12.3456, and true reads 1.0. An empty
    // Variant is stored as null, while "" stays text.
    const RoundTripCase cases[] = {
        {"wide text", "MR003", Variant(u"渠道分类"), platform::varOleStr, Variant(u"渠道分类")},
        {"ANSI text of the process code page", "MR003", Variant(platform::WideToAnsi(u"渠道分类")),
         platform::varOleStr, Variant(u"渠道分类")},
        {"integer in a floating column", "FLAG", Variant(5), platform::varDouble, Variant(5.0)},
        {"floating", "UDF51", Variant(1.25), platform::varDouble, Variant(1.25)},
        {"currency", "UDF52", Variant(platform::Currency{123456}), platform::varDouble, Variant(12.3456)},
        {"boolean", "UDF53", Variant(true), platform::varDouble, Variant(1.0)},
        {"empty", "MR004", Variant(), platform::varNull, Variant::Null()},
        {"null", "UDF54", Variant::Null(), platform::varNull, Variant::Null()},
        {"blank text stays text", "MR004", Variant(""), platform::varOleStr, Variant(u"")},
    };
    for (const RoundTripCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Every round trip inserts the key ('1', 'A01'), so the table is emptied first.
        Write(*company_, "DELETE FROM CMSMR");
        const Variant read = RoundTrip(c.column, c.stored);
        EXPECT_EQ(read.Type(), c.readType);
        if (!c.read.IsNull()) {
            EXPECT_EQ(read, c.read);
        }
    }
}

TEST_P(StatementTest, IntegersComeBackAsIntegerOrInt64) {
    Write(*company_,
          "INSERT INTO DOCUS (NCONDITION, CREATOR, PROGRAMME, ActivePage) VALUES ('a', 'u', 'p', ?)",
          {Variant(int64_t{5000000000})});
    Write(*company_,
          "INSERT INTO DOCUS (NCONDITION, CREATOR, PROGRAMME, ActivePage) VALUES ('b', 'u', 'p', ?)", {2});
    // Ordering by NCONDITION puts row 'a' first.
    const auto rows = server::QueryRows(*company_, "SELECT ActivePage FROM DOCUS ORDER BY NCONDITION");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0][0].Type(), platform::varInt64);
    EXPECT_EQ(rows[0][0].AsInt64(), 5000000000);
    EXPECT_EQ(rows[1][0].Type(), platform::varInteger);
    EXPECT_EQ(rows[1][0].AsInteger(), 2);
}

TEST_P(StatementTest, ValuesWithoutAColumnTypeAreRefusedAtBinding) {
    const auto statement = company_->Prepare("SELECT ?");
    // An array has no column type, so Bind refuses it before any step.
    EXPECT_THROW(statement->Bind(1, Variant::ArrayOf({1, 2})), EStorageError);
}

TEST_P(StatementTest, ColumnNamesFollowTheSelectList) {
    const auto statement = company_->Prepare("SELECT MR002, MR001 AS Kind FROM CMSMR");
    ASSERT_EQ(statement->ColumnCount(), 2);
    EXPECT_EQ(statement->ColumnName(0), "MR002");
    // An alias replaces the column's own name.
    EXPECT_EQ(statement->ColumnName(1), "Kind");
}

TEST_P(StatementTest, WritesOutsideATransactionAreRefused) {
    const auto insert = company_->Prepare("INSERT INTO CMSMR (MR001, MR002) VALUES ('1', 'A01')");
    // Stepping a prepared write without a transaction throws and stores no row.
    EXPECT_THROW(insert->Step(), EStorageError);
    EXPECT_TRUE(Texts(*company_, "SELECT MR002 FROM CMSMR").empty());
}

INSTANTIATE_TEST_SUITE_P(Backends, StatementTest, testing::ValuesIn(AllBackends()), BackendName);

}  // namespace
}  // namespace servertest
