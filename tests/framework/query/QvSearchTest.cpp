// The locate component: one search over the rows a dataset holds, and the window that runs them.
#include "framework/query/QvSearch.h"

#include "framework/query/QvSearchDlg.h"
#include "framework/query/QvUserIntl.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/db/SocketConnection.h"
#include "platform/vcl/Button.h"
#include "platform/vcl/Canvas.h"
#include "platform/vcl/CheckBox.h"
#include "platform/vcl/ComboBox.h"
#include "platform/vcl/Font.h"
#include "platform/vcl/Keys.h"
#include "platform/vcl/Label.h"
#include "platform/vcl/StringList.h"
#include "platform/vcl/UserInput.h"
#include "platform/vcl/wwDBGrid.h"
#include "tests/framework/query/SearchFixture.h"
#include "tests/platform/db/DbTestSupport.h"

#include <functional>
#include <vector>

namespace framework::testing {
namespace {

using namespace platform;

// ---- one search

struct LocateCase {
    const char* name;
    // 1-based record number set with SetRecNo before the search, so 1 is R01 and 6 is R06.
    int startRow;
    const char* text;
    TSearchDirection direction;
    bool fromBeginning;
    bool found;
    const char* code;  // where the cursor ends
};

class LocateTest : public SearchTest, public ::testing::WithParamInterface<LocateCase> {};

// Find runs the fixture's search over cds. The cursor must end on the match, or stay where it
// started when nothing matches.
TEST_P(LocateTest, MovesToTheNextMatchOrStays) {
    const LocateCase& c = GetParam();
    cds->SetRecNo(c.startRow);
    EXPECT_EQ(Find(c.text, c.direction, c.fromBeginning), c.found);
    EXPECT_EQ(Code(), c.code);
}

// A forward search starts after the cursor, so from row 1 alpha is found at R04 even though R01
// holds it, while fromBeginning examines R01 itself. A backward search mirrors this, and with
// fromBeginning it examines the last record, R06. A failed search, including one from either end,
// leaves the cursor on its starting row.
INSTANTIATE_TEST_SUITE_P(
    Cases, LocateTest,
    ::testing::Values(
        LocateCase{"ForwardStartsAfterTheCursor", 1, "alpha", sdForward, false, true, "R04"},
        LocateCase{"FromTheBeginningExaminesTheFirstRecord", 3, "alpha", sdForward, true, true, "R01"},
        LocateCase{"BackwardStartsBeforeTheCursor", 6, "alpha", sdBackward, false, true, "R04"},
        LocateCase{"BackwardAgain", 4, "alpha", sdBackward, false, true, "R01"},
        LocateCase{"BackwardFromTheBeginningExaminesTheLastRecord", 2, "delta", sdBackward, true, true,
                   "R06"},
        LocateCase{"ForwardFromTheLastRecordStaysThere", 6, "a", sdForward, false, false, "R06"},
        LocateCase{"BackwardFromTheFirstRecordStaysThere", 1, "a", sdBackward, false, false, "R01"},
        LocateCase{"NothingFoundLeavesTheCursor", 3, "omega", sdForward, true, false, "R03"}),
    [](const ::testing::TestParamInfo<LocateCase>& info) { return info.param.name; });

// The search on QTY compares the text the grid displays, so #30 is found on R03. A search on HIDE
// finds no 30.
TEST_F(SearchTest, ComparesTheTextTheGridShows) {
    EXPECT_TRUE(Find("#30", sdForward, true, "QTY"));
    EXPECT_EQ(Code(), "R03");
    EXPECT_FALSE(Find("30", sdForward, true, "HIDE"));
}

// The search examines rows without scrolling the dataset. Only the final move to R06 fires
// BeforeScroll and AfterScroll, once each.
TEST_F(SearchTest, MovesTheCursorOnceWithoutScrollingThroughTheRows) {
    int before = 0;
    int after = 0;
    cds->BeforeScroll = [&before](TDataSet*) { ++before; };
    cds->AfterScroll = [&after](TDataSet*) { ++after; };
    ASSERT_TRUE(Find("Delta"));
    EXPECT_EQ(Code(), "R06");
    EXPECT_EQ(before, 1);
    EXPECT_EQ(after, 1);
}

// R02 is left in edit state with NAME changed to Omega. The search posts that edit first, so the
// new value is found and the dataset is back in browse state.
TEST_F(SearchTest, PostsThePendingEditFirst) {
    cds->SetRecNo(2);
    cds->Edit();
    cds->FieldByName("NAME")->SetAsString("Omega");
    cds->SetRecNo(2);
    ASSERT_TRUE(Find("omega", sdForward, true));
    EXPECT_EQ(cds->State(), dsBrowse);
    EXPECT_EQ(Code(), "R02");
}

// ZX finds no NAME under plain rules. With smart rules it matches R05 by initials.
TEST_F(SearchTest, SmartRulesFindByInitials) {
    TSearchRequest request;
    request.fieldName = "NAME";
    request.text = "ZX";
    request.fromBeginning = true;
    EXPECT_FALSE(search->Locate(request));
    request.rules.smart = true;
    EXPECT_TRUE(search->Locate(request));
    EXPECT_EQ(Code(), "R05");
}

// Three ways to lose the active dataset are tested: a closed cds, a grid without a data source,
// and a freed grid. Each raises ESearchError with the same message, and Execute raises it too.
TEST_F(SearchTest, NothingToSearchIsAnError) {
    const auto expectSearchError = [this] {
        try {
            Find("a");
            ADD_FAILURE() << "no ESearchError";
        } catch (const ESearchError& error) {
            EXPECT_EQ(error.Message(), "DataSource does not reference an active DataSet");
        }
    };
    cds->Close();
    expectSearchError();
    EXPECT_THROW(search->Execute(), ESearchError);
    grid->SetDataSource(nullptr);
    expectSearchError();
    // Freeing the grid clears the component's reference to it.
    Free(grid);
    EXPECT_EQ(search->SearchGrid(), nullptr);
    expectSearchError();
}

// A dataset that fetches its next packet when the cursor passes its last row.
class FetchingSearchTest : public dbtest::ProviderTest {
  protected:
    // The provider holds 30 rows, delivered in packets of 5 and fetched on demand, so only 5 are
    // loaded at first.
    FetchingSearchTest() : ProviderTest(30) {
        cds_->SetPacketRecords(5);
        cds_->SetFetchOnDemand(true);
        cds_->Open();
        auto* source = new TDataSource(owner_.get());
        source->SetDataSet(cds_);
        grid_ = new TwwDBGrid(owner_.get());
        grid_->SetDataSource(source);
        search_ = new TqvSearchDialog(owner_.get());
        search_->SetSearchGrid(grid_);
    }

