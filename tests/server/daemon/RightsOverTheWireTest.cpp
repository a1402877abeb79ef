// A user with a valid login and a client of his own making: every call he sends through appserverd
// holds the rights his user has for the program, and only his own rows are his. One table of calls
// such a client makes, each refused with nothing read or written, then the changes an
// administrator makes while the client is connected.
#include "platform/automation/Dispatch.h"
#include "platform/core/Exceptions.h"
#include "platform/db/ProviderProtocol.h"
#include "platform/wire/RemoteSession.h"
#include "server/module/Refusals.h"
#include "server/services/NetworkLogins.h"
#include "server/storage/Backend.h"
#include "server/storage/Query.h"
#include "server/storage/TransactionGuard.h"
#include "server/storage/Utf8Text.h"
#include "tests/server/daemon/DaemonFixture.h"

#include <gtest/gtest.h>

#include <thread>

namespace daemontest {
namespace {

using platform::OleCall;
using platform::Variant;
namespace wire = platform::wire;

constexpr const char* kDb = "ZEDuvo65";

Variant Texts(std::vector<Variant> texts) {
    return Variant::ArrayOf(std::move(texts));
}

class RightsOverTheWireTest : public DaemonFixture {
  protected:
    RightsOverTheWireTest() {
        // A user who may log in and reach the company, with no permission for any program.
        Write(
            "INSERT INTO QVRMA (MA001, MA002, MA003, MA004) SELECT 'NOBODY', 'Nobody', MA003, 'N' FROM QVRMA "
            "WHERE MA001 = 'VIEWER'");
        const auto system = Storage()->OpenSystem();
        server::TransactionGuard transaction(*system);
        server::SetPassword(*system, "NOBODY", kPassword);
        server::GrantCompany(*system, "NOBODY", kDb);
        transaction.Commit();
    }

    void Write(const std::string& sql) const {
        const auto system = Storage()->OpenSystem();
        server::TransactionGuard transaction(*system);
        server::ExecuteWrite(*system, sql);
        transaction.Commit();
    }

    /// A remote data module logged in as `user`, not connected for any program yet.
    Variant LoggedIn(const std::string& user) const {
        return Variant(std::make_shared<wire::RemoteObject>(
            Setup(user), wire::ServerEndpoint{"localhost", port_}, "VERAR01I.Class1"));
    }

    static int Connect(const Variant& module, const std::string& user) {
        std::vector<Variant> connect = {Texts({"PTCI08", user, kDb, kDb, "True", "False"})};
        return OleCall(module, "Connect", connect).AsInteger();
    }

    /// The refusal's message of a call that must not run; "" when it ran.
    static std::string Refusal(const Variant& module, const std::string& call, std::vector<Variant> args) {
        try {
            OleCall(module, call, args);
            return "";
        } catch (const platform::Exception& refusal) {
            return refusal.Message().empty() ? "<no message>" : refusal.Message();
        }
    }

    std::string Stored(const std::string& code) const {
        const auto company = Storage()->OpenCompany(kDb);
        const auto rows =
            server::QueryRows(*company, "SELECT MR003, FLAG FROM CMSMR WHERE MR001 = '9' AND MR002 = ?",
                              {server::WideTextOf(code)});
        return rows.empty() ? "<none>"
                            : server::Utf8Of(rows[0][0]) + "/" + std::to_string(rows[0][1].AsInteger());
    }

    static Variant InsertDelta(const std::string& code, const std::string& name) {
        return Texts({Texts({u"MR001", u"MR002", u"MR003", u"FLAG"}),
                      Texts({Texts({1, Variant(),
                                    Texts({u"9", server::WideTextOf(code), server::WideTextOf(name), 1.0}),
                                    Variant()})})});
    }

