/*
 * Keyboard behaviour of a shown TTestForm is driven through PressKey and TypeText on the headless
 * backend. Each test starts with the form already shown and its log cleared. Focus() reads the
 * name of the screen's active control. The tests cover tab order, enter and exit events across
 * containers, the order in which form and control see keys under KeyPreview, menu shortcuts, the
 * default and cancel buttons, arrow keys, WM_NEXTDLGCTL, and a control freed from its own handler.
 */
#include <gtest/gtest.h>

#include "platform/core/Exceptions.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Screen.h"
#include "platform/vcl/UserInput.h"
#include "tests/platform/vcl/Headless.h"
#include "tests/platform/vcl/TestForm.h"

using namespace platform;
using namespace testforms;

namespace {

using Log = std::vector<std::string>;

class KeysTest : public HeadlessTest {
  protected:
    // Show runs before the clear, so the "show" and "activate" entries it logs are dropped and
    // each test's log holds only what the test itself caused.
    KeysTest() {
        form.Show();
        form.log.clear();
    }

    // Returns an empty name when nothing has focus, so expectations can compare names directly
    // without a null check.
    std::string Focus() const {
        TWinControl* control = Screen().ActiveControl();
        return control ? control->Name() : "";
    }

    // A member is destroyed before the HeadlessTest destructor runs, so this ownerless form is
    // already gone when that destructor requires every form to be gone.
    TTestForm form{nullptr};
};

}  // namespace

TEST_F(KeysTest, TabWalksTheTabOrderOfVisibleEnabledTabStops) {
    // Once the form is shown, edCode is the first control in the tab order and already holds the
    // focus.
    EXPECT_EQ(Focus(), "edCode");
    // Each step presses Tab with the given shift and names the control expected to have focus
    // afterwards. Shift+Tab from edCode wraps backwards to btnOK.
    const std::vector<std::pair<TShiftState, std::string>> steps = {
        {{}, "edName"},       {{}, "cboKind"},          {{}, "chkActive"},
        {{}, "btnOK"},        {{}, "edCode"},  // wraps around; the memo sits on the hidden page
        {{ssShift}, "btnOK"}, {{ssShift}, "chkActive"},
    };
    for (const auto& [shift, expected] : steps) {
        PressKey(VK_TAB, shift);
        EXPECT_EQ(Focus(), expected);
    }

    // This gives three different reasons for a control to be skipped: disabled, not a tab stop,
    // and invisible. From edCode, the next control that can be reached is btnOK.
    form.edName->SetEnabled(false);
    form.cboKind->SetTabStop(false);
    form.chkActive->SetVisible(false);
    form.edCode->SetFocus();
    PressKey(VK_TAB);
    EXPECT_EQ(Focus(), "btnOK");

    form.pgHead->SetActivePage(form.tbsBrowse);
    form.edCode->SetEnabled(true);
    // Focus is on btnOK here, and Tab now lands on moNote instead of wrapping, so the newly shown
    // page's memo comes after btnOK in the walk.
    PressKey(VK_TAB);
    EXPECT_EQ(Focus(), "moNote") << "controls of the active page take part";
}

// Trace: moving chkActive to 0 gives chkActive, edCode, edName, cboKind. Asking 99 for edCode
// clamps it to 3, the last of four places, giving chkActive, edName, cboKind, edCode. Tab then
// visits them in that order.
TEST_F(KeysTest, TabOrderFollowsTabOrderProperty) {
    form.chkActive->SetTabOrder(0);
    form.edCode->SetTabOrder(99);  // clamped to the last place
    EXPECT_EQ(form.edCode->TabOrder(), 3);
    form.chkActive->SetFocus();
    PressKey(VK_TAB);
    EXPECT_EQ(Focus(), "edName");
    PressKey(VK_TAB);
    PressKey(VK_TAB);
    EXPECT_EQ(Focus(), "edCode");
}