    TwwDBGrid* grid_;
    TqvSearchDialog* search_;
};

TEST_F(FetchingSearchTest, FetchesAsStepsPastTheEndWould) {
    TSearchRequest request;
    request.fieldName = "MR003";
    request.text = "12";
    ASSERT_EQ(cds_->RecordCount(), 5);
    // The match for 12 is record 12, beyond the 5 rows loaded, so the search fetches further
    // packets as it steps on.
    EXPECT_TRUE(search_->Locate(request));
    EXPECT_EQ(cds_->RecNo(), 12);
    request.text = "none";
    // A failed search reads every row, leaving 30 loaded, and then puts the cursor back on record
    // 12.
    EXPECT_FALSE(search_->Locate(request));
    EXPECT_EQ(cds_->RecNo(), 12) << "back where it was";
    EXPECT_EQ(cds_->RecordCount(), 30);
}

// ---- the window

class SearchWindowTest : public SearchTest {
  protected:
    /// Runs Execute with `steps` run in turn inside the window's modal loop; the window closes after
    /// the last one.
    void Run(std::vector<std::function<void(TfrmSearchDlg&)>> steps) {
        // Each supplied step is queued for the modal window that Execute opens. The last queued
        // step clicks btnClose, so Execute returns false, and no queued step may be left over.
        for (auto& step : steps)
            ui().AddModalStep([step](TCustomForm& form) { step(dynamic_cast<TfrmSearchDlg&>(form)); });
        ui().AddModalStep(
            [](TCustomForm& form) { ClickControl(*dynamic_cast<TfrmSearchDlg&>(form).btnClose); });
        EXPECT_FALSE(search->Execute());
        EXPECT_EQ(ui().PendingSteps(), 0u);
    }

    // Focuses the text combo and sets its text directly.
    static void Type(TfrmSearchDlg& window, const std::string& text) {
        window.cbbText->SetFocus();
        window.cbbText->SetComboText(text);
    }

