/*
 * Tests migration by schema plan. A plan is a kind name and its numbered steps. Opening a database
 * runs only the steps above the version stored in SCHEMA_VERSION and then records the highest
 * step. A database with a newer version or of another kind is refused. A failing step leaves the
 * database as it was, and steps out of order raise logic_error. Every test uses a fresh temporary
 * folder.
 */
#include "server/storage/Migration.h"

#include "server/storage/ColumnBuilders.h"
#include "server/storage/Database.h"
#include "server/storage/Query.h"
#include "server/storage/StorageErrors.h"
#include "server/storage/TransactionGuard.h"
#include "tests/server/support/BackendCases.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace servertest {
namespace {

using server::Database;
using server::MigrationStep;
using server::SchemaPlan;

// Each step creates a one-column table keyed on CODE. Running the step a second time would fail
// because the table already exists.
MigrationStep CreateTableStep(int version, const char* table) {
    return {version, [table](Database& database) {
                database.CreateTable(server::Table(table, {server::Text("CODE", 10, true)}, {"CODE"}));
            }};
}

// Every test passes an empty system plan, so only the company plan matters.
SchemaPlan Plan(std::string kind, std::vector<MigrationStep> steps) {
    return {std::move(kind), std::move(steps)};
}

// Reads the version recorded by the most recent migration.
int RecordedVersion(Database& database) {
    return server::QueryValue(database, "SELECT VERSION FROM SCHEMA_VERSION").value().AsInteger();
}

class MigrationTest : public testing::TestWithParam<BackendCase> {
  protected:
    // Builds the parameter's backend in the temporary folder and calls CreateCompany("Acme").
    // Calling it again within one test reaches the same Acme database, as the kept row in the
    // second test shows.
    std::unique_ptr<Database> OpenCompany(SchemaPlan companyPlan) {
        return GetParam()
            .open(dir_.path(), std::move(companyPlan), Plan("system", {}))
            ->CreateCompany("Acme");
    }

    testsupport::TempDir dir_;
};

TEST_P(MigrationTest, ANewDatabaseRunsEveryStep) {
    const auto database =
        OpenCompany(Plan("company", {CreateTableStep(1, "FIRST"), CreateTableStep(2, "SECOND")}));
    EXPECT_TRUE(database->HasTable("FIRST"));
    EXPECT_TRUE(database->HasTable("SECOND"));
    // The recorded version is that of the last step, 2.
    EXPECT_EQ(RecordedVersion(*database), 2);
}

TEST_P(MigrationTest, AnOlderDatabaseRunsOnlyTheNewStepsAndKeepsItsRows) {
    {
        const auto database = OpenCompany(Plan("company", {CreateTableStep(1, "FIRST")}));
        server::TransactionGuard transaction(*database);
        server::ExecuteWrite(*database, "INSERT INTO FIRST (CODE) VALUES ('kept')");
        transaction.Commit();
    }
    // Step 1 would fail if it ran again: its table exists.
    const auto database =
        OpenCompany(Plan("company", {CreateTableStep(1, "FIRST"), CreateTableStep(2, "SECOND")}));
    EXPECT_TRUE(database->HasTable("SECOND"));
    EXPECT_EQ(RecordedVersion(*database), 2);
    // Migrating to version 2 kept the row written under version 1.
    EXPECT_EQ(server::QueryValue(*database, "SELECT CODE FROM FIRST").value(), platform::Variant(u"kept"));
}

TEST_P(MigrationTest, ADatabaseOfANewerServerIsRefused) {
    // The database is now at version 2, so a plan that ends at step 1 must refuse it.
    OpenCompany(Plan("company", {CreateTableStep(1, "FIRST"), CreateTableStep(2, "SECOND")}));
    try {
        OpenCompany(Plan("company", {CreateTableStep(1, "FIRST")}));
        FAIL() << "a newer database was opened";
    } catch (const server::EStorageError& error) {
        EXPECT_NE(error.Message().find("newer server"), std::string::npos) << error.Message();
    }
}

TEST_P(MigrationTest, ADatabaseOfTheOtherKindIsRefused) {
    OpenCompany(Plan("company", {CreateTableStep(1, "FIRST")}));
    // The database was made by the "company" plan, so opening it under the "system" kind is
    // refused.
    EXPECT_THROW(OpenCompany(Plan("system", {CreateTableStep(1, "FIRST")})), server::EStorageError);
}

TEST_P(MigrationTest, AFailingStepLeavesTheDatabaseAsItWas) {
    OpenCompany(Plan("company", {CreateTableStep(1, "FIRST")}));
    // This step creates its table and then throws. The test checks that the table creation was
    // undone along with the version change.
    const MigrationStep failing{2, [](Database& database) {
                                    CreateTableStep(2, "SECOND").apply(database);
                                    throw std::runtime_error("step 2 failed");
                                }};
    EXPECT_THROW(OpenCompany(Plan("company", {CreateTableStep(1, "FIRST"), failing})), std::runtime_error);

    // Reopening under the one-step plan runs nothing and shows what the failed migration left
    // behind.
    const auto database = OpenCompany(Plan("company", {CreateTableStep(1, "FIRST")}));
    EXPECT_FALSE(database->HasTable("SECOND"));
    EXPECT_EQ(RecordedVersion(*database), 1);
}

TEST_P(MigrationTest, StepsMustAscend) {
    // Step 2 listed ahead of step 1 is rejected as a logic error before any step runs.
    EXPECT_THROW(OpenCompany(Plan("company", {CreateTableStep(2, "FIRST"), CreateTableStep(1, "SECOND")})),
                 std::logic_error);
}

INSTANTIATE_TEST_SUITE_P(Backends, MigrationTest, testing::ValuesIn(AllBackends()), BackendName);

}  // namespace
}  // namespace servertest
