/*
 * Tests the plain edit and memo controls on a shown headless form: typing, caret keys, selection,
 * read-only and length limits, clipboard keys and focus changes, with care that a double-byte
 * character is never split. The fixture records the edit's text at each OnChange, so tests can
 * check every intermediate text as well as the end result. The memo tests check that Lines is a
 * live view of Text and which keys a memo keeps for itself.
 */
#include <gtest/gtest.h>

#include "platform/core/DesignText.h"
#include "platform/vcl/Charsets.h"
#include "platform/vcl/Clipboard.h"
#include "platform/vcl/Edit.h"
#include "platform/vcl/Font.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/Memo.h"
#include "platform/vcl/ScreenText.h"
#include "platform/vcl/Strings.h"
#include "platform/vcl/UserInput.h"
#include "tests/platform/vcl/Headless.h"

using namespace platform;
using namespace platform::literals;

namespace {

class EditTest : public HeadlessTest {
  protected:
    EditTest() {
        edit = new TEdit(&form);
        edit->SetParent(&form);
        // Captures the text after each change, one entry for each accepted keystroke.
        edit->OnChange = [this](TObject*) { changes.push_back(edit->Text()); };
        form.Show();
    }

    TForm form{nullptr};
    TEdit* edit;
    std::vector<std::string> changes;
};

}  // namespace

TEST_F(EditTest, TypingReplacesTheSelectionAndFiresOnChange) {
    edit->SetText("old");
    changes.clear();
    EXPECT_FALSE(edit->Modified());
    edit->SelectAll();
    TypeText("ab");
    EXPECT_EQ(edit->Text(), "ab");
    // The first character replaces the selected "old", so the first change already shows "a".
    EXPECT_EQ(changes, (std::vector<std::string>{"a", "ab"}));
    EXPECT_TRUE(edit->Modified());
    EXPECT_EQ(edit->SelStart(), 2);
}

TEST_F(EditTest, KeysMoveTheCaretAndDeleteWholeCharacters) {
    const std::string text = "a" + "中"_gb + "b";  // a double-byte character in the middle
    struct Case {
        std::vector<std::pair<uint16_t, TShiftState>> keys;
        std::string expected;
    };
    // Each case starts from the same text and expects the double-byte character to be removed or
    // stepped over as one unit; for example End then Left lands before "b", so Backspace removes
    // the whole character and leaves "ab".
    const Case cases[] = {
        {{{VK_END, {}}, {VK_BACK, {}}}, "a" + "中"_gb},
        {{{VK_END, {}}, {VK_LEFT, {}}, {VK_BACK, {}}}, "ab"},
        {{{VK_HOME, {}}, {VK_RIGHT, {}}, {VK_DELETE, {}}}, "ab"},
        {{{VK_HOME, {}}, {VK_RIGHT, {ssShift}}, {VK_RIGHT, {ssShift}}, {VK_DELETE, {}}}, "b"},
        {{{VK_HOME, {}}, {VK_BACK, {}}}, text},
    };
    for (const Case& c : cases) {
        edit->SetText(text);
        for (const auto& [key, shift] : c.keys) PressKey(key, shift);
        EXPECT_EQ(edit->Text(), c.expected);
    }
}

TEST_F(EditTest, ADoubleByteCharacterArrivesWhole) {
    const std::string wide = "中"_gb;
    edit->SetMaxLength(2);
    TypeText("a");
    TypeText(wide);  // one byte of room left: the character is refused whole
    EXPECT_EQ(edit->Text(), "a");
    edit->SetText("");
    TypeText(wide);
    EXPECT_EQ(edit->Text(), wide);
    EXPECT_EQ(changes.back(), wide) << "no change shows half a character";
}

TEST_F(EditTest, ReadOnlyAndMaxLengthRefuseTyping) {
    // MaxLength 3 stops "abcd" at "abc"; read-only then refuses Backspace, Delete and typing but
    // still lets the caret move.
    edit->SetMaxLength(3);
    TypeText("abcd");
    EXPECT_EQ(edit->Text(), "abc");
    edit->SetReadOnly(true);
    PressKey(VK_BACK);
    PressKey(VK_DELETE);
    TypeText("x");
    EXPECT_EQ(edit->Text(), "abc");
    PressKey(VK_HOME);
    EXPECT_EQ(edit->SelStart(), 0) << "the caret still moves";
}

