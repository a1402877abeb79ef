// The colour filter of the single-table window over the demo company's colour rules.
#include "framework/query/QvQBE.h"
#include "platform/db/wwClientDataSet.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/UserInput.h"
#include "tests/framework/forms/SingleFormFixture.h"

#include <gtest/gtest.h>

namespace framework::testing {
namespace {

// Where the dialect has a row limit, the filter asks for as many rows as the query it filters: the
// limit the query dialog shows, not the company's SYS151 (1000).
TEST_F(SingleFormTest, TheColourFilterKeepsTheRowLimitOfTheQueryDialog) {
    Start([](TfrmSingleTest& form) {
        form.ColorManage = true;
        form.SqlType = 0;
    });
    ASSERT_GE(form_->pmColorCondition->Items()->Count(), 2);
    form_->QBEForm->SetTopRows(3);
    // The demo's second condition: the four region codes.
    ASSERT_TRUE(platform::ClickMenuItem(*form_->pmColorCondition->Items()->Items(1)));
    EXPECT_EQ(form_->dm()->cdsMain->RecordCount(), 3);
}

}  // namespace
}  // namespace framework::testing
