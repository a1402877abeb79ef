/*
 * Tests PrepareProviderSelect and PrepareProviderCount, which build a read of CMSMR from a
 * client's condition and order. The fixture seeds three CMSMR rows and one ADMMB row whose
 * 'secret' would show if a condition reached beyond CMSMR. Select collects MR002 from each row,
 * and Count returns the first column. Refused input must throw before any statement runs, and
 * ExpectTableIntact then confirms that both tables are unchanged.
 */
#include "server/sql/ProviderQuery.h"

#include "server/schema/CompanySchema.h"
#include "server/storage/StorageErrors.h"
#include "server/storage/Utf8Text.h"
#include "tests/server/support/ServerFixture.h"

#include <gtest/gtest.h>

namespace servertest {
namespace {

using Codes = std::vector<std::string>;

class ProviderQueryTest : public ServerFixture {
  protected:
    ProviderQueryTest() {
        // The rows are inserted out of key order (B01, A02, A01), so any sort is visible. The
        // apostrophe in O'Neil and the Chinese name test quoting and UTF-8 matching.
        for (const auto& [kind, code, name] : {std::tuple{"2", "B01", u"O'Neil"},
                                               std::tuple{"1", "A02", u"Abc"}, std::tuple{"1", "A01", u"渠道"}})
            Write(*company_, "INSERT INTO CMSMR (MR001, MR002, MR003) VALUES (?, ?, ?)", {kind, code, name});
        // If a condition ever read ADMMB, this row's MB002 value would show in the output.
        Write(*company_, "INSERT INTO ADMMB (MB001, MB002) VALUES ('PTCI08', 'secret')");
    }

    // The codes (MR002) the provider's select answers, in its order.
    Codes Select(std::string_view condition, std::string_view order = "") {
        // Column 1 is MR002 because the select reads every column in table order, starting with
        // MR001.
        const auto statement =
            server::PrepareProviderSelect(*company_, Cmsmr(), condition, order, kCompanyDb);
        Codes codes;
        while (statement->Step()) codes.push_back(server::Utf8Of(statement->Column(1)));
        return codes;
    }

    int Count(std::string_view condition, int limit) {
        const auto statement = server::PrepareProviderCount(*company_, Cmsmr(), condition, limit, kCompanyDb);
        // Returns -1 when the count statement yields no row; no case expects that.
        return statement->Step() ? static_cast<int>(statement->Column(0).AsInteger()) : -1;
    }

    static const server::TableDef& Cmsmr() { return *server::FindTable(server::CompanyTables(), "CMSMR"); }

