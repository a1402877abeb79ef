/*
 * Exercises data-aware edits, a check box, a radio group and a mapped combo box against one
 * in-memory client dataset, driving them through simulated keys and clicks on a shown headless
 * form. Each test starts from the fixture's three posted records with the cursor on the first, and
 * every control bound through Bound shares the one data source, so a cursor move reaches all of
 * them at once. The tests follow the round trip: record values become control text, the first
 * keystroke puts the dataset in edit state, and the text reaches the field only on exit or post,
 * while a failed validation keeps the focus and the typed text.
 */
#include <gtest/gtest.h>

#include "platform/core/Exceptions.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/vcl/Clipboard.h"
#include "platform/vcl/DBCheckBox.h"
#include "platform/vcl/DBEdit.h"
#include "platform/vcl/DBRadioGroup.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/StringList.h"
#include "platform/vcl/UserInput.h"
#include "platform/vcl/wwDBComboBox.h"
#include "tests/platform/vcl/Headless.h"

using namespace platform;

namespace {

// A shown form with a classification-like dataset: CODE, NAME, ACTIVE ("Y"/"N"), KIND ("1".."3").
class DataControlsTest : public HeadlessTest {
  protected:
    // Builds the dataset before the data source and the edits, so the edits bind to an open
    // dataset that already has fields. The third record holds "?" and "9", values that no check
    // box or radio button maps, for the grayed and no-button cases below.
    DataControlsTest() {
        cds = new TClientDataSet(&form);
        cds->SetName("cdsMain");
        cds->FieldDefs()->Add("CODE", ftString, 6);
        cds->FieldDefs()->Add("NAME", ftString, 10);
        cds->FieldDefs()->Add("ACTIVE", ftString, 1);
        cds->FieldDefs()->Add("KIND", ftString, 1);
        // All field definitions must be added before CreateDataSet; afterwards fields are reached
        // by name through F.
        cds->CreateDataSet();
        for (const auto& [code, name, active, kind] :
             std::vector<std::tuple<const char*, const char*, const char*, const char*>>{
                 {"A01", "Alpha", "Y", "1"}, {"B02", "Beta", "N", "2"}, {"C03", "Gamma", "?", "9"}}) {
            cds->Append();
            F("CODE")->SetAsString(code);
            F("NAME")->SetAsString(name);
            F("ACTIVE")->SetAsString(active);
            F("KIND")->SetAsString(kind);
            cds->Post();
        }
        // The appends leave the cursor on the last record; the tests all assume A01 is current.
        cds->First();
        ds = new TDataSource(&form);
        ds->SetDataSet(cds);
        edCode = Bound<TDBEdit>("CODE");
        edName = Bound<TDBEdit>("NAME");
        // The form is shown only after every control is parented, so the focus and key tests start
        // on a visible form.
        form.Show();
    }

    // Creates a control of type T that the form owns and parents, named "ctl" plus the field
    // ("KIND" gives "ctlKIND"), and binds it to the shared data source. Because the form owns it,
    // tests never delete what Bound returns.
    template <class T>
    T* Bound(const char* field) {
        auto* control = new T(&form);
        control->SetName(std::string("ctl") + field);
        control->SetParent(&form);
        control->SetDataSource(ds);
        control->SetDataField(field);
        return control;
    }

    // Looks the field up on every call instead of caching a pointer.
    TField* F(const char* name) { return cds->FieldByName(name); }

    // Declared first so it is constructed before the components that take it as owner; the raw
    // pointers below point to components the form owns.
    TForm form{nullptr};
    TClientDataSet* cds;
    TDataSource* ds;
    TDBEdit* edCode;
    TDBEdit* edName;
};

}  // namespace

// An unfocused edit shows the field's display text and a focused one its edit text; the OnGetText
// handler adds "<" only for display, which is how "<Alpha" and "Alpha" tell the two apart.
TEST_F(DataControlsTest, EditsShowTheFieldAndFollowTheCursor) {
    EXPECT_EQ(edCode->Text(), "A01");
    EXPECT_EQ(edCode->Field(), F("CODE"));
    EXPECT_EQ(edName->MaxLength(), 10) << "the field's size limits typing";
    cds->Next();
    EXPECT_EQ(edName->Text(), "Beta");
    F("NAME")->OnGetText = [](TField* field, std::string& text, bool displayText) {
        text = (displayText ? "<" : "") + field->AsString();
    };
    cds->First();
    EXPECT_EQ(edName->Text(), "<Alpha") << "the display text while the edit has no focus";
    edName->SetFocus();
    EXPECT_EQ(edName->Text(), "Alpha") << "the edit text while it has the focus";
    // Closing the dataset leaves the edit with empty text and no field, even though its data
    // source is unchanged.
    cds->Close();
    EXPECT_EQ(edName->Text(), "");
    EXPECT_EQ(edName->Field(), nullptr);
}

