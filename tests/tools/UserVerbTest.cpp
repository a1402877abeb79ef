// "qvtool user": who may be added. A user id names the user's folders on the workstations, so only
// plain ids within the size of QVRMA.MA001 are accepted, before a password is asked for.
#include "tools/UserVerb.h"

#include "server/schema/StandardBackend.h"
#include "server/storage/Backend.h"
#include "server/storage/Database.h"
#include "server/storage/Query.h"
#include "server/storage/ServerConfig.h"
#include "server/storage/Utf8Text.h"
#include "tests/support/TestEnv.h"
#include "tools/DemoInit.h"
#include "tools/QvTool.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

namespace {

using ::testing::HasSubstr;

class UserVerbTest : public testing::Test {
  protected:
    UserVerbTest() {
        std::ostringstream out, err;
        EXPECT_EQ(tools::InitDemo({dir_.file("demo"), false, {}}, out, err), tools::kOk) << err.str();
    }

    // Looks the id up in QVRMA directly rather than through the tool, and counts it as stored when
    // the query returns a row.
    static bool Stored(const std::string& user) {
        const auto backend = server::OpenConfiguredBackend(server::LoadServerConfig());
        return server::QueryValue(*backend->OpenSystem(), "SELECT 1 FROM QVRMA WHERE MA001 = ?",
                                  {server::WideTextOf(user)})
            .has_value();
    }

    testsupport::TempDir dir_;
    testsupport::ScopedEnv registry_{"QVR_REGISTRY", dir_.file("demo/registry.ini")};
};

struct UserIdCase {
    std::string user;
    bool accepted;
};

TEST_F(UserVerbTest, OnlyPlainIdsWithinTheColumnAreAdded) {
    // Accepted ids run up to 10 characters. Rejected ids hold path separators, dots, a drive
    // colon, a space, CJK letters or a quote, or are empty or 11 characters long.
    const UserIdCase cases[] = {
        {"LI", true},         {"li_2", true},         {"A-B", true},   {"ABCDEFGHIJ", true},
        {"../../ESC", false}, {"a/b", false},         {"/etc", false}, {"..", false},
        {"a.b", false},       {"a\\b", false},        {"C:x", false},  {"li ming", false},
        {"李明", false},      {"ABCDEFGHIJK", false}, {"", false},     {"QV'--", false},
    };
    for (const UserIdCase& c : cases) {
        // Each case gets a fresh password stream. A refused id must leave it at position 0, which
        // shows the id was checked before any password was read.
        std::istringstream password("a password\n");
        std::ostringstream out, err;
        const int status = tools::RunUser(
            {"user", "add", c.user, "--group", "SALES", "--company", "ZEDuvo65"}, password, out, err);
        if (c.accepted) {
            EXPECT_EQ(status, tools::kOk) << c.user << ": " << err.str();
            EXPECT_EQ(out.str(), c.user + " added\n");
        } else {
            EXPECT_EQ(status, tools::kBadArguments) << c.user;
            EXPECT_THAT(err.str(), HasSubstr("a user id is 1 to 10 letters, digits, '_' or '-', not \"" +
                                             c.user + "\""));
            EXPECT_EQ(password.tellg(), 0) << "refused before the password is read: " << c.user;
        }
        // Accepted ids must be in QVRMA afterwards and refused ones must not.
        EXPECT_EQ(Stored(c.user), c.accepted) << c.user;
    }
}

TEST_F(UserVerbTest, AnExistingUserOrAnUnknownGroupIsRefused) {
    std::istringstream password("a password\n");
    std::ostringstream out, err;
    // QV is a user of the demo installation, so adding it again must fail.
    EXPECT_EQ(tools::RunUser({"user", "add", "QV", "--group", "SALES", "--company", "ZEDuvo65"}, password,
                             out, err),
              tools::kFailed);
    EXPECT_THAT(err.str(), HasSubstr("the user \"QV\" exists already"));
    // The same streams are reused, and err keeps the first message. The HasSubstr below passes
    // only if the new message is in the added text.
    EXPECT_EQ(tools::RunUser({"user", "add", "NEW", "--group", "NOSUCH", "--company", "ZEDuvo65"}, password,
                             out, err),
              tools::kFailed);
    EXPECT_THAT(err.str(), HasSubstr("there is no group \"NOSUCH\""));
    // A failed add with an unknown group stores no part of the user.
    EXPECT_FALSE(Stored("NEW"));
}

}  // namespace
