// Data sources and data links: what data-aware controls hear, and the window of rows a grid reads.
#include "platform/db/DataLink.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/db/FieldDataLink.h"
#include "tests/platform/db/DbTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <utility>

namespace platform {
namespace {

/// A data link that counts what it hears.
class CountingLink : public TDataLink {
  public:
    // Each counter is raised by the matching override below, so tests compare its value before and
    // after an action.
    int activeChanges = 0;
    int dataSetChanges = 0;
    int scrolls = 0;
    int recordChanges = 0;
    int editingChanges = 0;
    int layoutChanges = 0;

  protected:
    void ActiveChanged() override { ++activeChanges; }
    void DataSetChanged() override { ++dataSetChanges; }
    void DataSetScrolled(int) override { ++scrolls; }
    void RecordChanged(TField*) override { ++recordChanges; }
    void EditingChanged() override { ++editingChanges; }
    void LayoutChanged() override { ++layoutChanges; }
};

class DataSourceTest : public ::testing::Test {
  protected:
    // The source and link are attached only after the rows are appended and First runs, so setup
    // changes reach no link.
    DataSourceTest() : dataSet_(dbtest::MakeLocalDataSet()), source_(nullptr) {
        dataSet_->CreateDataSet();
        dbtest::AppendRows(*dataSet_,
                           {{"A", "a", 1}, {"B", "b", 2}, {"C", "c", 3}, {"D", "d", 4}, {"E", "e", 5}});
        dataSet_->First();
        source_.SetDataSet(dataSet_.get());
        link_.SetDataSource(&source_);
    }

