/*
 * Shortcut text conversion, hotkey stripping, menu item trees and radio groups are tested without
 * any form. Then, on the headless fixture, menu clicks are tested through TTestForm, along with
 * popups and a modal dialog that puts its owner's menu out of reach. ClickMenuItem reports whether
 * the item's click went through, and an item's parents are clicked before it.
 */
#include <gtest/gtest.h>

#include "platform/core/DesignText.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/UserInput.h"
#include "tests/platform/vcl/Headless.h"
#include "tests/platform/vcl/TestForm.h"

using namespace platform;
using namespace platform::literals;
using namespace testforms;

namespace {

using Log = std::vector<std::string>;

class MenusTest : public HeadlessTest {};

// The new item is not placed in any menu, so callers must Add or Insert it themselves.
TMenuItem* NewItem(TComponent* owner, const std::string& caption) {
    auto* item = new TMenuItem(owner);
    item->SetCaption(caption);
    return item;
}

}  // namespace

TEST(ShortCuts, TextAndCodesConvertBothWays) {
    struct Case {
        const char* text;
        TShortCut code;
        const char* normalised;
    };
    // Parsing ignores case and the order of modifiers, and output is normalised to Shift before
    // Ctrl. Empty text, a bare modifier and an unknown modifier all give scNone, which prints as
    // empty text.
    const Case cases[] = {
        {"F5", VK_F5, "F5"},
        {"Ctrl+H", scCtrl | 'H', "Ctrl+H"},
        {"ctrl+shift+f12", scCtrl | scShift | VK_F12, "Shift+Ctrl+F12"},
        {"Alt+Del", scAlt | VK_DELETE, "Alt+Del"},
        {"Enter", VK_RETURN, "Enter"},
        {"Ctrl+PgDn", scCtrl | VK_NEXT, "Ctrl+PgDn"},
        {"", scNone, ""},
        {"Ctrl+", scNone, ""},
        {"Hyper+X", scNone, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TextToShortCut(c.text), c.code) << c.text;
        EXPECT_EQ(ShortCutToText(c.code), c.normalised) << c.text;
    }
    uint16_t key = 0;
    TShiftState shift;
    // Only the modifiers a shortcut code can hold come back, so ssLeft is dropped.
    ShortCutToKey(ShortCut('N', {ssCtrl, ssLeft}), key, shift);
    EXPECT_EQ(key, 'N');
    EXPECT_EQ(shift, TShiftState{ssCtrl});
}

TEST(Menus, StripHotkeyKeepsDoubleByteCharacters) {
    EXPECT_EQ(StripHotkey("新增(&A)"_gb), "新增(A)"_gb);
    // A single & marks the hotkey and is removed, while && stands for a literal &.
    EXPECT_EQ(StripHotkey("&&Save &As"), "&Save As");
    // A trail byte that equals '&' belongs to its character.
    const std::string tricky = std::string("\x81\x26", 2) + "&x";
    EXPECT_EQ(StripHotkey(tricky), std::string("\x81\x26", 2) + "x");
}

TEST(Menus, ItemsHoldItems) {
    TMainMenu menu(nullptr);
    TMenuItem* data = NewItem(&menu, "资料(&D)"_gb);
    menu.Items()->Add(data);
    TMenuItem* add = NewItem(&menu, "新增(&A)"_gb);
    TMenuItem* edit = NewItem(&menu, "更改(&E)"_gb);
    data->Add(edit);
    data->Insert(0, add);
    EXPECT_EQ(data->Count(), 2);
    EXPECT_EQ(add->MenuIndex(), 0);
    EXPECT_EQ(edit->Parent(), data);
    EXPECT_EQ(edit->GetParentMenu(), &menu);
    // Find compares against the caption with its hotkey marker stripped.
    EXPECT_EQ(data->Find("更改(E)"_gb), edit);
    EXPECT_EQ(data->Find("nothing"), nullptr);
    // The item is already a child of data, so adding it again throws. Index 5 is past the two
    // children, and Items(2) is out of range.
    EXPECT_THROW(data->Add(add), EMenuError);
    EXPECT_THROW(data->Insert(5, NewItem(&menu, "x")), EMenuError);
    EXPECT_THROW(data->Items(2), EListError);

    // Delete detaches the item, which stays usable afterwards with neither parent nor menu.
    data->Delete(0);
    EXPECT_EQ(add->Parent(), nullptr);
    EXPECT_EQ(add->GetParentMenu(), nullptr);
    const auto editAlive = edit->Alive();
    // Clear, unlike Delete, destroys the children, as the Alive flag shows.
    data->Clear();
    EXPECT_FALSE(*editAlive);
    EXPECT_EQ(data->Count(), 0);
}

