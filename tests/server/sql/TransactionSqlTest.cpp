/*
 * Runs RunTransactionSql on every backend. A list of client statements is judged as a whole before
 * any of them runs: its kind, its tables and the row scope of its AccessRule. The optional
 * approval callback is also called then. The approved statements run in one transaction, which is
 * undone entirely when any of them fails. The fixture seeds one CMSMR row and one ATTACH row. Each
 * test compares the tables with that seed to show that a refusal or failure changed nothing.
 */
#include "server/sql/TransactionSql.h"

#include "server/schema/CompanySchema.h"
#include "server/storage/Database.h"
#include "server/storage/StorageErrors.h"
#include "tests/server/support/ServerFixture.h"

#include <gtest/gtest.h>

namespace servertest {
namespace {

using Rows = std::vector<std::vector<std::string>>;

class TransactionSqlTest : public ServerFixture {
  protected:
    // The seeded ATTACH row belongs to program PTCI08 in company QV01, which is the scope that
    // RunScoped allows.
    TransactionSqlTest() {
        Write(*company_, "INSERT INTO CMSMR (MR001, MR002, MR003) VALUES ('1', 'A01', 'old')");
        Write(*company_,
              "INSERT INTO ATTACH (Parent, CompanyID, KeyValues, SeqNo) VALUES ('PTCI08', 'QV01', '1||A01', "
              "1)");
    }

    int64_t Run(const std::vector<std::string>& statements) {
        // This rule grants WriteRows on every client table with no row scope and no approval, so
        // only the statement checks themselves can refuse.
        const server::AccessRule rule{server::ClientAccess::WriteRows, server::ClientTableNames(), {}};
        return server::RunTransactionSql(*company_, statements, kCompanyDb, rule, {});
    }

    // Writes of the attachments of program PTCI08 in company QV01, as the module allows them.
    int64_t RunScoped(const std::vector<std::string>& statements, const server::WriteApproval& approve = {}) {
        // Only ATTACH is named, and every written row must keep Parent = 'PTCI08' and CompanyID =
        // 'QV01'.
        const server::AccessRule rule{
            server::ClientAccess::WriteRows, {"ATTACH"}, {{"Parent", "PTCI08"}, {"CompanyID", "QV01"}}};
        return server::RunTransactionSql(*company_, statements, kCompanyDb, rule, approve);
    }

    Rows Attachments() {
        // Sorting by the first three columns makes the comparison independent of insertion order.
        return Texts(*company_, "SELECT Parent, CompanyID, KeyValues, FileName FROM ATTACH ORDER BY 1, 2, 3");
    }

