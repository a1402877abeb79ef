/*
 * Checks password logins. SetPassword stores a salted Argon2id hash in USER_LOGINS. GrantCompany
 * links a user to a company, and SetLoginDisabled blocks a user. CheckPassword verifies a password
 * and returns the granted companies. The writers run inside a TransactionGuard that Change
 * commits, while CheckPassword is called without one. The fixture adds a second company and three
 * users with different grants and states.
 */
#include "server/services/NetworkLogins.h"

#include "server/storage/StorageErrors.h"
#include "server/storage/TransactionGuard.h"
#include "tests/server/support/ServerFixture.h"

#include <gtest/gtest.h>

namespace servertest {
namespace {

using server::PasswordCheck;

class NetworkLoginsTest : public ServerFixture {
  protected:
    NetworkLoginsTest() {
        // QV02 is added so that U1 can hold two grants. QV01 comes from the fixture.
        Write(*system_, "INSERT INTO COMPANIES (COMPANY_ID, DB_NAME) VALUES ('QV02', 'Other')");
        Write(*system_, "INSERT INTO QVRMA (MA001) VALUES ('U1'), ('U2'), ('U3')");
        // U3 gets a password but no company. U2 is granted QV01 and then disabled.
        Change([](server::Database& system) {
            server::SetPassword(system, "U1", "right one");
            server::GrantCompany(system, "U1", "QV01");
            server::GrantCompany(system, "U1", "QV02");
            server::SetPassword(system, "U2", "second");
            server::GrantCompany(system, "U2", "QV01");
            server::SetLoginDisabled(system, "U2", true);
            server::SetPassword(system, "U3", "third");
        });
    }

    // Wraps the writes in a TransactionGuard and calls Commit only after change returns normally.
    template <class F>
    void Change(F change) {
        server::TransactionGuard transaction(*system_);
        change(*system_);
        transaction.Commit();
    }
};

TEST_P(NetworkLoginsTest, APasswordOpensTheGrantedCompaniesOnly) {
    const server::PasswordLogin accepted = server::CheckPassword(*system_, "U1", "right one");
    ASSERT_EQ(accepted.result, PasswordCheck::Accepted);
    EXPECT_EQ(accepted.userId, "U1");
    // Both of U1's grants come back, QV01 then QV02.
    EXPECT_EQ(accepted.companies, (std::vector<std::string>{"QV01", "QV02"}));

    // User ids match case-sensitively, and an empty or wrong password is refused. A disabled user
    // is reported as Disabled only when the password is right. A user with the right password but
    // no grant gets NoCompany.
    const std::tuple<const char*, const char*, PasswordCheck> cases[] = {
        {"U1", "wrong", PasswordCheck::Refused},
        {"U1", "", PasswordCheck::Refused},
        {"u1", "right one", PasswordCheck::Refused},
        {"U9", "right one", PasswordCheck::Refused},
        {"U2", "wrong", PasswordCheck::Refused},  // a disabled user learns nothing without his password
        {"U2", "second", PasswordCheck::Disabled},
        {"U3", "third", PasswordCheck::NoCompany},
        {"U1' OR '1'='1", "right one", PasswordCheck::Refused},
    };
    for (const auto& [user, password, expected] : cases)
        EXPECT_EQ(server::CheckPassword(*system_, user, password).result, expected)
            << user << " " << password;
}

TEST_P(NetworkLoginsTest, TheStoredFormIsASaltedArgon2idHash) {
    // The stored text starts with the Argon2id prefix and does not contain the password. Hashing
    // the same password twice gives different results because each hash gets its own salt.
    const auto stored = Texts(*system_, "SELECT PASSWORD_HASH FROM USER_LOGINS WHERE USER_ID = 'U1'");
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_TRUE(stored[0][0].starts_with("$argon2id$")) << stored[0][0];
    EXPECT_EQ(stored[0][0].find("right one"), std::string::npos);
    EXPECT_NE(server::HashPassword("same"), server::HashPassword("same"));
}

TEST_P(NetworkLoginsTest, PasswordsChangeAndUsersComeBack) {
    // A new password replaces the old one. Re-enabling U2 restores access through its existing
    // grant to QV01.
    Change([](server::Database& system) { server::SetPassword(system, "U1", "new one"); });
    EXPECT_EQ(server::CheckPassword(*system_, "U1", "right one").result, PasswordCheck::Refused);
    EXPECT_EQ(server::CheckPassword(*system_, "U1", "new one").result, PasswordCheck::Accepted);
    Change([](server::Database& system) { server::SetLoginDisabled(system, "U2", false); });
    EXPECT_EQ(server::CheckPassword(*system_, "U2", "second").result, PasswordCheck::Accepted);

    // Inside an open transaction, an unknown user, an empty password and an unknown company each
    // throw ERequestRefused.
    server::TransactionGuard transaction(*system_);
    EXPECT_THROW(server::SetPassword(*system_, "U9", "x"), server::ERequestRefused);
    EXPECT_THROW(server::SetPassword(*system_, "U1", ""), server::ERequestRefused);
    EXPECT_THROW(server::GrantCompany(*system_, "U1", "QV09"), server::ERequestRefused);
}

INSTANTIATE_TEST_SUITE_P(Backends, NetworkLoginsTest, testing::ValuesIn(AllBackends()), BackendName);

}  // namespace
}  // namespace servertest
