// The browse grid of the single-table window: sorting by a title click, the selection column, and
// the ways from the grid to the detail page.
#include "framework/controls/FDBGrid.h"
#include "framework/data/SingleCD.h"
#include "platform/db/Field.h"
#include "platform/db/wwClientDataSet.h"
#include "platform/vcl/Keys.h"
#include "platform/vcl/PageControl.h"
#include "platform/vcl/UserInput.h"
#include "tests/framework/forms/SingleFormFixture.h"

#include <gtest/gtest.h>

namespace framework::testing {
namespace {

using platform::PressKey;

class SingleGridTest : public SingleFormTest {
  protected:
    // Starts the form, shows tbsBrowse and focuses the grid, so that later key presses reach the
    // grid.
    TFDBGrid& ShowGrid() {
        Start();
        form_->pgHead->SetActivePage(form_->tbsBrowse);
        form_->gdHead->SetFocus();
        return *form_->gdHead;
    }

    /// A click on the title of `fieldName`'s column; false when the grid does not show it.
    bool ClickTitle(const char* fieldName) {
        TFDBGrid& grid = *form_->gdHead;
        // A negative column means the grid does not show the field; the method returns false
        // before it clicks.
        const int32_t col = grid.ColOfField(F(fieldName));
        if (col < 0) return false;
        // Row 0 is the title row. The click lands at the centre of the cell; for example, Left 10
        // and Right 90 give x 50.
        const platform::TRect title = grid.CellRect(col, 0);
        return platform::ClickControlAt(grid, {(title.Left + title.Right) / 2, (title.Top + title.Bottom) / 2});
    }

    // Calls the grid's title-image handler directly, starting from -1. The tests expect -1 for an
    // unsorted column, 0 for ascending and 1 for descending.
    int32_t TitleImage(const char* fieldName) {
        int32_t index = -1;
        form_->gdHead->OnCalcTitleImage(form_->gdHead, F(fieldName), index);
        return index;
    }
};

// The first click on MR003 sorts it ascending (image 0) and the second descending (image 1); other
// columns keep -1.
TEST_F(SingleGridTest, ATitleClickSortsByItsColumnAscendingThenDescending) {
    ShowGrid();
    ASSERT_TRUE(ClickTitle("MR003"));
    EXPECT_EQ(form_->dm()->SortField(), F("MR003"));
    EXPECT_EQ(TitleImage("MR003"), 0);
    EXPECT_EQ(TitleImage("MR002"), -1);
    ASSERT_TRUE(ClickTitle("MR003"));
    EXPECT_EQ(TitleImage("MR003"), 1);
}

// Once the selection column is shown, the grid is read-only except while that column is the
// selected field.
TEST_F(SingleGridTest, TheSelectionColumnAloneCanBeChangedAndSpaceMarksTheRow) {
    TFDBGrid& grid = ShowGrid();
    form_->dm()->ShowSelection(true);
    platform::TField* selection = form_->dm()->SelectionField();
    ASSERT_NE(selection, nullptr);
    ASSERT_GE(grid.ColOfField(selection), 0);

    grid.SetSelectedField(F("MR003"));
    EXPECT_TRUE(grid.ReadOnly());
    grid.SetSelectedField(selection);
    EXPECT_FALSE(grid.ReadOnly());
    EXPECT_EQ(selection->DisplayText(), "N");
    // Space toggles the mark on the current row only: N becomes Y, and a second Space on the same
    // row gives N again.
    PressKey(platform::VK_SPACE);
    EXPECT_EQ(selection->DisplayText(), "Y");
    EXPECT_TRUE(form_->RowSelected());
    form_->dm()->cdsMain->Next();
    EXPECT_EQ(selection->DisplayText(), "N") << "only the row that was marked";
    form_->dm()->cdsMain->Prior();
    PressKey(platform::VK_SPACE);
    EXPECT_EQ(selection->DisplayText(), "N");

    const platform::TField* sortedBefore = form_->dm()->SortField();
    // A title click on the selection column leaves the sort field as it was.
    form_->gdHead->OnTitleButtonClick(form_->gdHead, TdmSingle::kSelectionField);
    EXPECT_EQ(form_->dm()->SortField(), sortedBefore) << "the selection column does not sort";
}

// One way from the grid to the detail page: Enter, or a double click when doubleClick is set.
struct GridToDetailCase {
    const char* name;
    bool doubleClick;
};

class SingleGridToDetailTest : public SingleGridTest, public ::testing::WithParamInterface<GridToDetailCase> {};

TEST_P(SingleGridToDetailTest, TheGridOpensTheFirstDetailPage) {
    TFDBGrid& grid = ShowGrid();
    if (GetParam().doubleClick)
        platform::DoubleClickControl(grid);
    else
        PressKey(platform::VK_RETURN);
    // Both ways end on tbsHead1, the first detail page.
    EXPECT_EQ(form_->pgHead->ActivePage(), form_->tbsHead1);
}

INSTANTIATE_TEST_SUITE_P(Ways, SingleGridToDetailTest,
                         ::testing::Values(GridToDetailCase{"Enter", false}, GridToDetailCase{"DoubleClick", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace framework::testing
