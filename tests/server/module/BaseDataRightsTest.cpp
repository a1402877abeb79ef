// GetBaseLimitedRecs: the rows a user's base-data rights cover, with their padded key texts.
#include "server/module/BaseDataRights.h"

#include "platform/automation/Dispatch.h"
#include "platform/core/Exceptions.h"
#include "server/storage/Utf8Text.h"
#include "tests/server/module/ModuleFixture.h"

#include <gtest/gtest.h>

namespace servertest {
namespace {

using platform::OleCall;
using platform::Variant;

class BaseDataRightsTest : public ModuleFixture {
  protected:
    BaseDataRightsTest() {
        // The constructor points PTCI08's H11 prefix at CMSMR, keyed by MR001 and MR002. Each key
        // text in the answers is those two values joined by "-", with MR002 padded to six places;
        // 北京 takes four of them, as "1-北京  " shows.
        Write(*system_,
              "UPDATE PROGRAMS SET H11_TABLE = 'CMSMR', H11_KEY = 'MR001,MR002' WHERE PROGRAM_ID = 'PTCI08'");
        AddRow("1", "A01", "", 1, "LIM", "G2");
        AddRow("1", "北京", "", 1, "X", "G3");
        // 北京 is added before A03, yet the answers list it after A03.
        AddRow("1", "A03", "", 1, "X", "G1");
    }

    // Element 0 of the answer holds the count. Element 1 holds the key texts, read from index 0 to
    // its high bound and turned into UTF-8.
    static std::vector<std::string> Keys(const Variant& answer) {
        std::vector<std::string> keys;
        for (int i = 0; i <= answer[1].HighBound(); ++i) keys.push_back(server::Utf8Of(answer[1][i]));
        return keys;
    }
};

TEST_P(BaseDataRightsTest, AnUnlimitedUserMaySeeEveryRow) {
    // The prefix is accepted both with a trailing underscore, as here, and without one, as in the
    // next test.
    std::vector<Variant> args = {"H11_", "CMSMR.MR001 = '1'", 3};
    const Variant answer = OleCall(Connected("U1"), "GetBaseLimitedRecs", args);
    EXPECT_EQ(answer[0].AsInteger(), 3);
    EXPECT_EQ(Keys(answer), (std::vector<std::string>{"1-A01   ", "1-A03   ", "1-北京  "}));
}

TEST_P(BaseDataRightsTest, ALimitedUserMaySeeTheRowsOfItsGroups) {
    std::vector<Variant> args = {"H11", "", 3};
    const Variant answer = OleCall(Connected("LIM"), "GetBaseLimitedRecs", args);
    EXPECT_EQ(answer[0].AsInteger(), 2);
    EXPECT_EQ(Keys(answer), (std::vector<std::string>{"1-A01   ", "1-北京  "}));
}

TEST_P(BaseDataRightsTest, ThePrefixMustNameATableOfTheProgramAndTheConditionStaysInside) {
    const Variant module = Connected("U1");
    // Only H11 was given a table for PTCI08, so D11_ names none and is refused.
    std::vector<Variant> unknown = {"D11_", "", 0};
    EXPECT_THROW(OleCall(module, "GetBaseLimitedRecs", unknown), platform::EOleError);
    // This condition closes the bracket it is placed in and adds a UNION; it must be refused, not
    // run.
    std::vector<Variant> escaping = {"H11_", "1=1) UNION SELECT * FROM CMSMR --", 0};
    EXPECT_THROW(OleCall(module, "GetBaseLimitedRecs", escaping), platform::EOleError);
}

INSTANTIATE_TEST_SUITE_P(Backends, BaseDataRightsTest, testing::ValuesIn(AllBackends()), BackendName);

}  // namespace
}  // namespace servertest