TEST_F(DataControlsTest, TypingEditsTheRecordAndTheTextGoesInOnExit) {
    std::vector<std::string> written;
    // The handler records each text it is given and stores it with "!" appended, so a field value
    // of "Z!" proves the text went through OnSetText exactly once, at Tab, not while typing.
    F("NAME")->OnSetText = [&](TField* field, const std::string& text) {
        written.push_back(text);
        field->SetAsString(text + "!");
    };
    edName->SetFocus();
    EXPECT_EQ(cds->State(), dsBrowse);
    TypeText("Z");
    EXPECT_EQ(cds->State(), dsEdit);
    EXPECT_EQ(F("NAME")->AsString(), "Alpha") << "nothing is written while typing";
    PressKey(VK_TAB);
    EXPECT_EQ(written, std::vector<std::string>{"Z"});
    EXPECT_EQ(F("NAME")->AsString(), "Z!");
    // After the post the edit shows the stored "Z!", not the "Z" that was typed.
    cds->Post();
    EXPECT_EQ(edName->Text(), "Z!");
}

TEST_F(DataControlsTest, PostingWritesTheFocusedEditsText) {
    edCode->SetFocus();
    // No Tab before the post: Post itself takes the focused edit's pending text, so an edit still
    // in progress is not lost when code posts.
    TypeText("X99");
    cds->Post();
    EXPECT_EQ(F("CODE")->AsString(), "X99");
}

TEST_F(DataControlsTest, EscDropsTheChange) {
    edCode->SetFocus();
    TypeText("X");
    // Escape puts the field's text back in the edit, so the Tab that follows has nothing new to
    // write and CODE stays "A01".
    PressKey(VK_ESCAPE);
    EXPECT_EQ(edCode->Text(), "A01");
    PressKey(VK_TAB);
    EXPECT_EQ(F("CODE")->AsString(), "A01");
}

TEST_F(DataControlsTest, ReadOnlyFieldsAndEditsRefuseTyping) {
    // Both kinds of read-only are checked, a read-only field and a read-only edit; in neither case
    // does typing change the text or move the dataset out of browse state.
    F("CODE")->SetReadOnly(true);
    edCode->SetFocus();
    TypeText("Q");
    EXPECT_EQ(edCode->Text(), "A01");
    EXPECT_EQ(cds->State(), dsBrowse);
    edName->SetReadOnly(true);
    edName->SetFocus();
    TypeText("Q");
    EXPECT_EQ(cds->State(), dsBrowse);
}

TEST_F(DataControlsTest, AFailedWriteKeepsTheFocusAndTheText) {
    // The validator rejects an empty code and any code starting with "X", so both attempts below
    // fail.
    F("CODE")->OnValidate = [](TField* field) {
        if (field->AsString().empty() || field->AsString().starts_with("X"))
            throw EDatabaseError("CODE is required and starts with a letter before X");
    };
    edCode->SetFocus();
    // Delete on the whole selection empties the edit; the Tab then raises from OnValidate through
    // PressKey, and the focus stays on edCode.
    edCode->SelectAll();
    PressKey(VK_DELETE);
    EXPECT_THROW(PressKey(VK_TAB), EDatabaseError);
    EXPECT_EQ(form.ActiveControl(), edCode);
    // What the user typed stays in the edit to be corrected.
    TypeText("X9");
    EXPECT_THROW(PressKey(VK_TAB), EDatabaseError);
    EXPECT_EQ(form.ActiveControl(), edCode);
    EXPECT_EQ(edCode->Text(), "X9");
    EXPECT_EQ(F("CODE")->AsString(), "A01");
}