    /// A save with `token` that tolerates no refused entry, as the form's: the result [errors,
    /// committed].
    static Variant Save(const Variant& module, const Variant& delta, const std::string& token) {
        std::vector<Variant> args = {u"pvdMain", delta, 0, 0, server::WideTextOf(token)};
        return OleCall(module, wire::kApplyUpdates, args);
    }
};

TEST_P(RightsOverTheWireTest, CallsBeyondTheUsersRightsAreRefused) {
    const Variant nobody = LoggedIn("NOBODY");
    EXPECT_EQ(Connect(nobody, "NOBODY"), 4) << "a program his permission does not grant";
    const Variant viewer = LoggedIn("VIEWER");
    ASSERT_EQ(Connect(viewer, "VIEWER"), 0);

    struct Case {
        const Variant* module;
        const char* call;
        std::vector<Variant> args;
        const char* refusal;
    };
    const Case cases[] = {
        // Refused at Connect, he reaches no table through any call.
        {&nobody, "SimpleSQL", {Texts({"SELECT MR002, MR003 FROM CMSMR", "", kDb, "N"})}, "not connected"},
        {&nobody, "GetLookupData", {"CMSMR", "", "", kDb}, "not connected"},
        {&nobody, "AS_DataRequest", {u"pvdMain", Texts({u"", u""})}, "not connected"},
        // Other users' schemes and the server's own rows, however they are named.
        {&viewer,
         "SimpleSQL",
         {Texts({"SELECT NCONDITION, CREATOR, VCONDITION FROM DOCUS", "", kDb, "N"})},
         "DOCUS"},
        {&viewer, "SimpleSQL", {Texts({"SELECT * FROM ZEDuvo65..DOCUS", "", kDb, "N"})}, "DOCUS"},
        {&viewer,
         "SimpleSQL",
         {Texts({"SELECT MR002 FROM CMSMR WHERE EXISTS (SELECT 1 FROM DOCUS)", "", kDb, "N"})},
         "DOCUS"},
        {&viewer, "SimpleSQL", {Texts({"SELECT * FROM APPLY_TOKENS", "", kDb, "N"})}, "APPLY_TOKENS"},
        {&viewer, "GetLookupData", {"DOCUS", "", "", kDb}, "DOCUS"},
        {&viewer, "LoadTable", {Texts({"QV", "PTCI08"})}, "QV"},
        {&viewer, "GetUserDefine", {Texts({kDb, "QV", "Setting", "Item"})}, "QV"},
        // Writes beyond his rights.
        {&viewer,
         "TransactionSQL",
         {Texts({Texts({"DELETE FROM ATTACH WHERE Parent = 'PTCI08'"}), ""})},
         "may not delete"},
        {&viewer, "TransactionSQL", {Texts({Texts({"DELETE FROM DOCUS"}), ""})}, "DOCUS"},
        // Another user, on the same login.
        {&viewer, "Connect", {Texts({"PTCI08", "QV", kDb, kDb, "True", "False"})}, "logged in as"},
    };
    for (const Case& c : cases) {
        const std::string refusal = Refusal(*c.module, c.call, c.args);
        EXPECT_NE(refusal.find(c.refusal), std::string::npos)
            << c.call << " ran or was refused for another reason: \"" << refusal << "\"";
    }
    // The refused Connect for QV left the viewer unconnected; connected again he reads what he may.
    ASSERT_EQ(Connect(viewer, "VIEWER"), 0);
    EXPECT_TRUE(ReadRows(viewer, "").IsArray());
}

// VIEWER, who may not add, sends the token CLERK saved with: the save is judged as his own and
// refused, and nothing tells him that the token was used.
TEST_P(RightsOverTheWireTest, AnotherUsersTokenAnswersNothing) {
    const std::string token = wire::NewApplyToken();
    const Variant delta = InsertDelta("T01", "clerk");
    const Variant clerk = LoggedIn("CLERK");
    ASSERT_EQ(Connect(clerk, "CLERK"), 0);
    ASSERT_TRUE(Save(clerk, delta, token)[wire::kResultCommitted].AsBoolean());

    const Variant viewer = LoggedIn("VIEWER");
    ASSERT_EQ(Connect(viewer, "VIEWER"), 0);
    const Variant answer = Save(viewer, InsertDelta("T02", "viewer"), token);
    EXPECT_FALSE(answer[wire::kResultCommitted].AsBoolean());
    EXPECT_EQ(answer[wire::kResultErrors][0][wire::kErrorCode].AsInteger(), server::kNoRight);
    EXPECT_EQ(Stored("T01"), "clerk/1");
    EXPECT_EQ(Stored("T02"), "<none>");
}

// An administrator disables CLERK, then withdraws AGENT's rights, while both are connected.
TEST_P(RightsOverTheWireTest, WithdrawnLoginsAndRightsEndAtTheNextCall) {
    const Variant clerk = LoggedIn("CLERK");
    ASSERT_EQ(Connect(clerk, "CLERK"), 0);
    const Variant agent = LoggedIn("AGENT");
    ASSERT_EQ(Connect(agent, "AGENT"), 0);
    ASSERT_TRUE(
        Save(agent, InsertDelta("W01", "agent"), wire::NewApplyToken())[wire::kResultCommitted].AsBoolean());

    Write("UPDATE USER_LOGINS SET DISABLED = 'Y' WHERE USER_ID = 'CLERK'");
    EXPECT_NE(Refusal(clerk, "SvrData", {}).find("may no longer log in"), std::string::npos);
    // The daemon closed his connection after that answer; his client's attempt to log in again is
    // refused.
    const std::string again = Refusal(clerk, "SvrData", {});
    EXPECT_NE(again, "");
    for (int waited = 0;
         daemon_->Log().find("closed: the session ended") == std::string::npos && waited < 200; ++waited)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_NE(daemon_->Log().find("closed: the session ended"), std::string::npos) << daemon_->Log();

    Write(
        "UPDATE USER_PERMISSIONS SET POWER_DATA = 'PTCI08,N,N,NNNNNNNNNNNN,NNNNNNN,NNNNNNN' "
        "WHERE USER_ID = 'AGENT' AND PROGRAM_ID = 'PTCI08'");
    const Variant refused = Save(agent, InsertDelta("W02", "agent"), wire::NewApplyToken());
    EXPECT_FALSE(refused[wire::kResultCommitted].AsBoolean());
    EXPECT_EQ(refused[wire::kResultErrors][0][wire::kErrorCode].AsInteger(), server::kNoRight);
    EXPECT_EQ(Stored("W02"), "<none>");
    EXPECT_NO_THROW(ReadRows(agent, "")) << "browsing is still his";

    Write("DELETE FROM USER_PERMISSIONS WHERE USER_ID = 'AGENT' AND PROGRAM_ID = 'PTCI08'");
    EXPECT_NE(Refusal(agent, "GetRecCount", {}).find("no rights"), std::string::npos);
    EXPECT_NE(Refusal(agent, "SimpleSQL", {Texts({"SELECT MR002 FROM CMSMR", "", kDb, "N"})}), "");
}

INSTANTIATE_TEST_SUITE_P(Engines, RightsOverTheWireTest, testing::Values(kSqlite, kPostgres),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
}  // namespace daemontest