    std::unique_ptr<TClientDataSet> dataSet_;
    TDataSource source_;
    CountingLink link_;
};

TEST_F(DataSourceTest, EventsOfTheDataSource) {
    std::vector<std::string> heard;
    source_.OnStateChange = [&](TObject*) { heard.push_back("state:" + std::to_string(source_.State())); };
    source_.OnDataChange = [&](TObject*, TField* field) {
        heard.push_back(field ? "data:" + field->FieldName() : "data");
    };
    source_.OnUpdateData = [&](TObject*) { heard.push_back("update"); };
    dataSet_->Edit();
    dataSet_->FieldByName("NAME")->SetAsString("x");
    dataSet_->Post();
    // Edit reports a state change and then a data change with no field. Setting NAME reports a
    // data change for that field. Post calls OnUpdateData, reports the return to browse, then a
    // final data change.
    EXPECT_EQ(heard, (std::vector<std::string>{"state:2", "data", "data:NAME", "update", "state:1", "data"}));
}

TEST_F(DataSourceTest, ADisabledDataSourceIsInactiveAndSilent) {
    int changes = 0;
    source_.OnDataChange = [&](TObject*, TField*) { ++changes; };
    source_.SetEnabled(false);
    // A disabled source reports dsInactive and its links go inactive.
    EXPECT_EQ(source_.State(), dsInactive);
    EXPECT_FALSE(link_.Active());
    dataSet_->Next();
    EXPECT_EQ(changes, 0);
    source_.SetEnabled(true);
    EXPECT_TRUE(link_.Active());
    EXPECT_EQ(changes, 1);  // becoming active tells of the data once
}

TEST_F(DataSourceTest, LinksFollowOpeningAndClosing) {
    EXPECT_TRUE(link_.Active());
    const int before = link_.activeChanges;
    dataSet_->Close();
    EXPECT_FALSE(link_.Active());
    dataSet_->CreateDataSet();
    EXPECT_TRUE(link_.Active());
    // Closing and reopening each flip the link's active state once, so two more calls.
    EXPECT_EQ(link_.activeChanges, before + 2);
    source_.SetDataSet(nullptr);
    // Detaching the dataset deactivates the link too.
    EXPECT_FALSE(link_.Active());
}

TEST_F(DataSourceTest, BulkChangesInsideDisableControlsNotifyOnce) {
    dataSet_->DisableControls();
    dbtest::AppendRows(*dataSet_, {{"F", "f", 6}, {"G", "g", 7}, {"H", "h", 8}});
    dataSet_->First();
    while (!dataSet_->Eof()) dataSet_->Next();
    EXPECT_TRUE(dataSet_->ControlsDisabled());
    // Appends and moves inside DisableControls reach no link.
    EXPECT_EQ(link_.dataSetChanges + link_.scrolls + link_.recordChanges + link_.editingChanges, 0);
    dataSet_->EnableControls();
    // EnableControls sends one DataSetChanged in place of everything held back, without replaying
    // scrolls.
    EXPECT_EQ(link_.dataSetChanges, 1);
    EXPECT_EQ(link_.scrolls + link_.recordChanges + link_.editingChanges, 0);
}

TEST_F(DataSourceTest, DisableControlsNests) {
    dataSet_->DisableControls();
    dataSet_->DisableControls();
    dataSet_->Next();
    dataSet_->EnableControls();
    // Only the outermost EnableControls notifies; the inner one just lowers the count.
    EXPECT_EQ(link_.dataSetChanges, 0);
    dataSet_->EnableControls();
    EXPECT_EQ(link_.dataSetChanges, 1);
    EXPECT_FALSE(dataSet_->ControlsDisabled());
}

TEST_F(DataSourceTest, FieldLayoutChangesReachTheLinks) {
    dataSet_->FieldByName("NAME")->SetDisplayWidth(30);
    dataSet_->FieldByName("NAME")->SetIndex(0);
    // Each of the two layout changes reaches the link once.
    EXPECT_EQ(link_.layoutChanges, 2);
}

// A link's handler may unlink links while the others are being told: an unlinked link hears no
// more, one linked anew (now last) still hears the event, and nobody hears it twice.
TEST_F(DataSourceTest, LinksUnlinkedByAnotherLinksHandlerHearNoMore) {
    class ActingLink : public CountingLink {
      public:
        std::function<void()> act;

      protected:
        void RecordChanged(TField* field) override {
            CountingLink::RecordChanged(field);
            // std::exchange clears act before running it, so the action runs only on the first
            // RecordChanged this link hears.
            if (act) std::exchange(act, nullptr)();
        }
    };
    ActingLink first;
    CountingLink unlinked, relinked, last;
    for (TDataLink* link : std::initializer_list<TDataLink*>{&first, &unlinked, &relinked, &last})
        link->SetDataSource(&source_);
    // Editing first means setting NAME raises RecordChanged.
    dataSet_->Edit();
    const std::vector<CountingLink*> links{&first, &unlinked, &relinked, &last, &link_};
    std::vector<int> before;
    // Baselines taken here discount any notifications from linking and Edit.
    for (const CountingLink* link : links) before.push_back(link->recordChanges);
    first.act = [&] {
        unlinked.SetDataSource(nullptr);
        relinked.SetDataSource(nullptr);
        relinked.SetDataSource(&source_);
    };
    dataSet_->FieldByName("NAME")->SetAsString("x");
    std::vector<int> heard;
    for (size_t i = 0; i < links.size(); ++i) heard.push_back(links[i]->recordChanges - before[i]);
    // first hears it, then unlinks unlinked and relinks relinked at the end of the list. unlinked
    // hears nothing, relinked and last hear it once, and link_, linked in setup, heard it once.
    EXPECT_EQ(heard, (std::vector<int>{1, 0, 1, 1, 1}));
}

TEST_F(DataSourceTest, AGridWindowReadsItsRowsWithoutMovingTheCursor) {
    // The link now keeps a window of three buffered rows.
    link_.SetBufferCount(3);
    EXPECT_EQ(link_.RecordCount(), 3);
    EXPECT_EQ(link_.ActiveRecord(), 0);
    dataSet_->Last();
    // After Last the window holds C, D, E, with the cursor in its third slot.
    EXPECT_EQ(link_.ActiveRecord(), 2);  // the window follows the cursor to the end

    std::vector<std::string> shown;
    const int saved = link_.ActiveRecord();
    for (int row = 0; row < link_.RecordCount(); ++row) {
        // SetActiveRecord switches which buffered row the fields read, and RecNo follows it; the
        // real cursor is not moved.
        link_.SetActiveRecord(row);
        shown.push_back(dataSet_->FieldByName("CODE")->AsString() + std::to_string(dataSet_->RecNo()));
    }
    // Restoring the saved slot brings field reads back to E, row 5.
    link_.SetActiveRecord(saved);
    EXPECT_EQ(shown, (std::vector<std::string>{"C3", "D4", "E5"}));
    EXPECT_EQ(dataSet_->RecNo(), 5);

    dataSet_->First();
    // First scrolls the window back to the top rows.
    EXPECT_EQ(link_.ActiveRecord(), 0);
    dataSet_->Next();
    EXPECT_EQ(link_.ActiveRecord(), 1);  // inside the window: it stays put
}

TEST_F(DataSourceTest, AppendingShowsTheNewRowInTheWindow) {
    link_.SetBufferCount(10);
    dataSet_->Append();
    // A 10-row window holds all five rows and the new one; the new row is slot 5, counting from 0.
    EXPECT_EQ(link_.RecordCount(), 6);
    EXPECT_EQ(link_.ActiveRecord(), 5);
    EXPECT_TRUE(link_.Editing());
    dataSet_->Cancel();
    // Cancel removes the unposted row from the window.
    EXPECT_EQ(link_.RecordCount(), 5);
    EXPECT_FALSE(link_.Editing());
}

class FieldDataLinkTest : public DataSourceTest {
  protected:
    FieldDataLinkTest() {
        fieldLink_.SetDataSource(&source_);
        fieldLink_.SetFieldName("NAME");
        fieldLink_.OnDataChange = [this](TObject*) { ++dataChanges_; };
        // This stands in for a control: on update it writes controlText_ into the linked field.
        fieldLink_.OnUpdateData = [this](TObject*) { fieldLink_.Field()->SetAsString(controlText_); };
    }

