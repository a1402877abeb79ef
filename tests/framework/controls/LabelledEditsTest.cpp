/*
 * Tests edits that carry their own label and lookup button, and the free-standing data label that
 * attaches to a control. A label is placed from its edit's bounds plus a spacing, and each side
 * drops its link when the other is freed. The button edit passes its glyph, hint and enabled state
 * to its button, and a click asks the form, or OnDialog, for a lookup. TDBLabel takes its caption
 * from the data field of the control it is attached to, and only one label may attach to a
 * control.
 */
#include "framework/controls/AttachedControls.h"
#include "framework/controls/DBLabel.h"
#include "framework/controls/GSpeedButton.h"
#include "framework/controls/QvrEdit.h"

#include "platform/core/DesignText.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/vcl/Edit.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/Properties.h"
#include "tests/framework/controls/LookupForm.h"
#include "tests/platform/vcl/Headless.h"

#include <gtest/gtest.h>

#include <vector>

using namespace platform;
using namespace framework;

namespace {

using framework::testing::TLookupForm;

class LabelledEditsTest : public HeadlessTest {
  protected:
    LabelledEditsTest() { form.Show(); }
    /// An edit at (100, 40), 120 by 21, whose label is 48 by 13.
    TQvDBEdit* PlacedEdit() {
        // AutoSize is turned off so the label stays 48 by 13 and the expected positions are exact.
        auto* edit = new TQvDBEdit(&form);
        edit->SetParent(&form);
        edit->EditLabel()->SetAutoSize(false);
        edit->EditLabel()->SetBounds(0, 0, 48, 13);
        edit->SetBounds(100, 40, 120, 21);
        return edit;
    }
    TLookupForm form{nullptr};
};

struct PlaceCase {
    TLabelPosition position;
    TPoint place;
};

class LabelPlaceTest : public LabelledEditsTest, public ::testing::WithParamInterface<PlaceCase> {};

}  // namespace

// With the spacing of 4: left gives x 100 - 48 - 4 = 48 and y 40 + (21 - 13) / 2 = 44. Above gives
// y 40 - 13 - 4 = 23, below gives 40 + 21 + 4 = 65, and right gives x 100 + 120 + 4 = 224.
TEST_P(LabelPlaceTest, TheLabelStandsOnItsSide) {
    TQvDBEdit* edit = PlacedEdit();
    edit->SetLabelPosition(GetParam().position);
    const TLabel& label = *edit->EditLabel();
    EXPECT_EQ((TPoint{label.Left(), label.Top()}), GetParam().place);
}

INSTANTIATE_TEST_SUITE_P(Sides, LabelPlaceTest,
                         ::testing::Values(PlaceCase{lpLeft, {48, 44}}, PlaceCase{lpAbove, {100, 23}},
                                           PlaceCase{lpBelow, {100, 65}}, PlaceCase{lpRight, {224, 44}}));

// Moving the edit to 150 puts the label at 150 - 48 - 4 = 98. A spacing of -1 is refused and 4
// stays. Visibility and enabled state pass to the label, and Caption and LabelPosition are
// published properties that reach it.
TEST_F(LabelledEditsTest, TheLabelFollowsTheEdit) {
    TQvDBEdit* edit = PlacedEdit();
    EXPECT_EQ(edit->EditLabel()->Name(), "EditLabel");
    EXPECT_EQ(edit->EditLabel()->FocusControl(), edit);
    EXPECT_EQ(edit->EditLabel()->Parent(), &form);
    edit->SetLeft(150);
    EXPECT_EQ(edit->EditLabel()->Left(), 98);
    edit->SetLabelSpacing(-1);
    EXPECT_EQ(edit->LabelSpacing(), 4);
    edit->SetVisible(false);
    EXPECT_FALSE(edit->EditLabel()->Visible());
    edit->SetEnabled(false);
    EXPECT_FALSE(edit->EditLabel()->Enabled());
    EXPECT_TRUE(SetPropValue(edit, "Caption", "Code"));
    EXPECT_EQ(edit->EditLabel()->Caption(), "Code");
    EXPECT_TRUE(SetPropValue(edit, "LabelPosition", "lpAbove"));
    EXPECT_EQ(edit->LabelPosition(), lpAbove);
}

// Without its label the edit reports an empty caption and stores no position, and SetBounds must
// still run. The combo's label is a control on the form but not one of the form's components:
// freeing the combo removes one component and leaves only the edit as a control.
TEST_F(LabelledEditsTest, EditAndLabelForgetEachOther) {
    TQvDBEdit* edit = PlacedEdit();
    Free(edit->EditLabel());
    EXPECT_EQ(edit->EditLabel(), nullptr);
    EXPECT_EQ(edit->Caption(), "");
    edit->SetLabelPosition(lpAbove);
    EXPECT_EQ(edit->LabelPosition(), lpLeft) << "nothing is stored without a label";
    edit->SetBounds(1, 2, 3, 4);

    // The other way round: the label goes with its combo box, which it still points to.
    auto* combo = new TQvComboBox(&form);
    combo->SetParent(&form);
    const int before = form.ComponentCount();
    Free(combo);
    EXPECT_EQ(form.ComponentCount(), before - 1);
    EXPECT_EQ(form.ControlCount(), 1) << "only the edit is left; its label was freed above";
}