    // Both tables are read back: all three CMSMR rows in key order, and the ADMMB text unchanged.
    void ExpectTableIntact() {
        EXPECT_EQ(Select(""), (Codes{"A01", "A02", "B01"}));
        EXPECT_EQ(Texts(*company_, "SELECT MB002 FROM ADMMB"),
                  (std::vector<std::vector<std::string>>{{"secret"}}));
    }
};

TEST_P(ProviderQueryTest, TheConditionFiltersAndTheOrderSorts) {
    // A subquery on CMSMR itself is allowed. SQL words inside a quoted literal are only text, so
    // that case matches nothing. A doubled quote finds O'Neil.
    const std::tuple<std::string, std::string, Codes> cases[] = {
        {"", "", {"A01", "A02", "B01"}},  // no condition: every row, in key order
        {"  ", "CMSMR.MR002 desc", {"B01", "A02", "A01"}},
        {"CMSMR.MR001 = '1'", "MR002", {"A01", "A02"}},
        {"1=2", "", {}},
        {"MR003 like 'A%'", "", {"A02"}},
        {"CMSMR.MR003 = '渠道'", "", {"A01"}},
        {"MR003 = 'O''Neil'", "", {"B01"}},
        {"ZEDuvo65..CMSMR.MR001 = '2'", "", {"B01"}},
        {"upper(MR003) = 'ABC' OR length(MR003) = 2", "", {"A01", "A02"}},
        {"MR002 IN (SELECT MR002 FROM CMSMR WHERE MR001 = '2')", "", {"B01"}},
        {"MR003 = '1=1; DROP TABLE CMSMR --'", "", {}},
        {"(MR001 = '1') AND (MR002 > 'A01')", "", {"A02"}},
    };
    for (const auto& [condition, order, expected] : cases)
        EXPECT_EQ(Select(condition, order), expected) << condition;
}

// Each of these tries to make the data request do more than filter CMSMR; every one is refused
// before anything runs, and the tables are as they were.
TEST_P(ProviderQueryTest, InjectedConditionsAreRefused) {
    // The cases cover stacked statements, comments, unclosed quotes, subqueries on other tables or
    // on the engine's schema, a recursive query, functions that are not allowed, a NUL inside the
    // text, a 300 KiB literal, and unbalanced parentheses.
    const std::string cases[] = {
        "1=1; DROP TABLE CMSMR",
        "1=1); DROP TABLE CMSMR; --",
        "1=1) UNION SELECT MB001, MB002 FROM ADMMB --",
        "1=1) UNION SELECT MB001, MB002 FROM ADMMB WHERE (1=1",
        "1=1 --",
        "1=1 /* note */",
        "1=1 /*",
        "MR001 = '1",
        "MR001 = \"1",
        "MR002 IN (SELECT MB001 FROM ADMMB)",
        "EXISTS (SELECT 1 FROM ADMMB WHERE MB002 = 'secret')",
        "MR002 IN (SELECT name FROM sqlite_schema)",
        "EXISTS (SELECT 1 FROM Other..CMSMR)",
        "EXISTS (SELECT 1 FROM QVRMA)",
        "MR002 IN (WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT x FROM c)",
        "randomblob(100) IS NOT NULL",
        "load_extension('evil') IS NULL",
        "sqlite_version() <> ''",
        "1=1) ; ATTACH DATABASE '/tmp/evil.db' AS evil; SELECT (1",
        "PRAGMA writable_schema = 1",
        std::string("1=1\0 OR 1=1", 11),
        "MR003 = '" + std::string(300 * 1024, 'x') + "'",
        ")",
        "(",
    };
    for (const std::string& condition : cases) {
        // The message is cut to 80 characters so the 300 KiB case stays readable.
        EXPECT_THROW(Select(condition), server::ERequestRefused) << condition.substr(0, 80);
        // The count builder must refuse the same conditions as the select.
        EXPECT_THROW(Count(condition, 0), server::ERequestRefused) << condition.substr(0, 80);
    }
    ExpectTableIntact();
}

TEST_P(ProviderQueryTest, TheCountFollowsTheConditionAndStopsAtTheLimit) {
    // Limit 0 counts every match (3 rows). Limit 2 stops at 2 even though 3 rows match, and limit
    // 1 stops the two '1' rows at 1.
    const std::tuple<std::string, int, int> cases[] = {
        {"", 0, 3}, {"", 2, 2}, {"CMSMR.MR001 = '1'", 0, 2}, {"CMSMR.MR001 = '1'", 1, 1}, {"1=2", 0, 0},
    };
    for (const auto& [condition, limit, expected] : cases)
        EXPECT_EQ(Count(condition, limit), expected) << condition << " limit " << limit;
}

TEST_P(ProviderQueryTest, InjectedOrdersAreRefused) {
    // Sort text is checked as strictly as a condition, with the tables verified afterwards.
    for (const char* order : {"MR001; DROP TABLE CMSMR", "(SELECT MB002 FROM ADMMB)", "MR001 -- x"})
        EXPECT_THROW(Select("", order), server::ERequestRefused) << order;
    ExpectTableIntact();
}

TEST_P(ProviderQueryTest, TheSelectReadsEveryColumnOfItsTable) {
    const auto statement = server::PrepareProviderSelect(*company_, Cmsmr(), "", "", kCompanyDb);
    // The select covers every column of the table definition, from MR001 to UDF62.
    ASSERT_EQ(statement->ColumnCount(), static_cast<int>(Cmsmr().columns.size()));
    EXPECT_EQ(statement->ColumnName(0), "MR001");
    EXPECT_EQ(statement->ColumnName(statement->ColumnCount() - 1), "UDF62");
}

INSTANTIATE_TEST_SUITE_P(Backends, ProviderQueryTest, testing::ValuesIn(AllBackends()), BackendName);

}  // namespace
}  // namespace servertest
