/*
 * Tests how a backend opens its databases. IsDatabaseName decides which names may be used. Every
 * company gets its own database. A missing database raises EDatabaseMissing and is created only by
 * CreateCompany. Foreign keys are enforced, and two connections writing at the same time both
 * complete, waiting for each other instead of failing.
 */
#include "server/storage/Backend.h"

#include "server/storage/StorageErrors.h"
#include "server/storage/TransactionGuard.h"
#include "tests/server/support/ServerFixture.h"

#include <gtest/gtest.h>

#include <exception>
#include <thread>

namespace servertest {
namespace {

TEST(DatabaseNameTest, OnlyPlainIdentifiersAreDatabaseNames) {
    // The cases mark the limits: 64 characters pass and 65 fail. A leading digit or underscore
    // fails, as do separators, dots, spaces and non-Latin letters.
    const std::pair<std::string, bool> cases[] = {
        {"ZEDuvo65", true},
        {"a", true},
        {"Demo_2", true},
        {std::string(64, 'x'), true},
        {std::string(65, 'x'), false},
        {"", false},
        {"1abc", false},
        {"_system", false},
        {"../etc", false},
        {"a/b", false},
        {"a.b", false},
        {"a b", false},
        {"a\\b", false},
        {"分公司", false},
    };
    for (const auto& [name, valid] : cases) EXPECT_EQ(server::IsDatabaseName(name), valid) << name;
}

class BackendTest : public ServerFixture {};

TEST_P(BackendTest, NamesThatAreNoDatabaseNamesAreNeverOpened) {
    // These names are refused with ERequestRefused before any lookup, unlike the EDatabaseMissing
    // raised for a valid but absent name.
    for (const char* name : {"../outside", "", "a/b", "_system"})
        EXPECT_THROW(backend_->OpenCompany(name), server::ERequestRefused) << name;
}

TEST_P(BackendTest, EachCompanyHasADatabaseOfItsOwn) {
    Write(*company_, "INSERT INTO CMSMR (MR001, MR002) VALUES ('1', 'A01')");
    const auto other = backend_->CreateCompany("Other");
    // The new company's CMSMR is empty even though the fixture's company already holds a row.
    EXPECT_TRUE(Texts(*other, "SELECT MR002 FROM CMSMR").empty());
    EXPECT_EQ(Texts(*backend_->OpenCompany(kCompanyDb), "SELECT MR002 FROM CMSMR").size(), 1u);
}

// A database that went missing is refused by name, never recreated empty for the user to save into;
// only creating it makes it.
TEST_P(BackendTest, OpeningADatabaseThatDoesNotExistCreatesNothing) {
    try {
        backend_->OpenCompany("Moved");
        FAIL() << "a missing database opened";
    } catch (const server::EDatabaseMissing& missing) {
        // The message names the database that is missing.
        EXPECT_NE(missing.Message().find("Moved"), std::string::npos) << missing.Message();
    }
    // A second attempt still fails, showing that the first attempt created nothing.
    EXPECT_THROW(backend_->OpenCompany("Moved"), server::EDatabaseMissing);
    backend_->CreateCompany("Moved");
    EXPECT_TRUE(Texts(*backend_->OpenCompany("Moved"), "SELECT MR002 FROM CMSMR").empty());
}

TEST_P(BackendTest, ForeignKeysAreEnforced) {
    // The insert refers to a value with no matching row, and the engine rejects it with
    // EStorageError.
    EXPECT_THROW(Write(*system_, "INSERT INTO QVRMA (MA001, MA003) VALUES ('U1', 'NO_GROUP')"),
                 server::EStorageError);
}

TEST_P(BackendTest, ConcurrentWritersWaitForEachOther) {
    constexpr int kRowsPerWriter = 100;
    std::exception_ptr failures[2];
    // Each writer uses its own connection and commits 100 single-row transactions. MR001 holds the
    // writer's index and MR002 the loop count, so no two rows share a key.
    auto writer = [this, &failures](int index) {
        try {
            const auto connection = backend_->OpenCompany(kCompanyDb);
            for (int i = 0; i < kRowsPerWriter; ++i) {
                server::TransactionGuard transaction(*connection);
                server::ExecuteWrite(*connection, "INSERT INTO CMSMR (MR001, MR002) VALUES (?, ?)",
                                     {std::to_string(index), std::to_string(i)});
                transaction.Commit();
            }
        } catch (...) {
            // An exception escaping a std::thread function calls std::terminate. Each failure is
            // therefore kept and rethrown after both threads are joined.
            failures[index] = std::current_exception();
        }
    };
    std::thread first(writer, 0);
    std::thread second(writer, 1);
    first.join();
    second.join();
    for (const std::exception_ptr& failure : failures)
        if (failure) std::rethrow_exception(failure);
    // 2 writers times 100 rows gives 200, so no write was lost or refused while the other writer
    // held the database.
    EXPECT_EQ(server::QueryValue(*company_, "SELECT COUNT(*) FROM CMSMR").value().AsInteger(),
              2 * kRowsPerWriter);
}

INSTANTIATE_TEST_SUITE_P(Backends, BackendTest, testing::ValuesIn(AllBackends()), BackendName);

}  // namespace
}  // namespace servertest