// The button is found under the name F2Button and sits at 72 + 100 + 2 = 174, 21 square. Glyph
// index and hint pass through to it, and disabling the edit disables it. Once OnDialog is set, a
// click calls it with the edit as sender and posts no lookup.
TEST_F(LabelledEditsTest, TheLookupButtonSitsRightOfTheEditAndAsksTheForm) {
    auto* edit = new TQvBtnDBEdit(&form);
    edit->SetParent(&form);
    edit->SetBounds(72, 0, 100, 21);
    TGSpeedButton* button = edit->Button();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(edit->FindComponent("F2Button"), button);
    EXPECT_EQ(button->BoundsRect(), Bounds(174, 0, 21, 21));
    EXPECT_EQ(button->GlyphIndex(), 8);
    edit->SetGlyphIndex(11);
    EXPECT_EQ(button->GlyphIndex(), 11);
    edit->SetButtonHint("phrases");
    EXPECT_EQ(button->Hint(), "phrases");

    button->Click();
    EXPECT_EQ(form.lookups, std::vector<TWinControl*>{edit});

    edit->SetEnabled(false);
    EXPECT_FALSE(button->Enabled());
    button->Click();
    EXPECT_EQ(form.lookups.size(), 1u) << "a disabled edit cannot take the focus";

    edit->SetEnabled(true);
    int dialogs = 0;
    edit->OnDialog = [&](TObject* sender) { dialogs += sender == edit; };
    button->Click();
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(form.lookups.size(), 1u) << "OnDialog replaces the lookup";
}

// Without the button, GlyphIndex stays at 8 and the hint reads empty. Setters, resizing and hiding
// must still run.
TEST_F(LabelledEditsTest, AnEditForgetsItsFreedButton) {
    auto* edit = new TQvBtnDBEdit(&form);
    edit->SetParent(&form);
    Free(edit->Button());
    EXPECT_EQ(edit->Button(), nullptr);
    edit->SetGlyphIndex(3);
    EXPECT_EQ(edit->GlyphIndex(), 8);
    EXPECT_EQ(edit->ButtonHint(), "");
    edit->SetBounds(0, 0, 50, 21);
    edit->SetVisible(false);
}

// A grid of a data field "MR003" labelled "简称".
class DBLabelTest : public LabelledEditsTest {
  protected:
    // The display label is set on the field before the edit is linked to it.
    DBLabelTest() {
        cds = new TClientDataSet(&form);
        cds->FieldDefs()->Add("MR003", ftString, 10);
        cds->CreateDataSet();
        cds->FieldByName("MR003")->SetDisplayLabel(DesignText("简称"));
        ds = new TDataSource(&form);
        ds->SetDataSet(cds);
        edit = new TQvDBEdit(&form);
        edit->SetParent(&form);
        edit->SetBounds(100, 40, 120, 21);
        edit->SetDataSource(ds);
        edit->SetDataField("MR003");
    }
    TClientDataSet* cds;
    TDataSource* ds;
    TQvDBEdit* edit;
};

// An unattached label shows the default caption. Once attached it shows the field's display label,
// placed 4 to the left of the edit and centred with integer halves: 40 + 10 - Height / 2. psBottom
// puts it at the edit's left, 40 + 21 + 4 = 65.
TEST_F(DBLabelTest, TakesTheFieldsLabelAndStandsBesideTheControl) {
    auto* label = new TDBLabel(&form);
    label->SetParent(&form);
    EXPECT_EQ(label->Caption(), DesignText("挂靠标签"));
    label->SetFocusControl(edit);
    EXPECT_EQ(label->Caption(), DesignText("简称"));
    EXPECT_EQ(label->Left(), 100 - label->Width() - 4);
    EXPECT_EQ(label->Top(), 40 + 21 / 2 - label->Height() / 2);
    label->SetPos(psBottom);
    EXPECT_EQ((TPoint{label->Left(), label->Top()}), (TPoint{100, 65}));
}

// psTop would place the label above the parent's top with the edit at 0, so its top is held at 0.
TEST_F(DBLabelTest, NeverAboveTheParentsTop) {
    edit->SetTop(0);
    auto* label = new TDBLabel(&form);
    label->SetParent(&form);
    label->SetPos(psTop);
    label->SetFocusControl(edit);
    EXPECT_EQ(label->Top(), 0);
}

// A plain TEdit has no data source: the attach still succeeds, but the caption stays the default.
TEST_F(DBLabelTest, AControlWithoutDataSourceKeepsTheCaption) {
    auto* plain = new TEdit(&form);
    plain->SetParent(&form);
    auto* label = new TDBLabel(&form);
    label->SetParent(&form);
    label->SetFocusControl(plain);
    EXPECT_EQ(label->Caption(), DesignText("挂靠标签"));
    EXPECT_EQ(label->FocusControl(), plain);
}

// The second attach is refused, its link stays null, and exactly one error dialog is shown.
TEST_F(DBLabelTest, OneLabelPerControl) {
    auto* first = new TDBLabel(&form);
    first->SetParent(&form);
    first->SetFocusControl(edit);
    auto* second = new TDBLabel(&form);
    second->SetParent(&form);
    second->SetFocusControl(edit);
    EXPECT_EQ(second->FocusControl(), nullptr);
    ASSERT_EQ(ui().Dialogs().size(), 1u);
    EXPECT_EQ(ui().Dialogs()[0].dialog.type, mtError);
}

// Freeing the edit clears the label's link, and SetPos must still run afterwards.
TEST_F(DBLabelTest, ALabelForgetsItsFreedControl) {
    auto* label = new TDBLabel(&form);
    label->SetParent(&form);
    label->SetFocusControl(edit);
    Free(edit);
    EXPECT_EQ(label->FocusControl(), nullptr);
    label->SetPos(psTop);
}