TEST(Menus, CheckingARadioItemUnchecksItsGroup) {
    TPopupMenu menu(nullptr);
    std::vector<TMenuItem*> items;
    for (int i = 0; i < 4; ++i) {
        TMenuItem* item = NewItem(&menu, "view");
        item->SetRadioItem(i < 3);
        // Items 0 and 1 are radio items in group 1, and item 2 is a radio item alone in group 2.
        // Item 3 is in group 1 but is not a radio item. All four start checked.
        item->SetGroupIndex(i == 2 ? 2 : 1);
        item->SetChecked(true);
        menu.Items()->Add(item);
        items.push_back(item);
    }
    // Checking item 0 again, now that all four are in the menu, unchecks only the other radio item
    // of its group.
    items[0]->SetChecked(true);
    EXPECT_TRUE(items[0]->Checked());
    EXPECT_FALSE(items[1]->Checked());
    EXPECT_TRUE(items[2]->Checked()) << "another group";
    EXPECT_TRUE(items[3]->Checked()) << "no radio item";
}

TEST_F(MenusTest, ClickingAnItemOpensTheItemsAboveItFirst) {
    TTestForm form(nullptr);
    EXPECT_FALSE(ClickMenuItem(*form.miAdd)) << "the form is not shown";
    form.Show();
    EXPECT_TRUE(ClickMenuItem(*form.miAdd));
    EXPECT_EQ(form.log, (Log{"show", "activate", "click MenuItem1", "click miAdd"}));

    form.log.clear();
    // Both items are refused, yet each attempt still clicks their parent MenuItem1 first.
    EXPECT_FALSE(ClickMenuItem(*form.miDelete));
    EXPECT_FALSE(ClickMenuItem(*form.miView));
    EXPECT_EQ(form.log, (Log{"click MenuItem1", "click MenuItem1"}));

    // Opening the submenu may enable an item, as the maintenance forms do.
    form.log.clear();
    // The replacement handler does not log, so only the item's own click shows up.
    form.MenuItem1->OnClick = [&](TObject*) { form.miDelete->SetEnabled(true); };
    EXPECT_TRUE(ClickMenuItem(*form.miDelete));
    EXPECT_EQ(form.log, Log{"click miDelete"});
}

TEST_F(MenusTest, PopupMenusPopUpBeforeTheirItemIsClicked) {
    TTestForm form(nullptr);
    auto* popup = new TPopupMenu(&form);
    popup->SetName("popPrint");
    TMenuItem* item = NewItem(&form, "print");
    popup->Items()->Add(item);
    Log log;
    popup->OnPopup = [&](TObject*) { log.push_back("popup"); };
    item->OnClick = [&](TObject*) { log.push_back("click"); };
    // A popup with no shown form still works: OnPopup runs, then the item's click.
    EXPECT_TRUE(ClickMenuItem(*item));
    EXPECT_EQ(log, (Log{"popup", "click"}));

    form.edCode->SetPopupMenu(popup);
    form.Show();
    log.clear();
    ClickControl(*form.edCode);
    EXPECT_TRUE(log.empty());
    // Only the right button pops the menu up, and the control clicked is recorded as its
    // PopupComponent.
    ClickControlAt(*form.edCode, {3, 3}, mbRight);
    EXPECT_EQ(log, Log{"popup"});
    EXPECT_EQ(popup->PopupComponent(), form.edCode);
}

TEST_F(MenusTest, AMainMenuOfAFormBehindAModalOneIsOutOfReach) {
    TTestForm owner(nullptr);
    owner.Show();
    TForm dialog(nullptr);
    // The step runs while the dialog is modal, and setting the modal result ends ShowModal.
    ui().AddModalStep([&](TCustomForm& modal) {
        EXPECT_FALSE(ClickMenuItem(*owner.miAdd));
        EXPECT_FALSE(ClickControl(*owner.btnOK));
        modal.SetModalResult(mrOk);
    });
    EXPECT_EQ(dialog.ShowModal(), mrOk);
    // The owner logs a deactivate when the dialog takes over and an activate once it closes.
    EXPECT_EQ(owner.log, (Log{"show", "activate", "deactivate", "activate"}));
}
