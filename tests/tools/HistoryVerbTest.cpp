// "qvtool history": a record's history as the administrator reads it, and the purge of old entries
// by date or by each company's HISTORY_DAYS.
#include "tools/HistoryVerb.h"

#include "server/schema/StandardBackend.h"
#include "server/storage/Backend.h"
#include "server/storage/Database.h"
#include "server/storage/Query.h"
#include "server/storage/ServerConfig.h"
#include "server/storage/TransactionGuard.h"
#include "tests/support/TestEnv.h"
#include "tests/tools/QvRun.h"
#include "tools/DemoInit.h"
#include "tools/QvTool.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using testsupport::Qv;

// Each test makes a demo installation, points QVR_REGISTRY at it, and opens company ZEDuvo65
// through the configured backend, so the test and the qvtool runs made through Qv share one
// database.
class HistoryVerbTest : public testing::Test {
  protected:
    HistoryVerbTest() {
        std::ostringstream out, err;
        EXPECT_EQ(tools::InitDemo({dir_.file("demo"), false, {}}, out, err), tools::kOk) << err.str();
        backend_ = server::OpenConfiguredBackend(server::LoadServerConfig());
        company_ = backend_->OpenCompany("ZEDuvo65");
    }

    // A statement of the server, as a session of QV running PTCI08 makes it.
    void SessionWrite(const std::string& sql) {
        // SetWriter names who makes the change, so the history entries the statement records read
        // as made by QV with PTCI08.
        company_->SetWriter(server::HistoryWriter{"QV", "PTCI08"});
        server::TransactionGuard transaction(*company_);
        server::ExecuteWrite(*company_, sql);
        transaction.Commit();
    }
    // Counts every history entry of the company, whatever program made it.
    int64_t Entries() { return server::QueryValue(*company_, "SELECT COUNT(*) FROM HISTORY")->AsInt64(); }

    testsupport::TempDir dir_;
    testsupport::ScopedEnv registry_{"QVR_REGISTRY", dir_.file("demo/registry.ini")};
    // Declared after dir_ and registry_, so the company and backend are destroyed first, before
    // the variable is restored and the folder removed.
    std::unique_ptr<server::Backend> backend_;
    std::unique_ptr<server::Database> company_;
};

TEST_F(HistoryVerbTest, ShowsARecordsEntriesNewestFirst) {
    // Changing the demo's DIR record adds a change entry on top of the entry recorded when qvtool
    // added the record.
    SessionWrite("UPDATE CMSMR SET MR003 = '直销渠道' WHERE MR001 = '1' AND MR002 = 'DIR'");
    const auto shown = Qv({"history", "show", "ptci08", "1", "DIR"});
    ASSERT_EQ(shown.status, tools::kOk) << shown.err;
    // The output starts with a header giving the count, then lists entries newest first, each
    // naming who made it and each field with its old and new value. The change must come before
    // the add, and the lowercase ptci08 shows program names match without regard to case.
    const size_t changed = shown.out.find("changed by QV with PTCI08\n    MR003: \"直销\" -> \"直销渠道\"\n");
    const size_t added = shown.out.find("added by qvtool\n");
    EXPECT_EQ(shown.out.rfind("company ZEDuvo65: 2 entries\n", 0), 0u) << shown.out;
    EXPECT_NE(changed, std::string::npos) << shown.out;
    EXPECT_NE(added, std::string::npos) << shown.out;
    EXPECT_LT(changed, added);
    EXPECT_NE(shown.out.find("    MR004: (none) -> \"直接销售\"\n"), std::string::npos) << shown.out;
    // Key values that match no record print a count of zero rather than failing.
    EXPECT_EQ(Qv({"history", "show", "PTCI08", "9", "NONE"}).out, "company ZEDuvo65: 0 entries\n");
}