    Rows Classifications() { return Texts(*company_, "SELECT MR002, MR003 FROM CMSMR ORDER BY MR002"); }
};

TEST_P(TransactionSqlTest, EveryStatementRunsInOneTransaction) {
    // The `$$CMSMR` and `ZEDuvo65..CMSMR` prefixes are accepted here, while `Other..CMSMR` is
    // refused in the refusal test.
    const int64_t changed = Run({
        "INSERT INTO CMSMR (MR001, MR002, MR003) VALUES ('1', 'A02', 'new')",
        "UPDATE $$CMSMR SET MR003 = 'changed' WHERE MR002 = 'A01'",
        " DELETE FROM ATTACH  WHERE Parent = 'PTCI08'        AND CompanyID = 'QV01'        AND KeyValues = "
        "'1||A01' ",
        "INSERT INTO ZEDuvo65..CMSMR (MR001, MR002) SELECT '2', MR002 FROM CMSMR WHERE MR002 = 'A01'",
    });
    // The count is the sum of the changed rows: 1 inserted, 1 updated, 1 deleted and 1 copied by
    // INSERT ... SELECT.
    EXPECT_EQ(changed, 4);
    // The copied row has no MR003, so it reads as `<null>`. Sorting on MR002 puts both A01 rows
    // ahead of A02.
    EXPECT_EQ(Classifications(), (Rows{{"A01", "changed"}, {"A01", "<null>"}, {"A02", "new"}}));
    EXPECT_TRUE(Texts(*company_, "SELECT KeyValues FROM ATTACH").empty());
}

TEST_P(TransactionSqlTest, AFailingStatementUndoesTheOthers) {
    // The update runs first, then the insert collides with the seeded key ('1', 'A01'). The whole
    // transaction is undone, so MR003 is still 'old'.
    EXPECT_THROW(Run({"UPDATE CMSMR SET MR003 = 'changed'",
                      "INSERT INTO CMSMR (MR001, MR002) VALUES ('1', 'A01')"}),  // the key exists
                 server::EStorageError);
    EXPECT_EQ(Classifications(), (Rows{{"A01", "old"}}));
}

TEST_P(TransactionSqlTest, ARefusedStatementStopsAllBeforeAnyRuns) {
    try {
        // The SELECT in second place is refused before the UPDATE in first place can run. The
        // refusal message names the statement by its position, counting from 1.
        Run({"UPDATE CMSMR SET MR003 = 'changed'", "SELECT * FROM CMSMR"});
        FAIL() << "a SELECT ran as a write";
    } catch (const server::ERequestRefused& refused) {
        // rfind from position 0 returning 0 means the message starts with that prefix.
        EXPECT_EQ(refused.Message().rfind("statement 2: ", 0), 0u) << refused.Message();
    }
    EXPECT_EQ(Classifications(), (Rows{{"A01", "old"}}));
}

TEST_P(TransactionSqlTest, AnythingButOneRowWriteIsRefused) {
    const std::string cases[] = {
        "SELECT * FROM CMSMR",
        "WITH x AS (SELECT 1) SELECT * FROM x",
        "DROP TABLE CMSMR",
        "CREATE TABLE X (A TEXT)",
        "ALTER TABLE CMSMR RENAME TO GONE",
        "PRAGMA foreign_keys = OFF",
        "ATTACH DATABASE '/tmp/evil.db' AS evil",
        "BEGIN",
        "COMMIT",
        "SAVEPOINT s",
        "INSERT INTO CMSMR (MR001, MR002) VALUES ('1', 'B01'); DROP TABLE CMSMR",
        "DELETE FROM CMSMR; DELETE FROM ATTACH",
        "INSERT INTO Other..CMSMR (MR001, MR002) VALUES ('1', 'B01')",
        "DELETE FROM sqlite_schema",
        "INSERT INTO QVRMA (MA001) VALUES ('intruder')",
        "UPDATE CMSMR SET MR003 = load_extension('evil')",
        "REPLACE INTO CMSMR (MR001, MR002) VALUES ('1', 'A01')",
        "UPDATE CMSMR SET MR003 = 'x' WHERE MR003 = 'open",
        "",
    };
    for (const std::string& sql : cases) EXPECT_THROW(Run({sql}), server::ERequestRefused) << sql;
    // None of the cases changed the seeded row.
    EXPECT_EQ(Classifications(), (Rows{{"A01", "old"}}));
}

// The rows of other programs and companies are out of reach: a statement that would insert, change,
// move or delete one is stopped, and every statement of the request is undone.
TEST_P(TransactionSqlTest, WritesStayInsideTheirRowScope) {
    // This adds a row of another program and a row of another company, so every scope breach below
    // has a row to reach.
    Write(*company_,
          "INSERT INTO ATTACH (Parent, CompanyID, KeyValues, SeqNo) VALUES ('OTHER', 'QV01', '2||B01', 1), "
          "('PTCI08', 'QV02', '2||B01', 1)");
    const Rows before = Attachments();
    // Each case reaches a row outside the scope, moves a row into or out of it, inserts outside
    // it, or writes a table the rule does not name.
    const std::string cases[] = {
        "DELETE FROM ATTACH",
        "DELETE FROM ATTACH WHERE SeqNo = 1",
        "UPDATE ATTACH SET FileName = 'x' WHERE CompanyID = 'QV02'",
        "UPDATE ATTACH SET Parent = 'OTHER' WHERE Parent = 'PTCI08' AND CompanyID = 'QV01'",
        "UPDATE ATTACH SET Parent = 'PTCI08' WHERE Parent = 'OTHER'",
        "INSERT INTO ATTACH (Parent, CompanyID, KeyValues, SeqNo) VALUES ('OTHER', 'QV01', 'k', 2)",
        "INSERT INTO ATTACH (Parent, CompanyID, KeyValues, SeqNo) VALUES ('PTCI08', 'QV02', 'k', 2)",
        "INSERT INTO CMSMR (MR001, MR002) VALUES ('1', 'B01')",
    };
    for (const std::string& sql : cases) {
        const char* first =
            "UPDATE ATTACH SET FileName = 'first' WHERE Parent = 'PTCI08' AND CompanyID = 'QV01'";
        // The first statement is in scope and would change the seeded row. The unchanged
        // Attachments show that it was undone together with the refused one.
        EXPECT_THROW(RunScoped({first, sql}), server::ERequestRefused) << sql;
        EXPECT_EQ(Attachments(), before) << sql;
    }
    // On its own, the in-scope update changes exactly the one seeded row.
    EXPECT_EQ(
        RunScoped({"UPDATE ATTACH SET FileName = 'a.txt' WHERE Parent = 'PTCI08' AND CompanyID = 'QV01'"}),
        1);
}

TEST_P(TransactionSqlTest, TheApprovalSeesEveryStatementBeforeAnyRuns) {
    std::vector<server::StatementKind> seen;
    // The callback records each statement kind. Throwing ERequestRefused from it refuses the whole
    // request.
    const auto refuseDeletes = [&seen](server::StatementKind kind) {
        seen.push_back(kind);
        if (kind == server::StatementKind::Delete) throw server::ERequestRefused("no deleting");
    };
    EXPECT_THROW(RunScoped({"INSERT INTO ATTACH (Parent, CompanyID, KeyValues, SeqNo) "
                            "VALUES ('PTCI08', 'QV01', 'k', 2)",
                            "DELETE FROM ATTACH WHERE Parent = 'PTCI08' AND CompanyID = 'QV01'"},
                           refuseDeletes),
                 server::ERequestRefused);
    // Both kinds were seen, so the approval is asked about every statement before the first one
    // runs.
    EXPECT_EQ(seen, (std::vector{server::StatementKind::Insert, server::StatementKind::Delete}));
    // The new row 'k' is absent, so the insert never ran even though only the delete was refused.
    EXPECT_EQ(Attachments(), (Rows{{"PTCI08", "QV01", "1||A01", "<null>"}}));
}

// Each test runs once per backend listed by AllBackends, and BackendName names each instance.
INSTANTIATE_TEST_SUITE_P(Backends, TransactionSqlTest, testing::ValuesIn(AllBackends()), BackendName);

}  // namespace
}  // namespace servertest
