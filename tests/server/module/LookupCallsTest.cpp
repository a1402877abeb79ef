// The lookup service's calls through the module: rows and phrases of the connected company and user.
#include "server/module/LookupCalls.h"

#include "platform/automation/Dispatch.h"
#include "platform/core/Exceptions.h"
#include "server/storage/Utf8Text.h"
#include "tests/server/module/ModuleFixture.h"

#include <gtest/gtest.h>

namespace servertest {
namespace {

using platform::OleCall;
using platform::Variant;

class LookupCallsTest : public ModuleFixture {
  protected:
    // A module connected as U1 is made in each test's constructor. Rows added afterwards are still
    // visible to it, since it reads the storage directly.
    LookupCallsTest() : module_(Connected("U1")) {}

    Variant module_;
};

TEST_P(LookupCallsTest, LookupRowsOfTheConnectedDatabaseOnly) {
    AddRow("1", "A01", "北京");
    // The table is given with the $$ prefix, kind 1, the search text "a0" and the connected
    // database. Exactly one row comes back (high bound 0), and its second value is the name of
    // A01.
    const Variant rows = OleCall(module_, "GetLookupData", {"$$CMSMR", "1", "a0", kCompanyDb});
    ASSERT_EQ(rows.HighBound(), 0);
    EXPECT_EQ(server::Utf8Of(rows[0][1]), "北京");
    // A database other than the connected one is refused with an OLE error, even with a plain
    // table name and empty search.
    EXPECT_THROW(OleCall(module_, "GetLookupData", {"CMSMR", "1", "", "Other"}), platform::EOleError);
}

TEST_P(LookupCallsTest, PhrasesOfTheConnectedUserOnly) {
    // The phrase belongs to the fixture's company and user U1; the company id is bound as a
    // parameter.
    Write(*system_, "INSERT INTO PHRASES (COMPANY_ID, USER_ID, SEQ, PHRASE) VALUES (?, 'U1', 1, '常用')",
          {kCompanyId});
    EXPECT_EQ(server::Utf8Of(OleCall(module_, "GetPhrases", {kCompanyId, "U1"})[0]), "常用");
    // Another user's phrases and another company's phrases are both refused, even though the
    // module is connected as U1.
    EXPECT_THROW(OleCall(module_, "GetPhrases", {kCompanyId, "VIEW"}), platform::EOleError);
    EXPECT_THROW(OleCall(module_, "GetPhrases", {"QV09", "U1"}), platform::EOleError);
}

INSTANTIATE_TEST_SUITE_P(Backends, LookupCallsTest, testing::ValuesIn(AllBackends()), BackendName);

}  // namespace
}  // namespace servertest