TEST_F(KeysTest, FocusMovesFireExitThenEnterThroughContainers) {
    // LogFocus makes these controls and containers log their enter and exit events. Focus starts
    // on edCode, so its exit is the first entry.
    form.LogFocus({form.edCode, form.edName, form.btnOK, form.tbsHead1, form.pgHead});
    form.edName->SetFocus();
    form.btnOK->SetFocus();
    // edName shares edCode's container, so only the two edits log. Going on to btnOK leaves
    // tbsHead1 and then pgHead, innermost first, before btnOK is entered.
    EXPECT_EQ(form.log, (Log{"exit edCode", "enter edName", "exit edName", "exit tbsHead1", "exit pgHead",
                             "enter btnOK"}));
}

TEST_F(KeysTest, AnExitHandlerThatMovesTheFocusWins) {
    // The handler runs while Tab is taking focus away and puts it back on edCode. The expectation
    // is that this overrides the tab destination.
    form.edCode->OnExit = [&](TObject*) { form.edCode->SetFocus(); };
    form.edCode->SetText("bad");
    PressKey(VK_TAB);
    EXPECT_EQ(Focus(), "edCode");
}

// The three refused cases are a hidden control, a control on an inactive page, and a control with
// no parent. Each throws, and the focus stays where it was.
TEST_F(KeysTest, SetFocusRefusesControlsThatCannotTakeIt) {
    form.edName->SetVisible(false);
    EXPECT_FALSE(form.edName->CanFocus());
    EXPECT_THROW(form.edName->SetFocus(), EInvalidOperation);
    EXPECT_THROW(form.moNote->SetFocus(), EInvalidOperation) << "on the hidden page";
    TEdit orphan(nullptr);
    EXPECT_THROW(orphan.SetFocus(), EInvalidOperation);
    EXPECT_EQ(Focus(), "edCode");
}

// 113 and 65 are the values of VK_F2 and 'A'. Setting a key to 0 in a form handler swallows it.
TEST_F(KeysTest, KeyPreviewLetsTheFormSeeKeysFirst) {
    Log seen;
    form.OnKeyDown = [&](TObject*, uint16_t& key, TShiftState) {
        seen.push_back("form down " + std::to_string(key));
        if (key == VK_F2) key = 0;
    };
    form.OnKeyPress = [&](TObject*, char& key) {
        seen.push_back(std::string("form press ") + key);
        if (key == 'x') key = 0;
    };
    form.OnKeyUp = [&](TObject*, uint16_t& key, TShiftState) {
        seen.push_back("form up " + std::to_string(key));
    };
    form.edCode->OnKeyDown = [&](TObject*, uint16_t& key, TShiftState) {
        seen.push_back("edit down " + std::to_string(key));
    };
    form.edCode->OnKeyPress = [&](TObject*, char& key) { seen.push_back(std::string("edit press ") + key); };

    PressKey(VK_F2);
    EXPECT_EQ(seen, Log{"edit down 113"}) << "without KeyPreview the form sees nothing";

    form.SetKeyPreview(true);
    seen.clear();
    PressKey(VK_F2);
    PressKey('A');
    TypeText("x");
    // The form zeroes F2's key-down, so the edit never sees it, yet the form still gets F2's
    // key-up. 'A' arrives as press char 'a'. TypeText("x") raises only a press, which the form
    // zeroes, so the edit's text stays "a".
    EXPECT_EQ(seen, (Log{"form down 113", "form up 113", "form down 65", "edit down 65", "form press a",
                         "edit press a", "form up 65", "form press x"}));
    EXPECT_EQ(form.edCode->Text(), "a");
}

TEST_F(KeysTest, MenuShortcutsClickEnabledVisibleItems) {
    form.SetKeyPreview(true);
    Log formKeys;
    // This records whether a key got past the shortcut handling to the form's OnKeyDown even
    // though KeyPreview is on.
    form.OnKeyDown = [&](TObject*, uint16_t& key, TShiftState) { formKeys.push_back(std::to_string(key)); };
    struct Case {
        uint16_t key;
        TShiftState shift;
        Log clicks;
        bool reachesForm;
    };
    // Each case lists the OnClick log entries expected and whether the form saw the key. A match
    // clicks the parent item and then the item, and uses up the key. Plain S and Shift+F5 do not
    // match Ctrl+S and F5, so the shift state must match exactly.
    const Case cases[] = {
        {VK_F5, {}, {"click MenuItem1", "click miAdd"}, false},
        {'S', {ssCtrl}, {"click MenuItem11", "click miToolBar"}, false},
        {VK_F8, {}, {"click MenuItem1"}, false},  // disabled: the key is used up without a click
        {VK_F10, {}, {}, true},                   // invisible: no shortcut at all
        {'S', {}, {}, true},
        {VK_F5, {ssShift}, {}, true},
    };
    for (const Case& c : cases) {
        form.log.clear();
        formKeys.clear();
        PressKey(c.key, c.shift);
        EXPECT_EQ(form.log, c.clicks) << ShortCutToText(ShortCut(c.key, c.shift));
        EXPECT_EQ(!formKeys.empty(), c.reachesForm) << ShortCutToText(ShortCut(c.key, c.shift));
    }
}

