// The count the engine keeps of CMSMR's rows stays the table's true count through every kind of
// write, whoever makes it, and through a rollback, on every engine.

#include "server/storage/RowCounts.h"

#include "server/schema/CompanySchema.h"
#include "server/schema/SchemaPlans.h"
#include "server/sql/TransactionSql.h"
#include "server/storage/Database.h"
#include "server/storage/StorageErrors.h"
#include "server/storage/TransactionGuard.h"
#include "tests/server/support/ServerFixture.h"

#include <gtest/gtest.h>

namespace servertest {
namespace {

class RowCountsTest : public ServerFixture {
  protected:
    int64_t Counted() {
        const auto rows = server::QueryValue(*company_, "SELECT COUNT(*) FROM CMSMR");
        // -1 stands for a query that returned no value.
        return rows ? rows->AsInt64() : -1;
    }
    // Nullopt means the engine keeps no count for that table, as ADMMB shows below.
    std::optional<int64_t> Kept() { return server::KeptRowCount(*company_, "CMSMR"); }

    // A client's TransactionSQL over the company's tables, as the module allows it.
    void ClientWrite(const std::vector<std::string>& statements) {
        // Write access over exactly the tables ClientTableNames lists, with the last field empty.
        const server::AccessRule rule{server::ClientAccess::WriteRows, server::ClientTableNames(), {}};
        server::RunTransactionSql(*company_, statements, kCompanyDb, rule, {});
    }
};

TEST_P(RowCountsTest, TheKeptCountFollowsEveryWrite) {
    EXPECT_EQ(Kept(), 0);
    // The writes run in order on the same table, so each starts from the previous count: 1, then 4
    // (the import copies the one row under kinds 2, 3 and 4), 5 (only 000002 is new), 5, 6, 5, 5,
    // 0 and 2.
    const std::pair<const char*, std::function<void()>> writes[] = {
        {"the server inserts one row",
         [&] { Write(*company_, "INSERT INTO CMSMR (MR001, MR002) VALUES ('1', '000001')"); }},
        {"an import inserts many rows in one statement",
         [&] {
             Write(*company_,
                   "INSERT INTO CMSMR (MR001, MR002) SELECT '2', MR002 FROM CMSMR UNION ALL "
                   "SELECT '3', MR002 FROM CMSMR UNION ALL SELECT '4', MR002 FROM CMSMR");
         }},
        {"an insert that meets a key already held changes nothing",
         [&] {
             Write(*company_,
                   "INSERT INTO CMSMR (MR001, MR002) VALUES ('1', '000001'), ('1', '000002') "
                   "ON CONFLICT (MR001, MR002) DO NOTHING");
         }},
        {"an upsert that updates",
         [&] {
             Write(*company_,
                   "INSERT INTO CMSMR (MR001, MR002, MR003) VALUES ('1', '000001', 'x') "
                   "ON CONFLICT (MR001, MR002) DO UPDATE SET MR003 = 'y'");
         }},
        {"a client's scoped SQL inserts and deletes",
         [&] {
             ClientWrite({"INSERT INTO CMSMR (MR001, MR002) VALUES ('5', '000001')",
                          "INSERT INTO CMSMR (MR001, MR002) VALUES ('5', '000002')",
                          "DELETE FROM CMSMR WHERE MR001 = '2'"});
         }},
        {"the server deletes some rows", [&] { Write(*company_, "DELETE FROM CMSMR WHERE MR001 = '3'"); }},
        {"a change of a row's key",
         [&] { Write(*company_, "UPDATE CMSMR SET MR002 = '000009' WHERE MR001 = '4'"); }},
        {"the server empties the table", [&] { Write(*company_, "DELETE FROM CMSMR"); }},
        {"rows again after emptying",
         [&] {
             Write(*company_, "INSERT INTO CMSMR (MR001, MR002) VALUES ('6', '000001'), ('6', '000002')");
         }},
    };
    for (const auto& [what, write] : writes) {
        SCOPED_TRACE(what);
        write();
        // Each step compares the kept count with a fresh COUNT(*).
        EXPECT_EQ(Kept(), Counted());
    }
    EXPECT_EQ(Counted(), 2);
}

TEST_P(RowCountsTest, NoClientReadsOrWritesTheKeptCountItself) {
    Write(*company_, "INSERT INTO CMSMR (MR001, MR002) VALUES ('1', '000001')");
    for (const char* sql : {"UPDATE ROW_COUNTS SET ROW_COUNT = 5",
                            "DELETE FROM CMSMR WHERE MR002 IN (SELECT TABLE_NAME FROM ROW_COUNTS)"}) {
        SCOPED_TRACE(sql);
        // Updating ROW_COUNTS and merely reading it in a subquery are both refused before anything
        // runs.
        EXPECT_THROW(ClientWrite({sql}), server::ERequestRefused);
    }
    EXPECT_EQ(Kept(), 1);
    EXPECT_EQ(Counted(), 1);
}

TEST_P(RowCountsTest, ARolledBackWriteLeavesTheCountAsItWas) {
    Write(*company_, "INSERT INTO CMSMR (MR001, MR002) VALUES ('1', '000001')");
    {
        // The guard leaves scope without a commit call here, and the checks after the block show
        // both writes undone.
        server::TransactionGuard transaction(*company_);
        server::ExecuteWrite(*company_,
                             "INSERT INTO CMSMR (MR001, MR002) VALUES ('1', '000002'), ('1', '000003')");
        server::ExecuteWrite(*company_, "DELETE FROM CMSMR WHERE MR002 = '000001'");
        // Inside the transaction the count is 1 + 2 − 1 = 2.
        EXPECT_EQ(Kept(), 2);  // the writer sees its own count
    }
    // A client's statements of which the last fails undo the ones before, count and all.
    EXPECT_ANY_THROW(ClientWrite({"INSERT INTO CMSMR (MR001, MR002) VALUES ('2', '000001')",
                                  "INSERT INTO CMSMR (MR001, MR002) VALUES ('1', '000001')"}));
    EXPECT_EQ(Kept(), 1);
    EXPECT_EQ(Counted(), 1);
}

TEST_P(RowCountsTest, ADatabaseOfAnOlderVersionStartsItsCountFromTheRowsItHolds) {
    testsupport::TempDir older;
    server::SchemaPlan before = server::CompanySchemaPlan();
    // Without the steps from version 5 on, the database has no ROW_COUNTS table, which the check
    // below confirms.
    std::erase_if(before.steps, [](const server::MigrationStep& step) { return step.version >= 5; });
    {
        const auto backend = GetParam().open(older.path(), before, server::SystemSchemaPlan());
        const auto company = backend->CreateCompany(kCompanyDb);
        Write(*company, "INSERT INTO CMSMR (MR001, MR002) VALUES ('1', '000001'), ('1', '000002')");
        EXPECT_FALSE(company->HasTable("ROW_COUNTS"));
    }
    const auto backend =
        GetParam().open(older.path(), server::CompanySchemaPlan(), server::SystemSchemaPlan());
    const auto company = backend->OpenCompany(kCompanyDb);
    // The upgrade seeds the count from the two rows already there, and later writes then keep it
    // up to date.
    EXPECT_EQ(server::KeptRowCount(*company, "CMSMR"), 2);
    Write(*company, "INSERT INTO CMSMR (MR001, MR002) VALUES ('1', '000003')");
    EXPECT_EQ(server::KeptRowCount(*company, "CMSMR"), 3);
    EXPECT_EQ(server::KeptRowCount(*company, "ADMMB"), std::nullopt);
}

TEST_P(RowCountsTest, ARowThatInsertOrReplaceRemovesIsCounted) {
    if (GetParam().name != "SQLite") GTEST_SKIP() << "INSERT OR REPLACE is SQLite's own";
    Write(*company_, "INSERT INTO CMSMR (MR001, MR002) VALUES ('1', '000001')");
    // The replace removes 1/000001 and inserts it again, and also adds 1/000002: one row before,
    // two after.
    ClientWrite(
        {"INSERT OR REPLACE INTO CMSMR (MR001, MR002, MR003) VALUES ('1', '000001', 'x'), "
         "('1', '000002', 'y')"});
    EXPECT_EQ(Kept(), 2);
    EXPECT_EQ(Counted(), 2);
}

INSTANTIATE_TEST_SUITE_P(Backends, RowCountsTest, testing::ValuesIn(AllBackends()), BackendName);

}  // namespace
}  // namespace servertest
