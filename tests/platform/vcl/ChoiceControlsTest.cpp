/*
 * Tests list-like choice controls (combo box, check box, radio buttons and group, list box, check
 * list box) placed on a shown form. The fixture shows the form so controls can take focus, keys
 * and clicks. Event handlers append to log, so each test can check both which events fire and in
 * what order. The tests separate the program's changes from the user's, which fire events only in
 * the cases the checks show.
 */
#include <gtest/gtest.h>

#include "platform/vcl/CheckBox.h"
#include "platform/vcl/CheckListBox.h"
#include "platform/vcl/ComboBox.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/ListBox.h"
#include "platform/vcl/RadioGroup.h"
#include "platform/vcl/StringList.h"
#include "platform/vcl/UserInput.h"
#include "tests/platform/vcl/Headless.h"

using namespace platform;

namespace {

using Log = std::vector<std::string>;

class ChoiceTest : public HeadlessTest {
  protected:
    // The form is shown up front so SetFocus, PressKey and the click helpers reach the controls.
    ChoiceTest() { form.Show(); }

    template <class T>
    T* Add() {
        auto* control = new T(&form);
        control->SetParent(&form);
        return control;
    }

    TForm form{nullptr};
    Log log;
};

}  // namespace

// A user pick fires OnClick then OnChange. Once OnSelect is assigned, an arrow key fires OnClick
// then OnSelect, and no change is logged.
TEST_F(ChoiceTest, ComboBoxPicksFireClickThenSelectOrChange) {
    auto* combo = Add<TComboBox>();
    combo->SetStyle(csDropDownList);
    combo->Items()->SetCommaText("Red,Green,Blue");
    combo->OnClick = [&](TObject*) { log.push_back("click"); };
    combo->OnChange = [&](TObject*) { log.push_back("change " + combo->Text()); };

    combo->SetItemIndex(1);
    EXPECT_EQ(combo->Text(), "Green");
    EXPECT_TRUE(log.empty()) << "the program's changes fire nothing";

    // PickItem acts as the user choosing Blue, unlike SetItemIndex.
    combo->PickItem(2);
    EXPECT_EQ(log, (Log{"click", "change Blue"}));
    combo->OnSelect = [&](TObject*) { log.push_back("select"); };
    log.clear();
    combo->SetFocus();
    PressKey(VK_UP);
    EXPECT_EQ(combo->ItemIndex(), 1);
    EXPECT_EQ(log, (Log{"click", "select"}));

    log.clear();
    // The search starts after the current item, Green at 1, passes Blue, and wraps around to Red
    // at 0.
    TypeText("r");
    EXPECT_EQ(combo->Text(), "Red") << "a letter finds the next item starting with it";
    // Text is matched to items without regard to case, so "blue" selects Blue at index 2.
    combo->SetComboText("blue");
    EXPECT_EQ(combo->ItemIndex(), 2);
    combo->SetComboText("Purple");
    EXPECT_EQ(combo->ItemIndex(), 2) << "a list style keeps its item for an unknown text";
    // An out-of-range index clears the selection and the text instead of throwing.
    combo->SetItemIndex(7);
    EXPECT_EQ(combo->ItemIndex(), -1);
    EXPECT_EQ(combo->Text(), "");
}

// The default style is editable. Each typed character fires OnChange, and ItemIndex follows only
// when the whole text equals an item: "100" matches nothing, while "1000" matches index 1.
TEST_F(ChoiceTest, EditableComboBoxTakesTypedText) {
    auto* combo = Add<TComboBox>();
    combo->Items()->SetCommaText("500,1000");
    combo->OnChange = [&](TObject*) { log.push_back(combo->Text()); };
    combo->SetFocus();
    TypeText("100");
    EXPECT_EQ(combo->Text(), "100");
    EXPECT_EQ(combo->ItemIndex(), -1);
    TypeText("0");
    EXPECT_EQ(combo->ItemIndex(), 1);
    EXPECT_EQ(log, (Log{"1", "10", "100", "1000"}));
}

