#include "server/sql/TransactionSql.h"

#include "server/storage/StorageErrors.h"
#include "tests/server/support/ServerFixture.h"

#include <gtest/gtest.h>

namespace servertest {
namespace {

using Rows = std::vector<std::vector<std::string>>;

class TransactionSqlTest : public ServerFixture {
  protected:
    TransactionSqlTest() {
        Write(*company_, "INSERT INTO CMSMR (MR001, MR002, MR003) VALUES ('1', 'A01', 'old')");
        Write(*company_,
              "INSERT INTO ATTACH (Parent, CompanyID, KeyValues, SeqNo) VALUES ('PTCI08', 'QV01', '1||A01', "
              "1)");
    }

    int64_t Run(const std::vector<std::string>& statements) {
        return server::RunTransactionSql(*company_, statements, kCompanyDb);
    }

    Rows Classifications() { return Texts(*company_, "SELECT MR002, MR003 FROM CMSMR ORDER BY MR002"); }
};

TEST_P(TransactionSqlTest, EveryStatementRunsInOneTransaction) {
    const int64_t changed = Run({
        "INSERT INTO CMSMR (MR001, MR002, MR003) VALUES ('1', 'A02', 'new')",
        "UPDATE $$CMSMR SET MR003 = 'changed' WHERE MR002 = 'A01'",
        " DELETE FROM ATTACH  WHERE Parent = 'PTCI08'        AND CompanyID = 'QV01'        AND KeyValues = "
        "'1||A01' ",
        "INSERT INTO ZEDuvo65..CMSMR (MR001, MR002) SELECT '2', MR002 FROM CMSMR WHERE MR002 = 'A01'",
    });
    EXPECT_EQ(changed, 4);
    EXPECT_EQ(Classifications(), (Rows{{"A01", "changed"}, {"A01", "<null>"}, {"A02", "new"}}));
    EXPECT_TRUE(Texts(*company_, "SELECT KeyValues FROM ATTACH").empty());
}

TEST_P(TransactionSqlTest, AFailingStatementUndoesTheOthers) {
    EXPECT_THROW(Run({"UPDATE CMSMR SET MR003 = 'changed'",
                      "INSERT INTO CMSMR (MR001, MR002) VALUES ('1', 'A01')"}),  // the key exists
                 server::EStorageError);
    EXPECT_EQ(Classifications(), (Rows{{"A01", "old"}}));
}

TEST_P(TransactionSqlTest, ARefusedStatementStopsAllBeforeAnyRuns) {
    try {
        Run({"UPDATE CMSMR SET MR003 = 'changed'", "SELECT * FROM CMSMR"});
        FAIL() << "a SELECT ran as a write";
    } catch (const server::ERequestRefused& refused) {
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
    EXPECT_EQ(Classifications(), (Rows{{"A01", "old"}}));
}

INSTANTIATE_TEST_SUITE_P(Backends, TransactionSqlTest, testing::ValuesIn(AllBackends()), BackendName);

}  // namespace
}  // namespace servertest