TEST_F(HistoryVerbTest, PurgesByDateOrByTheCompanysDays) {
    const int64_t demo = Entries();
    ASSERT_GT(demo, 0);
    server::TransactionGuard transaction(*company_);
    // Every demo entry is dated 2020 in the 17-digit stamp form, far older than any day count,
    // which leaves the delete that follows as the only recent entry.
    server::ExecuteWrite(*company_, "UPDATE HISTORY SET CHANGED = '20200101000000000'");
    transaction.Commit();
    SessionWrite("DELETE FROM CMSMR WHERE MR002 = 'DIR'");

    const auto kept = Qv({"history", "purge"});
    EXPECT_EQ(kept.status, tools::kOk) << kept.err;
    // Without HISTORY_DAYS the company keeps everything, so the count is the demo's entries plus
    // the one for the delete.
    EXPECT_EQ(kept.out, "company ZEDuvo65: keeps its whole history (HISTORY_DAYS is not set)\n");
    EXPECT_EQ(Entries(), demo + 1);

    EXPECT_EQ(Qv({"sysparam", "ZEDuvo65", "HISTORY_DAYS", "30"}).status, tools::kOk);
    // With HISTORY_DAYS at 30, only the old demo entries go, and the lowercase company name still
    // matches.
    const auto byDays = Qv({"history", "purge", "--company", "zeduvo65"});
    EXPECT_EQ(byDays.status, tools::kOk) << byDays.err;
    EXPECT_NE(byDays.out.find(" " + std::to_string(demo) + " removed\n"), std::string::npos) << byDays.out;
    EXPECT_EQ(Entries(), 1);

    // A date far in the future removes the one entry left.
    const auto byDate = Qv({"history", "purge", "--before", "2999-12-31"});
    EXPECT_EQ(byDate.status, tools::kOk) << byDate.err;
    EXPECT_NE(byDate.out.find(" 1 removed\n"), std::string::npos) << byDate.out;
    EXPECT_EQ(Entries(), 0);
}

TEST_F(HistoryVerbTest, RefusesWhatItCannotDo) {
    // Each case pairs arguments with the expected status and a fragment of the error text; too few
    // key values make the error list the program's key fields, and an impossible date such as
    // February 30 is refused.
    const struct {
        std::vector<std::string> args;
        int status;
        const char* says;
    } cases[] = {
        {{"history"}, tools::kBadArguments, "show or purge"},
        {{"history", "list"}, tools::kBadArguments, "show or purge"},
        {{"history", "show", "PTCI08"}, tools::kBadArguments, "key values"},
        {{"history", "show", "PTCI08", "DIR"}, tools::kBadArguments, "key values: MR001 MR002"},
        {{"history", "show", "NOSUCH", "1", "DIR"}, tools::kFailed, "no program \"NOSUCH\""},
        {{"history", "show", "PTCI08", "1", "DIR", "--company", "NOBODY"}, tools::kFailed, "no company"},
        {{"history", "purge", "--before", "2024-02-30"}, tools::kBadArguments, "no date"},
        {{"history", "purge", "--before"}, tools::kBadArguments, "takes one value"},
        {{"history", "purge", "now"}, tools::kBadArguments, "no words"},
    };
    for (const auto& [args, status, says] : cases) {
        SCOPED_TRACE(testing::PrintToString(args));
        const auto result = Qv(args);
        EXPECT_EQ(result.status, status);
        EXPECT_NE(result.err.find(says), std::string::npos) << result.err;
    }
    // sysparam accepts any text, so the bad value only shows when purge reads it and fails,
    // quoting it.
    EXPECT_EQ(Qv({"sysparam", "ZEDuvo65", "HISTORY_DAYS", "soon"}).status, tools::kOk);
    const auto badDays = Qv({"history", "purge"});
    EXPECT_EQ(badDays.status, tools::kFailed);
    EXPECT_NE(badDays.err.find("HISTORY_DAYS is \"soon\""), std::string::npos) << badDays.err;
}

}  // namespace
