// Quick locate on the maintenance window: Ctrl+F on the grid, the window in the form's texts, coded
// messages instead of the window's own, and the user's smart-matching choice kept on the server.
#include "framework/controls/QvrEdit.h"
#include "framework/data/BaseCD.h"
#include "framework/query/QvSearch.h"
#include "framework/query/QvSearchDlg.h"
#include "platform/core/DesignText.h"
#include "platform/core/Exceptions.h"
#include "platform/db/Field.h"
#include "platform/db/wwClientDataSet.h"
#include "platform/vcl/Button.h"
#include "platform/vcl/CheckBox.h"
#include "platform/vcl/ComboBox.h"
#include "platform/vcl/Font.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/ToolBar.h"
#include "platform/vcl/UserInput.h"
#include "platform/vcl/wwDBGrid.h"
#include "tests/framework/forms/FormFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace framework::testing {
namespace {

using platform::DesignText;

// Fixture for the locate window opened with Ctrl+F on the form's grid.
class BaseFormLocateTest : public FormTest {
  protected:
    using Step = std::function<void(TfrmSearchDlg&)>;

    // Adds three rows coded A1, B2 and A3 and starts the form. The search for "name b" below
    // relies on B2 being the only row that matches it.
    TfrmTestClasses& StartWithRows() {
        for (const char* code : {"A1", "B2", "A3"}) AddRow("1", code, "QV", "ADMIN");
        return Start();
    }

    /// Ctrl+F on the grid; `steps` run in turn inside the locate window, which closes after them.
    void Locate(std::vector<Step> steps) {
        // The window is modal, so every step must be queued before the key press opens it. The
        // press returns only after the last queued step clicks btnClose. The PendingSteps check
        // after it fails if the window never opened or closed before all steps ran.
        for (Step& step : steps)
            ui().AddModalStep(
                [step](platform::TCustomForm& form) { step(dynamic_cast<TfrmSearchDlg&>(form)); });
        ui().AddModalStep([](platform::TCustomForm& form) {
            platform::ClickControl(*dynamic_cast<TfrmSearchDlg&>(form).btnClose);
        });
        form().gdHead->SetFocus();
        platform::PressKey('F', {platform::ssCtrl});
        EXPECT_EQ(ui().PendingSteps(), 0u) << "the window did not run its steps";
    }

    // Fills the combo's text and clicks Next, as a user would, instead of calling the search
    // directly.
    static void Search(TfrmSearchDlg& window, const std::string& text) {
        window.cbbText->SetComboText(text);
        platform::ClickControl(*window.btnNext);
    }

    // Code of the current row, showing where a search left the cursor.
    std::string Code() { return form().dm()->cdsMain->FieldByName("MR002")->AsString(); }
};

// Locate is offered only from the grid: with focus on an edit, the menu click is refused. The
// grid's selected field becomes the window's field. BeforeScroll is cleared while the window runs
// and is set again once it closes.
TEST_F(BaseFormLocateTest, RunsOnTheGridInTheFormsTexts) {
    StartWithRows();
    form().edMR002->SetFocus();
    EXPECT_FALSE(platform::ClickMenuItem(*form().mnSearch)) << "only on a grid";
    form().gdHead->SetSelectedField(form().dm()->cdsMain->FieldByName("MR003"));
    Locate({[this](TfrmSearchDlg& window) {
        EXPECT_EQ(window.Caption(), DesignText("快速定位"));
        EXPECT_EQ(window.btnNext->Caption(), DesignText("下一个(&N)"));
        EXPECT_EQ(window.chkSmart->Caption(), DesignText("智能匹配"));
        EXPECT_EQ(window.Font()->Name(), form().ToolBar1->Font()->Name());
        EXPECT_EQ(window.SelectedFieldName(), "MR003");
        EXPECT_FALSE(form().dm()->cdsMain->BeforeScroll) << "no packet is fetched while the window runs";
    }});
    EXPECT_TRUE(form().dm()->cdsMain->BeforeScroll);
}

// Picking MR003 in the window's field list also moves the grid's selected field. An empty value
// shows a coded message and then raises EAbort. A miss leaves the cursor on B2. Both messages are
// checked afterwards, in the order they were shown.
TEST_F(BaseFormLocateTest, FindsAndTellsThroughCodedMessages) {
    StartWithRows();
    Locate({[this](TfrmSearchDlg& window) {
        window.cbbFields->SetFocus();
        window.cbbFields->PickItem(window.FieldNames()->IndexOf("MR003"));
        EXPECT_EQ(form().gdHead->SelectedField()->FieldName(), "MR003");
        Search(window, "name b");
        EXPECT_EQ(Code(), "B2");
        EXPECT_THROW(Search(window, ""), platform::EAbort) << "the silent abort ends the search";
        Search(window, "zzz");
        EXPECT_EQ(Code(), "B2");
    }});
    const std::vector<std::string> texts = DialogTexts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_NE(texts[0].find(DesignText("查找的值不可为空。")), std::string::npos) << texts[0];
    EXPECT_NE(texts[1].find(DesignText("\"zzz\"没有找到")), std::string::npos) << texts[1];
}

// Ticking chkSmart stores the choice under kQuickLocateSettings/kSmartMatchItem. Freeing the form
// and starting a new one reads it back into SmartLocate, and the box opens checked. form_ is reset
// after Free so Start builds a fresh form and the fixture holds no freed pointer.
TEST_F(BaseFormLocateTest, SmartMatchingIsRememberedForTheUser) {
    StartWithRows();
    EXPECT_FALSE(form().SmartLocate);
    Locate({[](TfrmSearchDlg& window) {
        EXPECT_FALSE(window.chkSmart->Checked());
        platform::ClickControl(*window.chkSmart);
    }});
    EXPECT_TRUE(form().GetInputSetting(kQuickLocateSettings, kSmartMatchItem, false));

    platform::Free(form_);
    form_ = nullptr;
    Start();
    EXPECT_TRUE(form().SmartLocate);
    Locate({[](TfrmSearchDlg& window) { EXPECT_TRUE(window.chkSmart->Checked()); }});
}

}  // namespace
}  // namespace framework::testing
