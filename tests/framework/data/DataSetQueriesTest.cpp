// Re-running a client dataset's query against a memory provider: conditions, order, "All", and a
// failing server that must leave the dataset closed, the cursor restored and one alert log line.
#include "framework/data/DataSetQueries.h"

#include "platform/core/DateTime.h"
#include "platform/core/DesignText.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/Field.h"
#include "platform/db/SocketConnection.h"
#include "platform/vcl/Screen.h"
#include "tests/platform/db/DbTestSupport.h"
#include "tests/platform/vcl/Headless.h"
#include "tests/support/TestInstallation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace framework {
namespace {

using platform::TClientDataSet;

// Each test gets a provider holding 10 rows, reached through a socket connection by a client
// dataset that asks for pvdMain.
class RunQueryTest : public HeadlessTest {
  protected:
    RunQueryTest() : provider_(dbtest::MakeProvider(10)), connection_(nullptr), dataSet_(nullptr) {
        connection_.SetAppServer(platform::Variant(provider_));
        dataSet_.SetRemoteServer(&connection_);
        dataSet_.SetProviderName("pvdMain");
    }

    // A missing log file reads as empty, so tests that expect no failure compare against "".
    std::string AlertLog() const {
        return testsupport::readFile(install_.clientPath() + "Log/Alert_knlBase-103_20240505.log")
            .value_or("");
    }

    testsupport::TestInstallation install_;
    // Fixes the clock so that the day in the alert log's file name matches the name AlertLog
    // reads.
    platform::ScopedClockOverride clock_{platform::EncodeDate(2024, 5, 5)};
    std::shared_ptr<platform::MemoryProvider> provider_;
    platform::TSocketConnection connection_;
    TClientDataSet dataSet_;
};

// One condition and the record count it must leave; label names the instantiated test.
struct QueryCase {
    const char* label;
    std::string condition;
    int rows;
};

class RunQueryConditionTest : public RunQueryTest, public ::testing::WithParamInterface<QueryCase> {};

TEST_P(RunQueryConditionTest, OpensOnTheRowsThatSatisfyTheCondition) {
    dataSet_.Open();
    // The dataset is opened first, so re-querying an active dataset is what gets tested.
    RunQuery(&dataSet_, GetParam().condition, "MR001,MR002");
    ASSERT_TRUE(dataSet_.Active());
    EXPECT_EQ(dataSet_.RecordCount(), GetParam().rows);
    EXPECT_EQ(AlertLog(), "");
}

// ALL in either case and an empty condition give all 10 rows, 1=2 gives none, and a key term or a
// Chinese-text term matches one row.
INSTANTIATE_TEST_SUITE_P(
    Conditions, RunQueryConditionTest,
    ::testing::Values(QueryCase{"AllInCapitals", "ALL", 10}, QueryCase{"AllInSmallLetters", "all", 10},
                      QueryCase{"Empty", "", 10}, QueryCase{"NoRowForANewRecord", "1=2", 0},
                      QueryCase{"KeyTerm", "MR002 = 'A00003'", 1},
                      QueryCase{"ChineseText", platform::DesignText("MR003 = '名3'"), 1}),
    [](const auto& info) { return std::string(info.param.label); });

// Starts from a closed dataset; with MR002 DESC the first row holds the highest code, A00010.
TEST_F(RunQueryTest, SendsTheOrder) {
    RunQuery(&dataSet_, "", "MR002 DESC");
    EXPECT_EQ(dataSet_.FieldByName("MR002")->AsString(), "A00010");
}

TEST_F(RunQueryTest, AFailureIsLoggedAndLeavesTheDataSetClosed) {
    dataSet_.Open();
    // Makes the provider fail its next record fetch.
    provider_->FailNextGetRecords(0);
    RunQuery(&dataSet_, "", "");
    EXPECT_FALSE(dataSet_.Active());
    EXPECT_EQ(platform::Screen().Cursor(), platform::crDefault);
    // The hourglass is shown once and the default cursor is put back once, even on failure.
    EXPECT_EQ(ui().Cursors(), (std::vector<platform::TCursor>{platform::crHourGlass, platform::crDefault}));
    const std::string log = AlertLog();
    // Exactly one line is written to the alert log.
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;

    RunQuery(&dataSet_, "", "");  // the next query works again
    EXPECT_EQ(dataSet_.RecordCount(), 10);
}

TEST_F(RunQueryTest, ANullDataSetIsPassedOver) {
    RunQuery(nullptr, "", "");
    // No cursor change at all, so a null dataset is passed over before the hourglass is shown.
    EXPECT_TRUE(ui().Cursors().empty());
}

// True only for an open dataset with at least one row in browse state; the position does not
// matter, and editing makes it false.
TEST_F(RunQueryTest, BrowsingWithRows) {
    EXPECT_FALSE(IsBrowsingWithRows(nullptr));
    EXPECT_FALSE(IsBrowsingWithRows(&dataSet_));  // closed
    RunQuery(&dataSet_, "1=2", "");
    EXPECT_FALSE(IsBrowsingWithRows(&dataSet_));  // no row
    RunQuery(&dataSet_, "", "");
    EXPECT_TRUE(IsBrowsingWithRows(&dataSet_));
    dataSet_.Last();
    EXPECT_TRUE(IsBrowsingWithRows(&dataSet_));
    dataSet_.Edit();
    EXPECT_FALSE(IsBrowsingWithRows(&dataSet_));
}

}  // namespace
}  // namespace framework