    TFieldDataLink fieldLink_;
    int dataChanges_ = 0;
    std::string controlText_;
};

TEST_F(FieldDataLinkTest, HearsOnlyOfItsField) {
    ASSERT_EQ(fieldLink_.Field(), dataSet_->FieldByName("NAME"));
    dataSet_->Edit();
    // The count is reset after Edit, which itself sends data changes.
    dataChanges_ = 0;
    dataSet_->FieldByName("CODE")->SetAsString("Z");
    EXPECT_EQ(dataChanges_, 0);
    dataSet_->FieldByName("NAME")->SetAsString("z");
    EXPECT_EQ(dataChanges_, 1);
}

TEST_F(FieldDataLinkTest, TypingEditsAndPostingWritesTheControlsText) {
    // Editing through the link puts the dataset into dsEdit.
    EXPECT_TRUE(fieldLink_.Edit());
    EXPECT_EQ(dataSet_->State(), dsEdit);
    controlText_ = "typed";
    // Marking the link modified makes Post call OnUpdateData, which writes controlText_ into NAME.
    fieldLink_.Modified();
    dataSet_->Post();
    EXPECT_EQ(dataSet_->FieldByName("NAME")->AsString(), "typed");
    // After the post the link is no longer marked modified.
    EXPECT_FALSE(fieldLink_.IsModified());
}

TEST_F(FieldDataLinkTest, NoEditingThroughAReadOnlyFieldOrWithoutAutoEdit) {
    dataSet_->FieldByName("NAME")->SetReadOnly(true);
    EXPECT_FALSE(fieldLink_.CanModify());
    EXPECT_FALSE(fieldLink_.Edit());
    dataSet_->FieldByName("NAME")->SetReadOnly(false);
    source_.SetAutoEdit(false);
    // With AutoEdit off, Edit through the link is refused even though the field can be written.
    EXPECT_FALSE(fieldLink_.Edit());
    EXPECT_EQ(dataSet_->State(), dsBrowse);
}

TEST_F(FieldDataLinkTest, ALayoutChangeShowsTheFieldAnew) {
    // A display handler attached while the controls are still: the control must show its text.
    dataSet_->DisableControls();
    dataSet_->FieldByName("NAME")->OnGetText = [](TField*, std::string& text, bool) { text = "shown"; };
    dataSet_->FieldByName("NAME")->SetDisplayLabel("Name");
    dataChanges_ = 0;
    dataSet_->EnableControls();
    // The changes held back while controls were disabled come out as one data change when they are
    // enabled.
    EXPECT_EQ(dataChanges_, 1);
    dataSet_->FieldByName("CODE")->SetDisplayWidth(12);
    // A width change on another field also reaches this link as a data change.
    EXPECT_EQ(dataChanges_, 2);
}

TEST_F(FieldDataLinkTest, TheFieldIsFoundAgainAfterReopening) {
    dataSet_->Close();
    // Closing drops the link's field; reopening binds it again by name.
    EXPECT_EQ(fieldLink_.Field(), nullptr);
    dataSet_->CreateDataSet();
    EXPECT_EQ(fieldLink_.Field(), dataSet_->FieldByName("NAME"));
}

}  // namespace
}  // namespace platform