TEST_F(EditTest, ClipboardKeysCopyCutAndPaste) {
    edit->SetText("hello");
    // Selects "ell": Ctrl+C copies it, Ctrl+X removes it leaving "ho", and Ctrl+V at the end
    // pastes it back.
    edit->SetSelStart(1);
    edit->SetSelLength(3);
    PressKey('C', {ssCtrl});
    EXPECT_EQ(Clipboard().AsText(), "ell");
    PressKey('X', {ssCtrl});
    EXPECT_EQ(edit->Text(), "ho");
    PressKey(VK_END);
    PressKey('V', {ssCtrl});
    EXPECT_EQ(edit->Text(), "hoell");
}

TEST_F(EditTest, TheClipboardTakesTheTextAsTheEditShowsIt) {
    // A BIG5 edit on a GB system, holding a character BIG5 lacks (堃, typed as its linked pair).
    edit->Font()->SetCharset(CHINESEBIG5_CHARSET);
    edit->SetText(TypedTextFor(u"王堃", edit->Font()));
    edit->SelectAll();
    PressKey('C', {ssCtrl});
    EXPECT_EQ(ui().ClipboardText(), u"王堃") << "other programs read Unicode, not the process's links";

    // Pasting into a GB2312 edit turns the clipboard's Unicode back into that charset's bytes.
    auto* gb = new TEdit(&form);
    gb->SetParent(&form);
    gb->Font()->SetCharset(GB2312_CHARSET);
    gb->SetFocus();
    PressKey('V', {ssCtrl});
    EXPECT_EQ(gb->Text(), "王堃"_gb);
}

TEST_F(EditTest, TabbingInSelectsEverythingAndClickingDoesNot) {
    auto* second = new TEdit(&form);
    second->SetParent(&form);
    second->SetText("second");
    // Tab moves the focus from edit to second and selects all six characters, while a click into
    // edit leaves no selection.
    PressKey(VK_TAB);
    EXPECT_EQ(second->SelLength(), 6);
    edit->SetText("first");
    ClickControl(*edit);
    EXPECT_EQ(edit->SelLength(), 0);
}

TEST_F(EditTest, SetSelTextReplacesTheSelection) {
    edit->SetText("abcdef");
    edit->SetSelStart(2);
    edit->SetSelLength(2);
    // The two selected characters are replaced, the caret ends after the inserted text (2 + 3 =
    // 5), and a change made from code does not set Modified.
    edit->SetSelText("XYZ");
    EXPECT_EQ(edit->Text(), "abXYZef");
    EXPECT_EQ(edit->SelStart(), 5);
    EXPECT_FALSE(edit->Modified());
}

TEST(Memo, LinesAreAViewOfTheText) {
    // A memo with no owner or parent; its Lines work without the memo being shown.
    TMemo memo(nullptr);
    memo.SetText("one\r\ntwo");
    ASSERT_EQ(memo.Lines()->Count(), 2);
    EXPECT_EQ(memo.Lines()->Strings(1), "two");
    memo.Lines()->Add("three");
    // Adding a line appends a line break after every line, including the last.
    EXPECT_EQ(memo.Text(), "one\r\ntwo\r\nthree\r\n");
    memo.Lines()->Add("");
    EXPECT_EQ(memo.Lines()->Count(), 4) << "an empty last line counts";
    memo.Lines()->SetStrings(0, "ONE");
    memo.Lines()->Delete(1);
    EXPECT_EQ(memo.Text(), "ONE\r\nthree\r\n\r\n");
    // Deleting an index that does not exist throws EListError.
    EXPECT_THROW(memo.Lines()->Delete(7), EListError);
    memo.Lines()->Clear();
    EXPECT_EQ(memo.Lines()->Count(), 0);
}

TEST_F(EditTest, MemoTakesEnterAndTabOnlyWhenItWantsThem) {
    auto* memo = new TMemo(&form);
    memo->SetParent(&form);
    memo->SetFocus();
    // Enter inserts a line break, but while WantTabs is off Tab moves the focus instead of
    // inserting.
    TypeText("a");
    PressKey(VK_RETURN);
    TypeText("b");
    PressKey(VK_TAB);
    EXPECT_EQ(memo->Text(), "a\r\nb");
    EXPECT_EQ(form.ActiveControl(), edit) << "Tab left the memo";
    // Once WantTabs is on, Tab inserts a tab at the caret, here at the end of the text.
    memo->SetWantTabs(true);
    memo->SetWantReturns(false);
    memo->SetFocus();
    PressKey(VK_END);
    PressKey(VK_TAB);
    EXPECT_EQ(memo->Text(), "a\r\nb\t");
}