// Renaming the selected item keeps its index and refreshes the text. Deleting c and then b removes
// the selected item itself, which clears the selection.
TEST_F(ChoiceTest, ComboBoxKeepsItsItemWhileItemsChange) {
    auto* combo = Add<TComboBox>();
    combo->SetStyle(csDropDownList);
    combo->Items()->SetCommaText("a,b,c");
    combo->SetItemIndex(1);
    combo->Items()->SetStrings(1, "B");
    EXPECT_EQ(combo->ItemIndex(), 1);
    EXPECT_EQ(combo->Text(), "B");
    combo->Items()->Delete(2);
    combo->Items()->Delete(1);
    EXPECT_EQ(combo->ItemIndex(), -1);
}

// Without AllowGrayed, clicks alternate 1 and 0. With it, an unchecked box goes to grayed (2) and
// a grayed one to checked (1). SetChecked also fires OnClick, which logs the final 0. A disabled
// box refuses the click and keeps its state.
TEST_F(ChoiceTest, CheckBoxCyclesItsStatesAndFiresOnClick) {
    auto* check = Add<TCheckBox>();
    check->OnClick = [&](TObject*) { log.push_back(std::to_string(check->State())); };
    ClickControl(*check);
    ClickControl(*check);
    check->SetAllowGrayed(true);
    ClickControl(*check);
    ClickControl(*check);
    check->SetChecked(false);
    EXPECT_EQ(log, (Log{"1", "0", "2", "1", "0"}));
    check->SetEnabled(false);
    EXPECT_FALSE(ClickControl(*check));
    EXPECT_FALSE(check->Checked());
}

// Clicking a radio button unchecks its siblings under the same parent. Only the checked one
// remains a tab stop.
TEST_F(ChoiceTest, RadioButtonsOfAParentExcludeEachOther) {
    auto* first = Add<TRadioButton>();
    auto* second = Add<TRadioButton>();
    first->SetChecked(true);
    ClickControl(*second);
    EXPECT_FALSE(first->Checked());
    EXPECT_TRUE(second->Checked());
    EXPECT_TRUE(second->TabStop());
    EXPECT_FALSE(first->TabStop()) << "only the checked radio button is a tab stop";
}

// One radio button is created per item, parented to the group. SetItemIndex fires OnClick just as
// a click does. An index past the end is clamped, and deleting the selected item removes its
// button and clears ItemIndex.
TEST_F(ChoiceTest, RadioGroupMakesAButtonPerItem) {
    auto* group = Add<TRadioGroup>();
    group->OnClick = [&](TObject*) { log.push_back(std::to_string(group->ItemIndex())); };
    group->Items()->SetCommaText("AND,OR");
    ASSERT_EQ(group->ButtonCount(), 2);
    EXPECT_EQ(group->Buttons(1)->Caption(), "OR");
    EXPECT_EQ(group->Buttons(1)->Parent(), group);

    group->SetItemIndex(0);
    ClickControl(*group->Buttons(1));
    EXPECT_EQ(group->ItemIndex(), 1);
    EXPECT_FALSE(group->Buttons(0)->Checked());
    EXPECT_EQ(log, (Log{"0", "1"})) << "the program's and the user's changes both fire OnClick";

    group->SetItemIndex(5);
    EXPECT_EQ(group->ItemIndex(), 1) << "clamped to the last item";
    group->Items()->Delete(1);
    EXPECT_EQ(group->ButtonCount(), 1);
    EXPECT_EQ(group->ItemIndex(), -1);

    // With two columns, three items put a and b in the first column and c in the second. The
    // column width is half of Width minus 16.
    group->SetColumns(2);
    group->Items()->SetCommaText("a,b,c");
    EXPECT_EQ(group->Buttons(2)->Left(), group->Buttons(0)->Left() + (group->Width() - 16) / 2)
        << "two columns filled top to bottom";
}