TEST_F(DataControlsTest, CheckBoxesMapTheirValues) {
    auto* check = Bound<TDBCheckBox>("ACTIVE");
    // Several checked values are given, separated by ";"; the first record's "Y" checks the box,
    // "N" clears it and "?" matches neither list.
    check->SetValueChecked("Y;T");
    check->SetValueUnchecked("N");
    EXPECT_EQ(check->State(), cbChecked);
    cds->Next();
    EXPECT_EQ(check->State(), cbUnchecked);
    cds->Next();
    EXPECT_EQ(check->State(), cbGrayed) << "an unknown value";

    cds->First();
    // Clicking the checked box on A01 clears it and stores the unchecked value "N", leaving the
    // dataset in edit state until the post.
    ClickControl(*check);
    EXPECT_FALSE(check->Checked());
    EXPECT_EQ(cds->State(), dsEdit);
    cds->Post();
    EXPECT_EQ(F("ACTIVE")->AsString(), "N");

    // The box is unchecked after the post, and a click on a read-only box leaves it that way.
    check->SetReadOnly(true);
    ClickControl(*check);
    EXPECT_FALSE(check->Checked()) << "a read-only box does not toggle";
}

TEST_F(DataControlsTest, RadioGroupsMapButtonsToValues) {
    auto* group = Bound<TDBRadioGroup>("KIND");
    // Items are the button captions and Values the stored field values by index, so KIND "2"
    // selects button 1 and "9" selects none.
    group->Items()->SetCommaText("Customer,Supplier,Both");
    group->Values()->SetCommaText("1,2,3");
    int clicks = 0;
    group->OnClick = [&](TObject*) { ++clicks; };
    cds->Next();
    EXPECT_EQ(group->ItemIndex(), 1);
    cds->Next();
    EXPECT_EQ(group->ItemIndex(), -1) << "no button has the value 9";
    EXPECT_EQ(clicks, 0) << "following the record is no click";

    cds->First();
    // A click on the third button writes Values[2], "3", and fires OnClick once, unlike the record
    // moves above.
    ClickControl(*group->Buttons(2));
    EXPECT_EQ(group->Value(), "3");
    EXPECT_EQ(clicks, 1);
    cds->Post();
    EXPECT_EQ(F("KIND")->AsString(), "3");
}

TEST_F(DataControlsTest, ComboBoxesShowTextsAndStoreValues) {
    auto* combo = Bound<TwwDBComboBox>("KIND");
    combo->SetMapList(true);
    combo->SetStyle(csDropDownList);
    // With MapList each item is the display text, a tab and the stored value, so the field value
    // "1" shows "Customer" and choosing "Supplier" stores "2".
    combo->Items()->SetText("Customer\t1\r\nSupplier\t2\r\nBoth\t3");
    EXPECT_EQ(combo->Text(), "Customer");
    EXPECT_EQ(combo->ItemIndex(), 0);
    cds->Next();
    EXPECT_EQ(combo->Text(), "Supplier");

    combo->SetFocus();
    // Typing "b" picks the item starting with that letter, Both, and starts an edit; Up then steps
    // back one item to Supplier.
    TypeText("b");
    EXPECT_EQ(combo->Text(), "Both");
    EXPECT_EQ(cds->State(), dsEdit);
    PressKey(VK_UP);
    EXPECT_EQ(combo->Text(), "Supplier");
    cds->Post();
    EXPECT_EQ(F("KIND")->AsString(), "2");
    // PickItem chooses Customer without a post, and Escape restores the posted Supplier.
    combo->PickItem(0);
    PressKey(VK_ESCAPE);
    EXPECT_EQ(combo->Text(), "Supplier") << "Esc dropped the choice";
}