    // Texts of every message dialog shown through ui() so far, in order.
    std::vector<std::string> DialogTexts() {
        std::vector<std::string> texts;
        for (const auto& shown : ui().Dialogs()) texts.push_back(shown.dialog.text);
        return texts;
    }
};

struct FieldListCase {
    TSearchSortFields sort;
    std::vector<std::string> labels;
    std::vector<std::string> names;
};

class FieldListTest : public SearchWindowTest, public ::testing::WithParamInterface<FieldListCase> {};

// The field combo lists only visible fields by label, with FieldNames holding the matching field
// names in the same order. The first entry is preselected.
TEST_P(FieldListTest, ListsTheVisibleFields) {
    search->SetSortFields(GetParam().sort);
    Run({[](TfrmSearchDlg& window) {
        std::vector<std::string> labels;
        std::vector<std::string> names;
        for (int i = 0; i < window.cbbFields->Items()->Count(); ++i) {
            labels.push_back((*window.cbbFields->Items())[i]);
            names.push_back((*window.FieldNames())[i]);
        }
        EXPECT_EQ(labels, GetParam().labels);
        EXPECT_EQ(names, GetParam().names);
        EXPECT_EQ(window.cbbFields->ItemIndex(), 0);
    }});
}

// sfSortByFieldName orders by the label shown, so QTY comes first as Amount. sfSortByFieldNo keeps
// the dataset's field order.
INSTANTIATE_TEST_SUITE_P(
    Orders, FieldListTest,
    ::testing::Values(FieldListCase{sfSortByFieldName, {"Amount", "Code", "Name"}, {"QTY", "CODE", "NAME"}},
                      FieldListCase{sfSortByFieldNo, {"Code", "Name", "Amount"}, {"CODE", "NAME", "QTY"}}));

TEST_F(SearchWindowTest, FromTheBeginningOnceThenOnFromTheFoundRecord) {
    search->SetSortFields(sfSortByFieldNo);
    search->SetOrigin(soFromBeginning);
    cds->SetRecNo(5);
    // With soFromBeginning the window starts on rbBeginning. The first Next finds R01 although the
    // cursor is on R05, and then the window switches to rbCursor so later searches go on from the
    // found record.
    Run({[](TfrmSearchDlg& window) {
             EXPECT_TRUE(window.rbBeginning->Checked());
             window.cbbFields->PickItem(1);
             Type(window, "ALPHA");
             ClickControl(*window.btnNext);
             EXPECT_FALSE(window.rbBeginning->Checked());
             EXPECT_TRUE(window.rbCursor->Checked());
         },
         [this](TfrmSearchDlg& window) {
             EXPECT_EQ(Code(), "R01");
             // Return runs the next search, which moves from R01 to R04.
             PressKey(VK_RETURN);
             EXPECT_EQ(Code(), "R04");
             // No ALPHA follows R04, so the cursor stays and the not-found message is shown once.
             ClickControl(*window.btnNext);
             EXPECT_EQ(Code(), "R04") << "nothing after it";
         }});
    EXPECT_EQ(DialogTexts(), std::vector<std::string>{"Search string \"ALPHA\" not found"});
    EXPECT_EQ(search->Origin(), soFromBeginning) << "the window's changes are not kept";
}

TEST_F(SearchWindowTest, ABlankTextIsRefusedByTheWindowsOwnMessage) {
    // Next with a blank text shows an error dialog and moves focus back to cbbText.
    Run({[](TfrmSearchDlg& window) {
        window.chkCase->SetFocus();
        ClickControl(*window.btnNext);
        EXPECT_EQ(window.ActiveControl(), window.cbbText);
    }});
    EXPECT_EQ(DialogTexts(), std::vector<std::string>{"The search string cannot be blank."});
    ASSERT_EQ(ui().Dialogs().size(), 1u);
    EXPECT_EQ(ui().Dialogs()[0].dialog.type, mtError);
}

TEST_F(SearchWindowTest, WithoutItsMessagesTheEventsTellTheUser) {
    // With messages off, no dialog appears and the events record everything. OnInitDialog reports
    // the preselected field and OnSelectField the Down move. BeforeSearch runs before each search,
    // and an Abort there skips AfterSearch. AfterSearch reports the result, which for a blank text
    // is not found.
    search->SetShowMessages(false);
    std::vector<std::string> events;
    search->OnInitDialog = [&events](TObject*, TfrmSearchDlg* window) {
        events.push_back("init " + window->SelectedFieldName());
    };
    search->BeforeSearch = [&events](TObject*, TfrmSearchDlg* window) {
        events.push_back("before " + window->cbbText->Text());
        if (window->cbbText->Text() == "stop") Abort();
    };
    search->AfterSearch = [&events](TObject*, TfrmSearchDlg*, bool& found) {
        events.push_back(found ? "found" : "not found");
    };
    search->OnSelectField = [&events](TObject*, TfrmSearchDlg*, const std::string& name,
                                      const std::string& label) {
        events.push_back("field " + name + " " + label);
    };
    Run({[](TfrmSearchDlg& window) {
        window.cbbFields->SetFocus();
        PressKey(VK_DOWN);
        Type(window, "stop");
        EXPECT_THROW(window.btnNext->Click(), EAbort);
        Type(window, "beta");
        window.btnNext->Click();
        Type(window, "");
        window.btnNext->Click();
    }});
    EXPECT_EQ(events, (std::vector<std::string>{"init QTY", "field CODE Code", "before stop", "before beta",
                                                "not found", "before ", "not found"}));
    EXPECT_TRUE(ui().Dialogs().empty());
}

// After Execute only the text and the smart choice are copied back to the component, and the case
// and direction changes are dropped. The next Execute shows the kept values.
TEST_F(SearchWindowTest, KeepsTheTextAndTheSmartChoiceOnly) {
    Run({[](TfrmSearchDlg& window) {
        EXPECT_EQ(window.cbbText->Text(), "");
        EXPECT_FALSE(window.chkSmart->Checked());
        Type(window, "zx");
        ClickControl(*window.chkSmart);
        ClickControl(*window.chkCase);
        ClickControl(*window.rbBackward);
    }});
    EXPECT_EQ(search->SearchText(), "zx");
    EXPECT_TRUE(search->SmartMatch());
    EXPECT_FALSE(search->CaseSensitive());
    EXPECT_EQ(search->Direction(), sdForward);
    Run({[](TfrmSearchDlg& window) {
        EXPECT_EQ(window.cbbText->Text(), "zx");
        EXPECT_TRUE(window.chkSmart->Checked());
        EXPECT_FALSE(window.chkCase->Checked());
        EXPECT_TRUE(window.rbForward->Checked());
    }});
}

TEST_F(SearchWindowTest, EscInTheTextCloses) {
    // The window opens with focus on cbbText, and Escape there closes it, so Execute returns false
    // and the one step is used.
    ui().AddModalStep([](TCustomForm& form) {
        auto& window = dynamic_cast<TfrmSearchDlg&>(form);
        EXPECT_EQ(window.ActiveControl(), window.cbbText);
        PressKey(VK_ESCAPE);
    });
    EXPECT_FALSE(search->Execute());
    EXPECT_EQ(ui().PendingSteps(), 0u);
}

TEST_F(SearchWindowTest, TakesFontCaptionsAndMessagesFromUserIntl) {
    // intl is owned by form and gives the window its font, captions and messages. Captions left
    // unset keep their defaults, as lblText shows.
    auto* intl = new TQvUserIntl(&form);
    intl->DialogFont()->SetName("SimSun");
    intl->UserDialogInfo()->BtnNext = "Go";
    intl->UserDialogInfo()->ChkSmartMatch = "Smart";
    // %s receives the search text in the not-found message, so searching for x shows "no x here".
    intl->UserMessages()->SearchedTextNotFound = "no %s here";
    search->SetUserIntl(intl);
    search->SetCaption("Find it");
    Run({[](TfrmSearchDlg& window) {
        EXPECT_EQ(window.Caption(), "Find it");
        EXPECT_EQ(window.Font()->Name(), "SimSun");
        EXPECT_EQ(window.btnNext->Caption(), "Go");
        EXPECT_EQ(window.chkSmart->Caption(), "Smart");
        EXPECT_EQ(window.lblText->Caption(), "&Text to find");
        // Field combo items are as tall as the window font's text height plus 2.
        EXPECT_EQ(window.cbbFields->ItemHeight(), window.Canvas()->TextHeight("A") + 2);
        Type(window, "x");
        ClickControl(*window.btnNext);
    }});
    EXPECT_EQ(DialogTexts(), std::vector<std::string>{"no x here"});

    // Assign copies the font, the captions and the messages into a TQvUserIntl without an owner.
    TQvUserIntl copy(nullptr);
    copy.Assign(*intl);
    EXPECT_EQ(copy.DialogFont()->Name(), "SimSun");
    EXPECT_EQ(copy.UserDialogInfo()->BtnNext, "Go");
    EXPECT_EQ(copy.UserMessages()->SearchedTextNotFound, "no %s here");
    // Freeing intl clears the component's UserIntl reference.
    Free(intl);
    EXPECT_EQ(search->UserIntl(), nullptr);
}

}  // namespace
}  // namespace framework::testing
