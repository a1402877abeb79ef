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
// The write-ahead log is checkpointed as it grows and starts over: while nobody holds it, and again
// once a reader that held an older snapshot is gone.
TEST_F(SqliteBackendTest, TheLogStartsOverOnceNoReaderHoldsIt) {
    const auto company = backend_.CreateCompany("ZEDuvo65");
    const std::string file = Folder() + "/ZEDuvo65.db";
    int saved = 0;
    const auto save = [&](int times) {
        for (int i = 0; i < times; ++i, ++saved) {
            TransactionGuard transaction(*company);
            ExecuteWrite(*company, "INSERT INTO CMSMR (MR001, MR002, MR003) VALUES ('1', ?, 'x')",
                         {std::to_string(saved)});
            transaction.Commit();
        }
    };
    // The pages the log holds now (a passive checkpoint of its own tells it).
    sqlite3* reader = nullptr;
    ASSERT_EQ(sqlite3_open_v2(file.c_str(), &reader, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    const auto logPages = [&] {
        int pages = -1;
        sqlite3_wal_checkpoint_v2(reader, "main", SQLITE_CHECKPOINT_PASSIVE, &pages, nullptr);
        return pages;
    };
    // Each save writes a few pages; 1,000 pages at most stay before a checkpoint.
    constexpr int kSaves = 1500;
    save(kSaves);
    EXPECT_LT(logPages(), 1200);

    // A reader in an older snapshot keeps the log from starting over.
    ASSERT_EQ(sqlite3_exec(reader, "BEGIN; SELECT COUNT(*) FROM CMSMR", nullptr, nullptr, nullptr),
              SQLITE_OK);
    save(kSaves);
    ASSERT_EQ(sqlite3_exec(reader, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    save(kSaves);
    EXPECT_LT(logPages(), 1200);
    EXPECT_EQ(RawValue(file, "SELECT COUNT(*) FROM CMSMR"), std::to_string(saved));
    sqlite3_close(reader);
}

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

// Client statements are kept compiled too, but each serves again only for its own text under an
// equal rule and schema: what the authorizer and the row scope decided for one client's rule is never
// taken for another's, and a change of the schema has the text judged again.
class KeptClientStatementTest : public SqliteBackendTest {
  protected:
    // The refusal of preparing and running `sql` under `rule` inside a transaction, or "ran".
    static std::string Refusal(Database& company, std::string_view sql, const AccessRule& rule) {
        try {
            TransactionGuard transaction(company);
            const ClientStatement compiled = company.PrepareClient(sql, rule);
            while (compiled.statement->Step()) {
            }
        } catch (const ERequestRefused& refused) {
            return refused.Message();
        }
        return "ran";
    }

    const std::unique_ptr<Database> company_ = backend_.CreateCompany("ZEDuvo65");
};

TEST_F(KeptClientStatementTest, EachRuleJudgesItsOwnUse) {
    const AccessRule cmsmr{ClientAccess::ReadOnly, {"CMSMR"}, {}};
    const AccessRule other{ClientAccess::ReadOnly, {"CMSMQ"}, {}};
    const AccessRule scoped{ClientAccess::WriteRows, {"CMSMR"}, {{"COMPANY", "ZEDuvo65"}}};
    const AccessRule elsewhere{ClientAccess::WriteRows, {"CMSMR"}, {{"COMPANY", "OTHER"}}};
    {
        TransactionGuard transaction(*company_);
        ExecuteWrite(*company_, "INSERT INTO CMSMR (MR001, MR002, COMPANY) VALUES ('1', 'A01', 'ZEDuvo65')");
        transaction.Commit();
    }
    const char* const read = "SELECT COUNT(*) FROM CMSMR";
    const char* const change = "UPDATE CMSMR SET MR003 = 'x'";
    // Each case after the one before it, on one connection: the statement of the case before is kept.
    const struct {
        const char* sql;
        const AccessRule& rule;
        const char* refusal;  // a part of it, or "ran"
    } cases[] = {
        {read, cmsmr, "ran"},
        {read, other, "reading table CMSMR is not allowed here"},
        {read, other, "reading table CMSMR is not allowed here"},
        {read, cmsmr, "ran"},
        {change, cmsmr, "changing data is not allowed here"},
        {change, scoped, "ran"},
        {change, elsewhere, "COMPANY is not 'OTHER'"},
        {change, scoped, "ran"},
    };
    for (const auto& each : cases) {
        const std::string refusal = Refusal(*company_, each.sql, each.rule);
        EXPECT_NE(refusal.find(each.refusal), std::string::npos) << each.sql << ": " << refusal;
    }
    // The server's own statement of a text is no client's: the client's rule still judges it.
    const char* const counts = "SELECT COUNT(*) FROM ROW_COUNTS";
    EXPECT_TRUE(QueryValue(*company_, counts).has_value());
    EXPECT_NE(Refusal(*company_, counts, cmsmr).find("reading table ROW_COUNTS"), std::string::npos);
}

TEST_F(KeptClientStatementTest, AChangeOfTheSchemaHasTheTextJudgedAgain) {
    const AccessRule rule{ClientAccess::WriteRows, {"CMSMR"}, {}};
    const char* const remove = "DELETE FROM CMSMR WHERE MR002 = 'none'";
    ASSERT_EQ(Refusal(*company_, remove, rule), "ran");
    const ClientStatement held = company_->PrepareClient(remove, rule);
    const auto columns = [this, &rule] {
        return company_->PrepareClient("SELECT * FROM CMSMR", rule).statement->ColumnCount();
    };
    const int before = columns();
    {
        TransactionGuard transaction(*company_);
        ExecuteWrite(*company_, "ALTER TABLE CMSMR ADD COLUMN MR999 TEXT");
        transaction.Commit();
    }
    // Another connection has every delete noted in a table the rule does not name.
    const auto other = backend_.OpenCompany("ZEDuvo65");
    {
        TransactionGuard transaction(*other);
        ExecuteWrite(*other, "CREATE TABLE NOTES (X TEXT)");
        ExecuteWrite(
            *other,
            "CREATE TRIGGER NOTED AFTER DELETE ON CMSMR BEGIN INSERT INTO NOTES VALUES (old.MR002); END");
        transaction.Commit();
    }
    // Compiled anew for the next use of a text: it describes the new schema before its first step ...
    EXPECT_EQ(columns(), before + 1);
    const char* const refused = "changing table NOTES is not allowed";
    EXPECT_NE(Refusal(*company_, remove, rule).find(refused), std::string::npos);
    // ... and a statement prepared before the change is compiled again under its rule by its step.
    TransactionGuard transaction(*company_);
    try {
        held.statement->Step();
        ADD_FAILURE() << "the statement ran";
    } catch (const ERequestRefused& refusal) {
        EXPECT_NE(refusal.Message().find(refused), std::string::npos) << refusal.Message();
    }
}

}  // namespace
}  // namespace server
