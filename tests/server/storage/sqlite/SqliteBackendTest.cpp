#include "server/storage/sqlite/SqliteBackend.h"

#include "server/schema/SchemaPlans.h"
#include "server/storage/Database.h"
#include "server/storage/Query.h"
#include "server/storage/TransactionGuard.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>

namespace server {
namespace {

// What the engine-neutral suites cannot see: the files, their journal and the bytes of a text.
class SqliteBackendTest : public testing::Test {
  protected:
    std::string Folder() const { return dir_.file("data"); }

    // The answer of a one-value query on a file, through the engine's own interface.
    std::string RawValue(const std::string& file, const char* sql) {
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        sqlite3_stmt* statement = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db, sql, -1, &statement, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        std::string value;
        if (sqlite3_step(statement) == SQLITE_ROW)
            value = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        sqlite3_finalize(statement);
        sqlite3_close(db);
        return value;
    }

    testsupport::TempDir dir_;
    SqliteBackend backend_{Folder(), CompanySchemaPlan(), SystemSchemaPlan()};
};

TEST_F(SqliteBackendTest, EachDatabaseIsAFileInTheDataFolder) {
    backend_.OpenSystem();
    backend_.OpenCompany("ZEDuvo65");
    EXPECT_TRUE(std::filesystem::exists(Folder() + "/_system.db"));
    EXPECT_TRUE(std::filesystem::exists(Folder() + "/ZEDuvo65.db"));
    EXPECT_EQ(RawValue(Folder() + "/ZEDuvo65.db", "PRAGMA journal_mode"), "wal");
}

TEST_F(SqliteBackendTest, TextIsStoredAsUtf8) {
    const auto company = backend_.OpenCompany("ZEDuvo65");
    TransactionGuard transaction(*company);
    ExecuteWrite(*company, "INSERT INTO CMSMR (MR001, MR002, MR003) VALUES ('1', 'A01', ?)",
                 {platform::Variant(u"渠道")});
    transaction.Commit();
    EXPECT_EQ(RawValue(Folder() + "/ZEDuvo65.db", "SELECT hex(MR003) FROM CMSMR"), "E6B8A0E98193");
}

}  // namespace
}  // namespace server