// In a list-only box the text is always an item's, or nothing: keys that edit text elsewhere clear the
// choice with AllowClearKey and do nothing without it.
TEST_F(DataControlsTest, AListOnlyComboBoxIsClearedOnlyByItsClearKeys) {
    auto* combo = Bound<TwwDBComboBox>("KIND");
    combo->SetMapList(true);
    combo->SetStyle(csDropDownList);
    combo->Items()->SetText("Customer\t1\r\nSupplier\t2");
    EXPECT_FALSE(combo->AllowClearKey()) << "a list keeps its choice unless told otherwise";
    // The clipboard holds a real item text so that Ctrl+V has something to paste; even so, paste,
    // like cut, never changes the choice.
    Clipboard().SetAsText("Supplier");
    // Each entry is a label and a key sequence; a label containing "Ctrl" marks the clipboard
    // keys, which the check below treats as never clearing.
    const std::vector<std::pair<const char*, std::vector<std::pair<uint16_t, TShiftState>>>> presses{
        {"Delete", {{VK_DELETE, {}}}},
        {"Backspace", {{VK_BACK, {}}}},
        {"End, Backspace", {{VK_END, {}}, {VK_BACK, {}}}},
        {"Home, Shift+Right, Delete", {{VK_HOME, {}}, {VK_RIGHT, {ssShift}}, {VK_DELETE, {}}}},
        {"Ctrl+X", {{'X', {ssCtrl}}}},
        {"Ctrl+V", {{'V', {ssCtrl}}}},
    };
    for (const bool allowClearKey : {false, true}) {
        combo->SetAllowClearKey(allowClearKey);
        for (const auto& [name, keys] : presses) {
            SCOPED_TRACE(std::string(name) + (allowClearKey ? " with" : " without") + " the clear key");
            // Each case starts on a freshly focused first record (KIND "1", Customer), and the
            // Cancel at its end drops any edit so the cases stay independent.
            cds->First();
            combo->SetFocus();
            for (const auto& [key, shift] : keys) PressKey(key, shift);
            // Only editing keys with AllowClearKey on clear the choice: "Backspace with the clear
            // key" expects text "" and index -1, while "Ctrl+X with the clear key" keeps Customer.
            const bool clears =
                allowClearKey && std::string_view(name).find("Ctrl") == std::string_view::npos;
            EXPECT_EQ(combo->Text(), clears ? "" : "Customer");
            EXPECT_EQ(combo->ItemIndex(), clears ? -1 : 0);
            // Moving the focus to edCode makes the combo write its choice, so the field shows what
            // an exit stores: "" when cleared, otherwise "1".
            edCode->SetFocus();
            EXPECT_EQ(F("KIND")->AsString(), clears ? "" : "1") << "what the field keeps";
            cds->Cancel();
        }
    }
}

// With ShowMatchText the letters typed so far choose the first item they begin, the rest of its text
// selected; a letter that continues no item starts a new match. Without it each letter steps to the
// next item starting with it.
TEST_F(DataControlsTest, AComboBoxShowingMatchTextChoosesByTheLettersTypedSoFar) {
    auto* combo = Bound<TwwDBComboBox>("KIND");
    combo->SetMapList(true);
    combo->SetStyle(csDropDownList);
    // Customer and Customs share "Custom", which lets the cases tell a prefix match from a step to
    // the next item.
    combo->Items()->SetText("Customer\t1\r\nCustoms\t2\r\nCarrier\t3\r\nBoth\t4");
    struct Case {
        bool showMatchText;
        const char* typed;
        const char* text;
        const char* selected;
    };
    // With match text, "custo" matches Customer first and selects the untyped "mer", and in "cub"
    // the "b" continues no item and starts a new match on Both. Without it, "c" steps from
    // Customer to the next C item, Customs, "cc" steps on to Carrier, and in "cu" no item starts
    // with "u", so Customs stays.
    for (const Case& c : std::vector<Case>{{true, "c", "Customer", "ustomer"},
                                           {true, "custo", "Customer", "mer"},
                                           {true, "customs", "Customs", ""},
                                           {true, "ca", "Carrier", "rrier"},
                                           {true, "cub", "Both", "oth"},
                                           {true, "cx", "Customer", "ustomer"},
                                           {false, "c", "Customs", ""},
                                           {false, "cc", "Carrier", ""},
                                           {false, "cu", "Customs", ""}}) {
        SCOPED_TRACE(std::string(c.typed) + (c.showMatchText ? " with" : " without") + " match text");
        combo->SetShowMatchText(c.showMatchText);
        cds->First();
        combo->SetFocus();
        TypeText(c.typed);
        EXPECT_EQ(combo->Text(), c.text);
        EXPECT_EQ(combo->SelText(), c.selected);
        // Cancel drops the edit and the focus leaves the combo, so each case types into a fresh
        // focus on Customer.
        cds->Cancel();
        edCode->SetFocus();
    }
}

TEST_F(DataControlsTest, FreeingTheDataSourceUnbindsTheControls) {
    // Freeing the data source leaves edCode with no source, no field and empty text, and it stays
    // unbound, so later typing has no record to go to.
    Free(ds);
    EXPECT_EQ(edCode->DataSource(), nullptr);
    EXPECT_EQ(edCode->Field(), nullptr);
    EXPECT_EQ(edCode->Text(), "");
    edCode->SetFocus();
    TypeText("x");
    EXPECT_EQ(edCode->Text(), "") << "with no record to edit, typing is refused";
}
