/*
 * Checks server::QueryData, which answers the rows of a fixed table-and-kind pair for one
 * argument, read from the company database. The fixture seeds NUMFD and ADMMD rows. Query flattens
 * the nested answer arrays into UTF-8 text rows so that results compare as plain vectors. Unknown
 * table-and-kind pairs throw ERequestRefused instead of returning nothing.
 */
#include "server/services/DataQueries.h"

#include "server/storage/StorageErrors.h"
#include "server/storage/Utf8Text.h"
#include "tests/server/support/ServerFixture.h"

#include <gtest/gtest.h>

namespace servertest {
namespace {

using platform::Variant;
using Rows = std::vector<std::vector<std::string>>;

class DataQueriesTest : public ServerFixture {
  protected:
    DataQueriesTest() {
        // The OTHER row shares UDF51 with PTCI08 but must never appear in a PTCI08 answer.
        Write(*company_,
              "INSERT INTO NUMFD (FD001, FD002, FD003, FD004) VALUES "
              "('PTCI08', 'UDF52', 16, 4), ('PTCI08', 'UDF51', 12, 2), ('OTHER', 'UDF51', 8, 0)");
        Write(*company_,
              "INSERT INTO ADMMD (MD001, MD002, MD003, MD004) VALUES ('CMSMR', 'UDF01', '备注一', 'Note 1')");
    }

    // Returns no rows when answer.ok is false, so a failed query and an empty result look alike to
    // the tests. Numeric cells such as FD003 come back as their digits through Utf8Of.
    Rows Query(const char* table, const char* kind, const char* argument) {
        const auto answer =
            server::QueryData(*company_, table, kind, Variant::ArrayOf({argument}), kCompanyDb);
        Rows rows;
        if (!answer.ok) return rows;
        for (int r = 0; r <= answer.result.HighBound(); ++r) {
            std::vector<std::string>& row = rows.emplace_back();
            for (int c = 0; c <= answer.result[r].HighBound(); ++c)
                row.push_back(server::Utf8Of(answer.result[r][c]));
        }
        return rows;
    }
};

TEST_P(DataQueriesTest, AnswersTheRowsOfTheKind) {
    // Rows come back ordered by their first returned column, UDF51 before UDF52, not in insertion
    // order. The matched first table column is left out of each row.
    EXPECT_EQ(Query("NUMFD", "01", "PTCI08"), (Rows{{"UDF51", "12", "2"}, {"UDF52", "16", "4"}}));
    EXPECT_EQ(Query("ADMMD", "03", "CMSMR"), (Rows{{"UDF01", "备注一", "Note 1"}}));
    EXPECT_TRUE(Query("NUMFD", "01", "NONE").empty());
}

TEST_P(DataQueriesTest, OtherKindsAreRefused) {
    // QVRMA exists but cannot be queried this way, and NUMFD with kind 03 or CMSMR with kind 01 is
    // not a known pair.
    for (const auto& [table, kind] :
         {std::pair{"NUMFD", "03"}, std::pair{"CMSMR", "01"}, std::pair{"QVRMA", "01"}})
        EXPECT_THROW(Query(table, kind, "x"), server::ERequestRefused) << table << kind;
}

INSTANTIATE_TEST_SUITE_P(Backends, DataQueriesTest, testing::ValuesIn(AllBackends()), BackendName);

}  // namespace
}  // namespace servertest
