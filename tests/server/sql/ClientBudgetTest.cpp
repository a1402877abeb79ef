// Client SQL under a budget: a statement that would spin or grow without end is stopped with a clear
// refusal. The budget counts engine work, so these cases end after the same small amount of work on
// any machine.
#include "server/schema/CompanySchema.h"
#include "server/sql/ProviderQuery.h"
#include "server/sql/SimpleSql.h"
#include "server/sql/TransactionSql.h"
#include "server/storage/Database.h"
#include "server/storage/StorageErrors.h"
#include "server/storage/TableDef.h"
#include "server/storage/TransactionGuard.h"
#include "tests/server/support/ServerFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace servertest {
namespace {

// Enough for the honest queries below, a small fraction of what the spinning ones need.
constexpr server::ClientBudget kBudget{2'000'000, 64 * 1024};

class ClientBudgetTest : public ServerFixture {
  protected:
    ClientBudgetTest() {
        server::TransactionGuard transaction(*company_);
        for (int i = 0; i < 42; ++i)
            server::ExecuteWrite(*company_, "INSERT INTO CMSMR (MR001, MR002) VALUES ('1', ?)",
                                 {"C" + std::to_string(i)});
        transaction.Commit();
        backend_->SetClientBudget(kBudget);
        budgeted_ = backend_->OpenCompany(kCompanyDb);
    }

    std::string SimpleSqlRefusal(std::string_view sql) {
        try {
            server::RunSimpleSql(*budgeted_, sql, "", kCompanyDb);
        } catch (const server::ERequestRefused& refused) {
            return refused.Message();
        }
        return "ran";
    }

    std::string ConditionRefusal(std::string_view condition) {
        const server::TableDef& cmsmr = *server::FindTable(server::CompanyTables(), "CMSMR");
        try {
            const auto select = server::PrepareProviderSelect(*budgeted_, cmsmr, condition, "", kCompanyDb);
            while (select->Step()) {
            }
        } catch (const server::ERequestRefused& refused) {
            return refused.Message();
        }
        return "ran";
    }

