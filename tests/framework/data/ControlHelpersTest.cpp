/*
 * Tests helpers that work on the controls of a headless form. They colour or enable data-aware
 * controls named by a field list, copy a list box's selected items without duplicates, and find
 * each tab page's first control in tab order. They also stretch grid columns to fill the grid or
 * widen the parent form.
 */
#include "framework/data/ControlHelpers.h"

#include "platform/db/ClientDataSet.h"
#include "platform/db/DataSource.h"
#include "platform/vcl/DBCheckBox.h"
#include "platform/vcl/DBEdit.h"
#include "platform/vcl/DBGrid.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/ListBox.h"
#include "platform/vcl/PageControl.h"
#include "platform/vcl/StringList.h"
#include "platform/vcl/wwDBComboBox.h"
#include "tests/platform/vcl/Headless.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace framework;

namespace {

class ControlHelpersTest : public HeadlessTest {
  protected:
    // The new control is owned by and parented to the form and bound to `field`, so the helpers
    // find it among the form's controls.
    template <class T>
    T* Bound(const std::string& name, const std::string& field) {
        auto* control = new T(&form);
        control->SetName(name);
        control->SetParent(&form);
        control->SetDataField(field);
        return control;
    }
    TForm form{nullptr};
};

}  // namespace

TEST_F(ControlHelpersTest, ColoursControlsOfTheListedFields) {
    auto* code = Bound<TDBEdit>("edCode", "MR002");
    auto* name = Bound<TDBEdit>("edName", "MR003");
    auto* kind = Bound<TwwDBComboBox>("cboKind", "mr001");
    auto* active = Bound<TDBCheckBox>("chkActive", "MR004");
    // Field names in the list are trimmed and compared without regard to case, so mr001 matches
    // MR001. The combo box and check box get kChoiceControlColour, not the given colour.
    ColourControlsByField(form, " MR002 ,MR001,MR004", ",", clYellow);
    EXPECT_EQ(code->Color(), clYellow);
    EXPECT_NE(name->Color(), clYellow);
    EXPECT_EQ(kind->Color(), kChoiceControlColour);
    EXPECT_EQ(active->Color(), kChoiceControlColour);
}

TEST_F(ControlHelpersTest, EnablesByTheFirstWordOfEachEntry) {
    auto* code = Bound<TDBEdit>("edCode", "MR002");
    auto* name = Bound<TDBEdit>("edName", "MR003");
    // Only the first word of each entry counts, so "MR002 code" matches MR002. MR009 matches no
    // control.
    EnableControlsByField(form, "MR002 code;MR009", ";", false);
    EXPECT_FALSE(code->Enabled());
    EXPECT_TRUE(name->Enabled());
}

TEST_F(ControlHelpersTest, CopiesSelectedItemsOnce) {
    auto* a = new TListBox(&form);
    auto* b = new TListBox(&form);
    a->SetParent(&form);
    b->SetParent(&form);
    a->SetMultiSelect(true);
    a->Items()->SetText("x\r\ny\r\nz");
    b->Items()->SetText("y");
    a->SetSelected(1, true);
    a->SetSelected(2, true);
    // Item y is already in b, so only z is appended. Text ends each line with CRLF.
    CopySelectedItems(*a, *b);
    EXPECT_EQ(b->Items()->Text(), "y\r\nz\r\n");
}

TEST_F(ControlHelpersTest, FirstControlsSkipTheBrowseAndUdfPages) {
    auto* pages = new TPageControl(&form);
    pages->SetParent(&form);
    const auto page = [&](const std::string& name) {
        auto* sheet = new TTabSheet(&form);
        sheet->SetName(name);
        sheet->SetPageControl(pages);
        return sheet;
    };
    TTabSheet* head = page("tbsHead1");
    TTabSheet* udf = page("TbsUDF");
    page("TbsBrowse");
    const auto edit = [&](const std::string& name, TTabSheet* on) {
        auto* control = new TDBEdit(&form);
        control->SetName(name);
        control->SetParent(on);
        return control;
    };
    edit("edB", head);
    TDBEdit* a = edit("edA", head);
    a->SetTabOrder(0);
    TDBEdit* hidden = edit("edHidden", head);
    hidden->SetTabOrder(0);
    hidden->SetVisible(false);
    edit("edUdf", udf);
    TStringList names;
    TWinControl* last = nullptr;
    // Only tbsHead1 contributes. edHidden holds tab order 0 but is invisible, so edA is taken. The
    // UDF and Browse pages are skipped, and `last` is the last control found.
    FirstControlsOfPages(*pages, names, last);
    EXPECT_EQ(names.Text(), "edA\r\n");
    EXPECT_EQ(last, a);
}

TEST_F(ControlHelpersTest, StretchesColumnsOrWidensTheParent) {
    auto* cds = new TClientDataSet(&form);
    cds->FieldDefs()->Add("A", ftString, 2);
    cds->FieldDefs()->Add("B", ftString, 2);
    auto* ds = new TDataSource(&form);
    ds->SetDataSet(cds);
    auto* grid = new TDBGrid(&form);
    grid->SetParent(&form);
    grid->SetDataSource(ds);
    grid->SetBounds(0, 0, 400, 100);
    StretchGridColumns(*grid);
    EXPECT_TRUE(grid->Enabled()) << "a closed dataset leaves the grid alone";

    cds->CreateDataSet();
    grid->Columns()->Items(0)->SetWidth(50);
    grid->Columns()->Items(1)->SetWidth(50);
    // The fixed column width plus both data columns plus the 3, 17 and 2 the helper adds give the
    // width in use. The rest of ClientWidth is split evenly, and each column gains half.
    const int32_t used = grid->ColWidths(0) + 50 + 50 + 3 + 17 + 2;
    StretchGridColumns(*grid);
    EXPECT_EQ(grid->Columns()->Items(0)->Width(), 50 + (grid->ClientWidth() - used) / 2);
    EXPECT_TRUE(grid->Enabled());

    // Columns now wider than the grid make the helper widen the form to fit them instead of
    // shrinking them.
    grid->Columns()->Items(0)->SetWidth(600);
    StretchGridColumns(*grid);
    EXPECT_EQ(form.ClientWidth(), grid->ColWidths(0) + 600 + grid->Columns()->Items(1)->Width() + 3 + 17 + 2);
}
