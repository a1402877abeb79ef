// User-defined fields computed by the server in the single-table window: new records take the values
// without sources, a change of a source field recomputes every definition listing it.
#include "framework/kernel/Revision.h"
#include "platform/core/DesignText.h"
#include "platform/db/wwClientDataSet.h"
#include "tests/framework/display/UdfTestSupport.h"
#include "tests/framework/forms/SingleFormFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace framework::testing {
namespace {

using namespace platform::literals;
using ::testing::HasSubstr;

// Adds two things to the single-table window fixture: a skip for the earlier revision, and a
// helper that leaves a fresh record in add mode.
class SingleUserFieldsTest : public SingleFormTest {
  protected:
    void SetUp() override {
        // GTEST_SKIP in SetUp ends the test before its body runs, so no test of this suite reaches
        // the server when kCurrentRevision is false.
        if (!kCurrentRevision) GTEST_SKIP() << "the earlier revision computes no user-defined fields";
    }

    /// The window adding a record, MR001 and MR002 typed.
    void StartAdding() {
        Start();
        // DoAdd has to succeed before typing, because F reads the data module's fields and MR002
        // must be set on the newly added row.
        ASSERT_TRUE(form_->DoAdd(true));
        F("MR002")->SetAsString("N01");
    }
};

TEST_F(SingleUserFieldsTest, ANewRecordTakesTheValuesOfDefinitionsWithoutSourcesSkippingMissingTargets) {
    DefineUserField(demo_, "0001", 1, "UDF01", "=fixed");
    // This definition targets a field the dataset lacks, and the test expects no dialog, so a
    // missing target is passed over silently.
    DefineUserField(demo_, "0003", 3, "UDF99", "=no such field");
    StartAdding();
    EXPECT_EQ(F("UDF01")->AsString(), "fixed");
    EXPECT_TRUE(DialogTexts().empty());
}

TEST_F(SingleUserFieldsTest, AChangedSourceRecomputesEveryDefinitionListingItInLineOrder) {
    StoreValueQuery(demo_, "SAMENAME", "SELECT COUNT(*) FROM CMSMR WHERE MR003 = ?");
    // UDF51 takes the result of the stored SAMENAME query, with MR003 as its single parameter.
    DefineUserField(demo_, "0001", 1, "UDF51", "SAMENAME", "CMSMR.MR003]");
    DefineUserField(demo_, "0002", 3, "UDF01", "=second", "CMSMR.MR003]");
    DefineUserField(demo_, "0003", 2, "UDF01", "=first", "CMSMR.MR003]");
    // Two stored rows share this MR003, so typing it makes the count 2. A name no row has gives 0.
    AddRow("3", "Q1", "测试区", 1);
    AddRow("4", "Q2", "测试区", 1);
    StartAdding();
    F("MR003")->SetAsString("测试区"_gb);
    EXPECT_EQ(F("UDF51")->AsInteger(), 2);
    EXPECT_EQ(F("UDF01")->AsString(), "second");
    F("MR003")->SetAsString("无"_gb);
    EXPECT_EQ(F("UDF51")->AsInteger(), 0);
}

TEST_F(SingleUserFieldsTest, AValueTheTargetRefusesIsReportedOncePerChange) {
    DefineUserField(demo_, "0001", 1, "UDF51", "=not a number", "CMSMR.MR003]");
    DefineUserField(demo_, "0002", 2, "UDF52", "=nor this", "CMSMR.MR003]");
    StartAdding();
    // The count is taken after StartAdding, so only dialogs raised by the change of MR003 are
    // counted.
    const size_t before = DialogTexts().size();
    F("MR003")->SetAsString("x");
    // Both definitions write text the targets refuse, yet one change adds exactly one dialog, not
    // one per refusing definition.
    ASSERT_EQ(DialogTexts().size(), before + 1);
    EXPECT_THAT(DialogTexts().back(), HasSubstr("自定义栏位("_gb + F("UDF51")->DisplayLabel() + ")"));
    F("MR003")->SetAsString("y");
    EXPECT_EQ(DialogTexts().size(), before + 2);
}

TEST_F(SingleUserFieldsTest, ADefinitionFeedingItsOwnSourceStopsThere) {
    // The definition writes back into its own source MR003. The test ending with "again" shows
    // that this write triggers no further recomputation loop.
    DefineUserField(demo_, "0001", 1, "MR003", "=again", "CMSMR.MR003]");
    StartAdding();
    F("MR003")->SetAsString("x");
    EXPECT_EQ(F("MR003")->AsString(), "again");
}

}  // namespace
}  // namespace framework::testing