// Inserting above the selected item moves its index from 2 to 3, and deleting that item clears the
// selection. In multi-select mode the selection flags at 1 and 3 shift to 0 and 2 after row 0 is
// deleted.
TEST_F(ChoiceTest, ListBoxSelectionFollowsItsItems) {
    auto* list = Add<TListBox>();
    list->Items()->SetCommaText("a,b,c,d");
    list->SetItemIndex(2);
    list->Items()->Insert(0, "first");
    EXPECT_EQ(list->ItemIndex(), 3);
    list->Items()->Delete(3);
    EXPECT_EQ(list->ItemIndex(), -1);
    EXPECT_EQ(list->SelCount(), -1) << "as Windows reports it for single selection";

    list->SetMultiSelect(true);
    list->SetSelected(1, true);
    list->SetSelected(3, true);
    list->Items()->Delete(0);
    EXPECT_TRUE(list->Selected(0));
    EXPECT_TRUE(list->Selected(2));
    EXPECT_EQ(list->SelCount(), 2);
    EXPECT_THROW(list->Selected(9), EListError);
}

TEST_F(ChoiceTest, ListBoxClicksAndArrowsSelect) {
    auto* list = Add<TListBox>();
    list->Items()->SetCommaText("a,b,c");
    list->OnClick = [&](TObject*) { log.push_back(std::to_string(list->ItemIndex())); };
    // The points assume rows 13 pixels high: y 15 hits row 1, y 28 row 2 and y 2 row 0. The second
    // down arrow, at the last row, logs nothing.
    ClickControlAt(*list, {5, 13 + 2});
    PressKey(VK_DOWN);
    PressKey(VK_DOWN);
    ClickControlAt(*list, {5, 90});  // below the items: nothing
    EXPECT_EQ(log, (Log{"1", "2"}));

    list->SetMultiSelect(true);
    list->ClearSelection();
    ClickControlAt(*list, {5, 2});
    // A click without Shift or Ctrl deselects the row clicked before it.
    ClickControlAt(*list, {5, 28}, mbLeft);
    EXPECT_FALSE(list->Selected(0)) << "a plain click selects only the clicked item";
    EXPECT_TRUE(list->Selected(2));
}

// Sorting ignores case, so b,C,a becomes a,b,C, and the selected b moves from 0 to 1. Add then
// inserts B2 in its sorted place.
TEST_F(ChoiceTest, SortedListBoxKeepsItsOrder) {
    auto* list = Add<TListBox>();
    list->Items()->SetCommaText("b,C,a");
    list->SetItemIndex(0);
    list->SetSorted(true);
    EXPECT_EQ(list->Items()->CommaText(), "a,b,C");
    EXPECT_EQ(list->ItemIndex(), 1) << "the current item moved with the sort";
    list->Items()->Add("B2");
    EXPECT_EQ(list->Items()->CommaText(), "a,b,B2,C");
}

// Only a click inside the box near the left edge, such as x 3, toggles a check, while x 30 only
// selects. Space toggles the current item except when that item is disabled, so two checks are
// logged.
TEST_F(ChoiceTest, CheckListBoxTogglesByClickOnTheBoxAndSpace) {
    auto* list = Add<TCheckListBox>();
    list->Items()->SetCommaText("MR001,MR002");
    list->OnClickCheck = [&](TObject*) { log.push_back("check"); };
    ClickControlAt(*list, {30, 2});
    EXPECT_FALSE(list->Checked(0)) << "a click on the text only selects";
    ClickControlAt(*list, {3, 2});
    EXPECT_TRUE(list->Checked(0));
    PressKey(VK_DOWN);
    PressKey(VK_SPACE);
    EXPECT_TRUE(list->Checked(1));
    list->SetItemEnabled(1, false);
    PressKey(VK_SPACE);
    EXPECT_TRUE(list->Checked(1));
    EXPECT_EQ(log, (Log{"check", "check"}));
    list->Items()->Insert(0, "new");
    EXPECT_TRUE(list->Checked(1)) << "check marks move with their items";
}