    std::unique_ptr<server::Database> budgeted_;
};

constexpr const char* kStepsExceeded = "steps the server allows one statement";
constexpr const char* kValueTooLong = "bytes the server allows";

TEST_P(ClientBudgetTest, StatementsThatWouldNotEndAreStopped) {
    EXPECT_NE(SimpleSqlRefusal("SELECT COUNT(*) FROM CMSMR a, CMSMR b, CMSMR c, CMSMR d, CMSMR e, CMSMR f")
                  .find(kStepsExceeded),
              std::string::npos);
    EXPECT_NE(SimpleSqlRefusal("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n) "
                               "SELECT MAX(x) FROM n")
                  .find(kStepsExceeded),
              std::string::npos);
    EXPECT_NE(ConditionRefusal("(SELECT COUNT(*) FROM CMSMR a, CMSMR b, CMSMR c, CMSMR d, CMSMR e) > 0")
                  .find(kStepsExceeded),
              std::string::npos);
}

TEST_P(ClientBudgetTest, ValuesLongerThanTheLimitAreRefused) {
    // printf would spin through a billion characters inside one step: it is no function for clients.
    EXPECT_EQ(SimpleSqlRefusal("SELECT printf('%.*c', 900000000, 'x')"),
              "the function printf is not allowed");
    const std::string doubling =
        "replace(replace(replace(replace(MR002, 'C', 'CC'), 'C', 'CC'), 'C', 'CC'), "
        "'C', 'CC')";
    std::string grown = "MR002";
    for (int i = 0; i < 16; ++i) grown = "replace(" + grown + ", 'C', 'CC')";
    if (GetParam().limitsComputedValues) {
        EXPECT_NE(SimpleSqlRefusal("SELECT length(" + grown + ") FROM CMSMR").find(kValueTooLong),
                  std::string::npos);
        EXPECT_NE(ConditionRefusal("length(" + grown + ") > 0").find(kValueTooLong), std::string::npos);
    }
    EXPECT_NE(SimpleSqlRefusal("SELECT " + grown + " FROM CMSMR").find("bytes"), std::string::npos);
    EXPECT_EQ(SimpleSqlRefusal("SELECT length(" + doubling + ") FROM CMSMR"), "ran");
}

TEST_P(ClientBudgetTest, WritesUnderTheBudgetAreStoppedAndUndone) {
    const server::AccessRule rule{server::ClientAccess::WriteRows, server::ClientTableNames(), {}};
    EXPECT_THROW(server::RunTransactionSql(*budgeted_,
                                           {"DELETE FROM CMSMR WHERE MR002 = 'C0'",
                                            "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n) "
                                            "UPDATE CMSMR SET MR003 = (SELECT MAX(x) FROM n)"},
                                           kCompanyDb, rule, {}),
                 server::ERequestRefused);
    EXPECT_EQ(Texts(*company_, "SELECT COUNT(*), COUNT(MR003) FROM CMSMR"),
              (std::vector<std::vector<std::string>>{{"42", "0"}}));
}

// The limit is the whole statement's, not each batch's of rows it fetches: every batch of this one
// takes a small part of the limit, and all of them together far more than it.
TEST_P(ClientBudgetTest, TheLimitHoldsForAStatementOverAllItsFetches) {
    EXPECT_NE(
        SimpleSqlRefusal("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 1000000) "
                         "SELECT x, (SELECT COUNT(*) FROM CMSMR a, CMSMR b "
                         "WHERE a.MR002 < b.MR002 AND length(a.MR002) < x) FROM n")
            .find(kStepsExceeded),
        std::string::npos);
}

// Where the limit is time, only the statement's own work counts: a client that reads its rows
// slowly, one packet now and the next later, is not stopped for the time between them.
TEST_P(ClientBudgetTest, TheTimeBetweenFetchesIsNoWorkOfTheStatement) {
    const auto compiled = budgeted_->PrepareClient(
        "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 1000) SELECT x FROM n",
        {server::ClientAccess::ReadOnly, server::ClientTableNames(), {}});
    int rows = 0;
    EXPECT_NO_THROW(while (compiled.statement->Step()) {
        // Past the whole limit (one second on PostgreSQL) between two packets of rows.
        if (++rows == 300 && GetParam().name == "PostgreSQL")
            std::this_thread::sleep_for(std::chrono::milliseconds(1200));
    });
    EXPECT_EQ(rows, 1000);
}

// The budget is per statement and starts afresh each time: honest queries run as often as asked, and
// the server's own statements on the same connection know no budget.
TEST_P(ClientBudgetTest, TheBudgetBindsEachClientStatementOnly) {
    for (int run = 0; run < 5; ++run) {
        EXPECT_EQ(SimpleSqlRefusal("SELECT COUNT(*) FROM CMSMR a, CMSMR b"), "ran");
        EXPECT_EQ(ConditionRefusal("MR002 LIKE 'C%'"), "ran");
    }
    EXPECT_EQ(server::QueryValue(*budgeted_, "SELECT COUNT(*) FROM CMSMR a, CMSMR b, CMSMR c, CMSMR d")
                  ->AsInteger(),
              42 * 42 * 42 * 42);
}

// A client's read inside a transaction takes its limit along and leaves it there: the server's
// statements after it in the same transaction (a save's, say) run as long as they need.
TEST_P(ClientBudgetTest, TheServersStatementsAfterAClientReadInTheTransactionKnowNoBudget) {
    // Past the client's limit on each engine: its steps on SQLite, its time (one second) on PostgreSQL.
    const std::string longer = GetParam().name == "PostgreSQL"
                                   ? "SELECT COUNT(*) FROM (SELECT pg_sleep(1.5)) AS slept"
                                   : "SELECT COUNT(*) FROM CMSMR a, CMSMR b, CMSMR c, CMSMR d";
    server::TransactionGuard transaction(*budgeted_);
    EXPECT_EQ(ConditionRefusal("MR002 LIKE 'C%'"), "ran");
    EXPECT_NO_THROW(server::QueryValue(*budgeted_, longer));
    EXPECT_NO_THROW(server::ExecuteWrite(*budgeted_, "UPDATE CMSMR SET MR003 = 'x' WHERE MR002 = 'C1'"));
    EXPECT_NO_THROW(transaction.Commit());
    EXPECT_EQ(Texts(*company_, "SELECT MR003 FROM CMSMR WHERE MR002 = 'C1'"),
              (std::vector<std::vector<std::string>>{{"x"}}));
}

INSTANTIATE_TEST_SUITE_P(Backends, ClientBudgetTest, testing::ValuesIn(AllBackends()), BackendName);

}  // namespace
}  // namespace servertest
