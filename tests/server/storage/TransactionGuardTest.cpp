/*
 * Tests TransactionGuard on every backend. Commit keeps the work, and leaving the scope without
 * Commit, by exception or by a failing statement, rolls it all back and leaves the connection
 * usable. Writes queued by WriteWithNext fail at the latest with the commit. Whichever statement
 * or commit carries a failing queued write raises, and nothing of that transaction is kept.
 */
#include "server/storage/TransactionGuard.h"

#include "server/storage/StorageErrors.h"
#include "tests/server/support/ServerFixture.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace servertest {
namespace {

using server::ExecuteWrite;
using server::TransactionGuard;

class TransactionGuardTest : public ServerFixture {
  protected:
    void Insert(const char* code) {
        // ExecuteWrite runs inside whatever guard the test holds open.
        ExecuteWrite(*company_, "INSERT INTO CMSMR (MR001, MR002) VALUES ('1', ?)", {code});
    }
    std::vector<std::vector<std::string>> Codes() {
        return Texts(*company_, "SELECT MR002 FROM CMSMR ORDER BY MR002");
    }
};

TEST_P(TransactionGuardTest, CommitKeepsTheRows) {
    TransactionGuard transaction(*company_);
    Insert("A01");
    Insert("A02");
    transaction.Commit();
    EXPECT_EQ(Codes(), (std::vector<std::vector<std::string>>{{"A01"}, {"A02"}}));
    // After Commit the connection has left its transaction.
    EXPECT_FALSE(company_->InTransaction());
}

TEST_P(TransactionGuardTest, LeavingTheScopeWithoutCommitRollsBack) {
    {
        TransactionGuard transaction(*company_);
        // The guard is destroyed at the closing brace without a Commit.
        Insert("A01");
    }
    EXPECT_TRUE(Codes().empty());
    EXPECT_FALSE(company_->InTransaction());
}

TEST_P(TransactionGuardTest, AnExceptionRollsBack) {
    EXPECT_THROW(
        {
            TransactionGuard transaction(*company_);
            Insert("A01");
            throw std::runtime_error("failed halfway");
        },
        std::runtime_error);
    // The exception passed through the guard's destructor, which rolled back A01.
    EXPECT_TRUE(Codes().empty());
}

TEST_P(TransactionGuardTest, AFailingStatementUndoesTheEarlierOnes) {
    EXPECT_THROW(
        {
            TransactionGuard transaction(*company_);
            Insert("A01");
            Insert("A01");  // the same key again
            transaction.Commit();
        },
        server::EStorageError);
    // The duplicate key threw from the second insert, Commit was never reached, and the first
    // insert was undone.
    EXPECT_TRUE(Codes().empty());
    // The connection is usable afterwards.
    TransactionGuard transaction(*company_);
    // A new guard on the same connection works after the failed transaction.
    Insert("A02");
    transaction.Commit();
    EXPECT_EQ(Codes(), (std::vector<std::vector<std::string>>{{"A02"}}));
}

// A write sent with the next statement or the commit is kept with the transaction; when it fails,
// the statement or the commit it went with raises, and nothing of the transaction is kept.
TEST_P(TransactionGuardTest, AWriteWithTheNextStatementFailsByTheCommitAtTheLatest) {
    const auto insertWithNext = [&](const char* code) {
        // The insert is queued and sent together with the next statement or the commit.
        company_->WriteWithNext("INSERT INTO CMSMR (MR001, MR002) VALUES ('1', ?)", {code});
    };
    {
        TransactionGuard transaction(*company_);
        insertWithNext("A01");
        Insert("A02");
        insertWithNext("A03");
        transaction.Commit();
    }
    const std::vector<std::vector<std::string>> kept{{"A01"}, {"A02"}, {"A03"}};
    // Queued and immediate writes are all kept, and they read back sorted by code.
    EXPECT_EQ(Codes(), kept);
    EXPECT_THROW(
        {
            TransactionGuard transaction(*company_);
            insertWithNext("A01");  // taken: the next statement fails
            Insert("A04");
            transaction.Commit();
        },
        server::EStorageError);
    EXPECT_THROW(
        {
            TransactionGuard transaction(*company_);
            Insert("A05");
            insertWithNext("A02");  // taken: the commit fails
            transaction.Commit();
        },
        server::EStorageError);
    // Neither failed transaction left a row.
    EXPECT_EQ(Codes(), kept);
}

INSTANTIATE_TEST_SUITE_P(Backends, TransactionGuardTest, testing::ValuesIn(AllBackends()), BackendName);

}  // namespace
}  // namespace servertest