TEST_F(KeysTest, MenuShortcutsOfAFreedMenuAreGone) {
    // Freeing the menu also clears the form's Menu pointer, and its F5 shortcut stops clicking
    // anything.
    Free(form.MainMenu);
    EXPECT_EQ(form.Menu(), nullptr);
    PressKey(VK_F5);
    EXPECT_TRUE(form.log.empty());
}

TEST_F(KeysTest, EnterClicksTheDefaultButtonAndEscTheCancelButton) {
    // After 188 btnOK is both the default and the cancel button, so Esc clicks it as well.
    form.btnOK->SetDefault(true);
    PressKey(VK_RETURN);
    EXPECT_EQ(form.log, Log{"click btnOK"});

    form.log.clear();
    form.btnOK->SetCancel(true);
    PressKey(VK_ESCAPE);
    EXPECT_EQ(form.log, Log{"click btnOK"});

    // In a memo Enter types a line break instead.
    form.log.clear();
    form.pgHead->SetActivePage(form.tbsBrowse);
    form.moNote->SetFocus();
    PressKey(VK_RETURN);
    EXPECT_TRUE(form.log.empty());
    // The memo stores the line break as CR LF.
    EXPECT_EQ(form.moNote->Text(), "\r\n");
}

TEST_F(KeysTest, SpaceTogglesTheFocusedCheckBox) {
    form.chkActive->SetFocus();
    // One Space press both toggles Checked and logs a single click.
    PressKey(VK_SPACE);
    EXPECT_TRUE(form.chkActive->Checked());
    EXPECT_EQ(form.log, Log{"click chkActive"});
}

TEST_F(KeysTest, ArrowsMoveBetweenButtonsButStayInEdits) {
    form.chkActive->SetFocus();
    // Up from chkActive moves the focus to the control before it, while Up in an edit leaves the
    // focus in place.
    PressKey(VK_UP);
    EXPECT_EQ(Focus(), "cboKind") << "a check box leaves arrows to the form";
    form.edName->SetFocus();
    PressKey(VK_UP);
    EXPECT_EQ(Focus(), "edName");
}

TEST_F(KeysTest, NextDialogControlMessageMovesTheFocus) {
    // What the maintenance forms do with Enter.
    form.Perform(WM_NEXTDLGCTL, 0, 0);
    EXPECT_EQ(Focus(), "edName");
    form.Perform(WM_NEXTDLGCTL, 1, 0);
    EXPECT_EQ(Focus(), "edCode");
    form.Perform(WM_NEXTDLGCTL, static_cast<WPARAM>(form.chkActive->Handle()), 1);
    EXPECT_EQ(Focus(), "chkActive");
}

TEST_F(KeysTest, KeysNeedAnActiveForm) {
    // With the form hidden there is no active form, so both key entry points throw instead of
    // doing nothing.
    form.Hide();
    EXPECT_THROW(PressKey(VK_TAB), EInvalidOperation);
    EXPECT_THROW(TypeText("a"), EInvalidOperation);
}

TEST_F(KeysTest, AControlFreedInItsOwnKeyHandlerEndsTheKeyQuietly) {
    // PressKey is not wrapped in an expectation, so the test also requires that freeing the
    // focused control inside its own key-down raises nothing. The form forgets both its active
    // control and the component's name.
    form.edCode->OnKeyDown = [&](TObject*, uint16_t&, TShiftState) { Free(form.edCode); };
    PressKey('A');
    EXPECT_EQ(form.ActiveControl(), nullptr);
    EXPECT_EQ(form.FindComponent("edCode"), nullptr);
}
