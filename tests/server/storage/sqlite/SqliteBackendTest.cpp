#include "server/storage/sqlite/SqliteBackend.h"

#include "server/schema/SchemaPlans.h"
#include "server/storage/Database.h"
#include "server/storage/Query.h"
#include "server/storage/StorageErrors.h"
#include "server/storage/TransactionGuard.h"
#include "server/storage/sqlite/SqliteError_p.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <functional>

namespace server {
namespace {

// What the engine-neutral suites cannot see: the files, their journal and the bytes of a text.
class SqliteBackendTest : public testing::Test {
  protected:
    std::string Folder() const { return dir_.file("data"); }

    // The answer of a one-value query on a file, through the engine's own interface.
    std::string RawValue(const std::string& file, const char* sql, int openFlags = SQLITE_OPEN_READONLY) {
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db, openFlags, nullptr), SQLITE_OK);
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
    backend_.CreateSystem();
    backend_.CreateCompany("ZEDuvo65");
    EXPECT_TRUE(std::filesystem::exists(Folder() + "/_system.db"));
    EXPECT_TRUE(std::filesystem::exists(Folder() + "/ZEDuvo65.db"));
    EXPECT_EQ(RawValue(Folder() + "/ZEDuvo65.db", "PRAGMA journal_mode"), "wal");
}

// Opening neither makes the data folder nor a file; an empty file, or a database of something else,
// is refused by its file name and left as it is.
TEST_F(SqliteBackendTest, MissingAndEmptyFilesAreRefusedByName) {
    const auto refusal = [this](const std::function<void()>& open) {
        try {
            open();
        } catch (const EDatabaseMissing& missing) {
            return missing.Message();
        }
        return std::string("opened");
    };
    EXPECT_NE(refusal([this] { backend_.OpenSystem(); }).find(Folder() + "/_system.db"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(Folder()));

    std::filesystem::create_directory(Folder());
    testsupport::writeFile(Folder() + "/ZEDuvo65.db", "");
    EXPECT_NE(refusal([this] { backend_.OpenCompany("ZEDuvo65"); }).find("ZEDuvo65.db"), std::string::npos);
    EXPECT_EQ(std::filesystem::file_size(Folder() + "/ZEDuvo65.db"), 0u);

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(std::string(Folder() + "/Other.db").c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "CREATE TABLE NOTES (TEXT)", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    EXPECT_NE(refusal([this] { backend_.OpenCompany("Other"); }).find("Other.db"), std::string::npos);
}

TEST_F(SqliteBackendTest, TextIsStoredAsUtf8) {
    const auto company = backend_.CreateCompany("ZEDuvo65");
    TransactionGuard transaction(*company);
    ExecuteWrite(*company, "INSERT INTO CMSMR (MR001, MR002, MR003) VALUES ('1', 'A01', ?)",
                 {platform::Variant(u"渠道")});
    transaction.Commit();
    EXPECT_EQ(RawValue(Folder() + "/ZEDuvo65.db", "SELECT hex(MR003) FROM CMSMR"), "E6B8A0E98193");
}

// A save that fails for want of room or of the lock says so, before the engine's own words.
TEST_F(SqliteBackendTest, FailuresOfTheDiskAndTheLockSayWhatHappened) {
    const auto company = backend_.CreateCompany("ZEDuvo65");
    ASSERT_TRUE(QueryValue(*company, "PRAGMA max_page_count = 64").has_value());
    try {
        TransactionGuard transaction(*company);
        for (int i = 0; i < 1000; ++i)
            ExecuteWrite(*company, "INSERT INTO CMSMR (MR001, MR002, MR005) VALUES ('1', ?, ?)",
                         {std::to_string(i), std::string(255, 'x')});
        FAIL() << "a thousand rows fit into 64 pages";
    } catch (const EStorageError& full) {
        EXPECT_EQ(full.Message().rfind("数据库所在的磁盘已满，资料未能写入（", 0), 0u) << full.Message();
    }
    try {
        RaiseSqliteError(nullptr, SQLITE_BUSY, "opening a transaction");
    } catch (const EStorageError& busy) {
        EXPECT_EQ(busy.Message(),
                  "数据库正忙，其他用户正在保存，请稍后再试（opening a transaction: database is locked）");
    }
}

// The server's own statements are kept compiled for their next use: each use starts from the first
// row with no parameter left bound, and a change of the schema is seen at once.
TEST_F(SqliteBackendTest, KeptStatementsStartAfreshAndFollowTheSchema) {
    const auto company = backend_.CreateCompany("ZEDuvo65");
    {
        TransactionGuard transaction(*company);
        for (const char* code : {"A01", "A02"})
            ExecuteWrite(*company, "INSERT INTO CMSMR (MR001, MR002) VALUES ('1', ?)", {std::string(code)});
        transaction.Commit();
    }
    const char* const byCode = "SELECT MR002 FROM CMSMR ORDER BY MR002";
    for (int use = 0; use < 2; ++use) {
        const std::unique_ptr<Statement> statement = company->Prepare(byCode);
        ASSERT_TRUE(statement->Step());
        EXPECT_EQ(statement->Column(0).AsString(), "A01") << "use " << use;  // left after one row
    }
    {
        const std::unique_ptr<Statement> bound = company->Prepare("SELECT ?");
        bound->Bind(1, platform::Variant(5));
    }
    EXPECT_EQ(QueryValue(*company, "SELECT ?"), platform::Variant::Null());

    const auto columns = [&company] { return company->Prepare("SELECT * FROM CMSMR")->ColumnCount(); };
    const int before = columns();
    {
        TransactionGuard transaction(*company);
        ExecuteWrite(*company, "ALTER TABLE CMSMR ADD COLUMN MR999 TEXT");
        transaction.Commit();
    }
    EXPECT_EQ(columns(), before + 1);
    // A statement kept open does not hold a read: a checkpoint of the whole log is not kept waiting.
    { company->Prepare(byCode)->Step(); }
    EXPECT_EQ(RawValue(Folder() + "/ZEDuvo65.db", "PRAGMA wal_checkpoint(TRUNCATE)", SQLITE_OPEN_READWRITE),
              "0");
}

}  // namespace
}  // namespace server
