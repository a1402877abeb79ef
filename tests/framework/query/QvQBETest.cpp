// The query dialog on a single-table window over the demo server: its grid and keys, the advanced
// page, the queries it runs through the form, and the saved schemes of a user.
#include "framework/data/RadicalCD.h"
#include "framework/query/DocuConditionCF.h"
#include "framework/query/QvQBE.h"
#include "platform/core/DesignText.h"
#include "platform/core/Exceptions.h"
#include "platform/db/Field.h"
#include "platform/db/wwClientDataSet.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/BitBtn.h"
#include "platform/vcl/CheckListBox.h"
#include "platform/vcl/ComboBox.h"
#include "platform/vcl/Edit.h"
#include "platform/vcl/HintWindow.h"
#include "platform/vcl/Keys.h"
#include "platform/vcl/ListView.h"
#include "platform/vcl/Memo.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/PageControl.h"
#include "platform/vcl/RadioGroup.h"
#include "platform/vcl/StatusBar.h"
#include "platform/vcl/StringAlignGrid.h"
#include "platform/vcl/ToolBar.h"
#include "platform/vcl/UserInput.h"
#include "platform/vcl/wwDBComboBox.h"
#include "tests/framework/forms/SingleFormFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace framework::testing {
namespace {

using namespace platform::literals;
using platform::PressKey;
using platform::TypeText;
using platform::Variant;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Fixture over the single-table test window. Its helpers reach the form's query dialog and its
// condition grid sg1, and they queue modal steps through ui() to drive the dialogs. They also read
// back the rows of cdsMain, the dialog's scheme list and the form's scheme menu.
class QueryDialogTest : public SingleFormTest {
  protected:
    TQBEForm& Dialog() { return *form_->QBEForm; }
    platform::TStringAlignGrid& Grid() { return *Dialog().sg1; }
    // Reads the four cells of a grid row in column order 0 to 3: field, operator, value and
    // connector.
    std::vector<std::string> Row(int32_t row) {
        return {Grid().Cells(0, row), Grid().Cells(1, row), Grid().Cells(2, row), Grid().Cells(3, row)};
    }
    /// Runs the query command with steps that act in the dialog; the last one confirms it.
    void Query(const std::vector<std::function<void(TQBEForm&)>>& steps) {
        // Each supplied step is queued to run inside the dialog that F6 opens. The final queued
        // step clicks BBOK, so the query is confirmed only after every supplied step has run.
        for (const auto& step : steps)
            ui().AddModalStep([step](platform::TCustomForm& form) { step(static_cast<TQBEForm&>(form)); });
        ui().AddModalStep(
            [](platform::TCustomForm& form) { platform::ClickControl(*static_cast<TQBEForm&>(form).BBOK); });
        // F6 runs the query command, and the queued steps act in its modal loop, so the call
        // returns once BBOK has closed the dialog.
        PressKey(platform::VK_F6);
    }
    // Walks cdsMain from first to last and collects MR002 of each row. This leaves the dataset's
    // cursor at its end.
    std::vector<std::string> Codes() {
        std::vector<std::string> codes;
        auto& main = *form_->dm()->cdsMain;
        for (main.First(); !main.Eof(); main.Next()) codes.push_back(main.FieldByName("MR002")->AsString());
        return codes;
    }
    /// A value typed into the grid's cell as a user does: the cell clicked, then the text.
    static void TypeInto(TQBEForm& dialog, int32_t col, int32_t row, const std::string& text) {
        // Clicks 3 pixels inside the cell's top-left corner, so the click selects that cell before
        // TypeText sends the text to it.
        const platform::TRect cell = dialog.sg1->CellRect(col, row);
        platform::ClickControlAt(*dialog.sg1, {cell.Left + 3, cell.Top + 3});
        TypeText(text);
    }
    /// Saves the dialog's page under a name through the naming dialog.
    void SaveScheme(const std::string& name) {
        // The naming dialog that btnInsert opens is a TfrmDocuCondition. The queued step fills its
        // name edit and confirms it.
        ui().AddModalStep([name](platform::TCustomForm& form) {
            auto& naming = static_cast<TfrmDocuCondition&>(form);
            naming.edConName->SetText(name);
            platform::ClickControl(*naming.btnOk);
        });
        platform::ClickControl(*Dialog().btnInsert);
    }
    std::vector<std::string> SchemeNames() {
        std::vector<std::string> names;
        // Captions of lstCondition in the order the list holds them.
        for (int i = 0; i < Dialog().lstCondition->Items()->Count(); ++i)
            names.push_back(Dialog().lstCondition->Items()->Item(i)->Caption());
        return names;
    }
    std::vector<std::string> MenuNames() {
        std::vector<std::string> names;
        // Captions of the form's mnCondition items. The scheme tests expect one item per saved
        // scheme.
        for (int i = 0; i < form_->mnCondition->Items()->Count(); ++i)
            names.push_back(form_->mnCondition->Items()->Items(i)->Caption());
        return names;
    }
};

TEST_F(QueryDialogTest, ThePreparedGridOffersTheKeyFieldsFirst) {
    Start();
    // Start prepares one grid row per key field, MR001 and then MR002. Each row has the 等于
    // operator, an empty value and the connector AND.
    EXPECT_THAT(Row(1), ElementsAre("MR001", "等于"_gb, "", "AND"));
    EXPECT_THAT(Row(2), ElementsAre("MR002", "等于"_gb, "", "AND"));
    // The cursor starts in the value column (2) of the first data row.
    EXPECT_EQ(Grid().Col(), 2);
    EXPECT_EQ(Grid().Row(), 1);
    EXPECT_EQ(Grid().ColSettings(0).PickList().Count(), 5)
        << "MR001 to MR005; no extra select, no audit field";
    // Each cboField entry is a padded label, a tab and the field name. ListBox1 lists the same
    // twelve fields, and FieldEntryToken of its last entry gives FLAG.
    EXPECT_EQ(Dialog().cboField->Items()->Count(), 12) << "the five MR fields, then the seven audit fields";
    EXPECT_EQ((*Dialog().cboField->Items())[0], "MR001         \tMR001");
    EXPECT_EQ(FieldEntryToken((*Dialog().ListBox1->Items())[11]), "FLAG");
}

TEST_F(QueryDialogTest, AConfirmedGridQueryRunsWithTheRowLimitOfTheCompany) {
    Start();
    // The value goes into row 2, the MR002 row. Row 1 (MR001) has no value, so only MR002 enters
    // the where text.
    Query({[](TQBEForm& dialog) { TypeInto(dialog, 2, 2, "DIR"); }});
    EXPECT_THAT(Codes(), ElementsAre("DIR"));
    // The grid condition is qualified with the table name CMSMR and wrapped in blanks.
    EXPECT_EQ(form_->CurrentWhere, " (CMSMR.MR002 = 'DIR' ) ");
    EXPECT_EQ(form_->CurrentOrder, "MR001,MR002") << "no sort order: the key fields";
    EXPECT_EQ(Dialog().TopRows(), 1000) << "SYS151";
    EXPECT_EQ(form_->EditState, esBrowse);

    // The refresh queries again with the dialog's conditions.
    AddRow("2", "DIR", "x", 1);
    // RequeryFromQBE reruns the last confirmed conditions without opening the dialog. The row just
    // added with MR002 DIR therefore joins the result.
    form_->RequeryFromQBE();
    EXPECT_THAT(Codes(), ElementsAre("DIR", "DIR"));

    // A cancelled dialog leaves the list as it was.
    PressKey(platform::VK_F6);
    // No step is queued for this F6, so the dialog is not confirmed and the result keeps both
    // rows.
    EXPECT_THAT(Codes(), ElementsAre("DIR", "DIR"));
}

TEST_F(QueryDialogTest, TheCounterShowsTheRowsFirstAndTheLatestQuerysCountOnceTheyShow) {
    Start();
    // Reads the text of status panel 3, where the query's row counter appears.
    const auto counter = [this] { return form_->Status->Panels()->Items(3)->Text(); };
    Query({[](TQBEForm& dialog) { TypeInto(dialog, 2, 2, "DIR"); }});
    EXPECT_EQ(form_->dm()->cdsMain->RecordCount(), 1);
    EXPECT_EQ(counter(), "1/...") << "the rows come first, their count after the screen shows them";
    // Processing pending messages lets the deferred count arrive, and it replaces the "..." in the
    // counter.
    platform::Application().ProcessMessages();
    EXPECT_EQ(counter(), "1/1");

    // Queried again before the count came: the count shown is the later query's.
    AddRow("2", "DIR", "x", 1);
    // Two requeries run back to back before any messages are processed. Once processed, the panel
    // shows the count of the second query, three rows, and not the count of the first.
    form_->RequeryFromQBE();
    AddRow("3", "DIR", "y", 1);
    form_->RequeryFromQBE();
    EXPECT_EQ(counter(), "1/...");
    platform::Application().ProcessMessages();
    EXPECT_EQ(counter(), "1/3");
}

TEST_F(QueryDialogTest, GridKeysAddDeleteAndSweepRows) {
    Start();
    // The dialog is shown without a modal loop, so keys can be pressed into the grid directly.
    Dialog().Show();
    Grid().SetFocus();
    Grid().SetRow(2);
    // Down on the last row appends a new row, prefilled with 等于 and AND, because every existing
    // row names a field.
    PressKey(platform::VK_DOWN);
    EXPECT_EQ(Grid().RowCount(), 4) << "every row has a field: Down on the last row adds one";
    EXPECT_THAT(Row(3), ElementsAre("", "等于"_gb, "", "AND"));
    // Leaving the new row while it still has no field removes it again. The cursor stays on row 2.
    PressKey(platform::VK_DOWN);
    EXPECT_EQ(Grid().RowCount(), 3) << "the empty row is swept, the key discarded";
    EXPECT_EQ(Grid().Row(), 2);

    // Ctrl+Delete removes the current row while more than one data row remains.
    PressKey(platform::VK_DELETE, {platform::ssCtrl});
    EXPECT_EQ(Grid().RowCount(), 2);
    // With one data row left, RowCount 2 means header plus that row, so Ctrl+Delete clears its
    // four cells instead of removing it.
    PressKey(platform::VK_DELETE, {platform::ssCtrl});
    EXPECT_EQ(Grid().RowCount(), 2) << "the only data row is emptied, not deleted";
    EXPECT_THAT(Row(1), ElementsAre("", "", "", ""));
    PressKey(platform::VK_DOWN);
    EXPECT_EQ(Grid().RowCount(), 2) << "a row without a field adds none";

    // Rows 1 and 3 without a field go on the next Up, which is discarded.
    Grid().SetRowCount(4);
    // The grid now has rows 1 to 3, and only row 2 names a field. Row 1 was emptied earlier and
    // row 3 is new and blank.
    Grid().SetCells(0, 2, "MR003");
    Grid().SetRow(3);
    PressKey(platform::VK_UP);
    // Sweeping rows 1 and 3 moves the MR003 row up to row 1, which leaves the header and one data
    // row.
    EXPECT_EQ(Grid().RowCount(), 2);
    EXPECT_EQ(Grid().Cells(0, 1), "MR003");
    Dialog().Hide();
}

TEST_F(QueryDialogTest, ChoosingAFieldPreparesItsValueCell) {
    // UDF51 is made visible before Start, so the field pick list offers it after MR001 to MR005,
    // at index 5.
    Start([](TfrmSingleTest& form) { form.dm()->F("UDF51")->SetVisible(true); });
    Dialog().Show();
    Grid().SetFocus();
    Grid().SetRow(1);
    Grid().SetCol(2);
    TypeText("1");
    Grid().SetCol(0);
    Grid().SetEditorMode(true);
    // Pick-list entry 0 is MR001, the field row 1 already holds, so the typed 1 stays.
    Grid().PickListSelect(0);
    EXPECT_EQ(Grid().Cells(2, 1), "1") << "the same field keeps its value";
    // Entry 5 is UDF51. The field cell shows its DisplayLabel, the old value is cleared, and the
    // value cell is right-aligned as a number cell.
    Grid().PickListSelect(5);
    EXPECT_EQ(Grid().Cells(0, 1), form_->dm()->F("UDF51")->DisplayLabel());
    EXPECT_EQ(Grid().Cells(2, 1), "") << "another field empties it";
    EXPECT_EQ(Grid().AlignmentOf(2, 1), platform::taRightJustify) << "a number";

    // A number's cell drops a text that is no number as it is left.
    Grid().SetCol(2);
    TypeText("1,5");
    Grid().SetCol(3);
    EXPECT_EQ(Grid().Cells(2, 1), "") << "not a number for 等于"_gb;
    // With the operator changed to 存在于, the same comma-joined text counts as numbers and survives
    // leaving the cell.
    Grid().SetCells(1, 1, "存在于"_gb);
    Grid().SetCol(2);
    TypeText("1,5");
    Grid().SetCol(3);
    EXPECT_EQ(Grid().Cells(2, 1), "1,5") << "numbers for 存在于"_gb;
    Dialog().Hide();
}

TEST_F(QueryDialogTest, TheAdvancedPageComposesConditionsAndASortOrder) {
    Start();
    // The first step clicks BbAssign with nothing typed, which yields the single message 请输入条件值.
    // The second step builds two conditions and a sort order, and Query then confirms with BBOK.
    Query({[](TQBEForm& dialog) {
               ASSERT_TRUE(dialog.ExtPageControl1->ClickTab(dialog.TabSheet2));
               platform::ClickControl(*dialog.BbAssign);  // nothing typed yet
           },
           [](TQBEForm& dialog) {
               // Field entry 2 is MR003. As the expected memo shows, operator entry 8 turns the
               // value into like '%销%'.
               dialog.cboField->PickItem(2);  // MR003
               dialog.CbOperator->PickItem(8);
               dialog.cboValue->SetFocus();
               TypeText("销"_gb);
               platform::ClickControl(*dialog.BbAssign);
               // rgLogic item 1 joins the next condition with OR, written on a new line as "  OR".
               dialog.rgLogic->SetItemIndex(1);
               dialog.cboField->PickItem(1);
               dialog.CbOperator->PickItem(0);
               dialog.cboValue->SetFocus();
               // The quote in x'y is doubled in the generated literal, giving 'x''y'.
               TypeText("x'y");
               platform::ClickControl(*dialog.BbAssign);
               // SpeedButton1 moves the selected ListBox1 entries into the sort list: first MR003
               // (entry 2), then MR002 (entry 1). Checking sort entry 0 makes MR003 descending,
               // while the unchecked MR002 sorts ascending.
               dialog.ListBox1->SetSelected(2, true);
               platform::ClickControl(*dialog.SpeedButton1);
               dialog.ListBox1->SetSelected(2, false);
               dialog.ListBox1->SetSelected(1, true);
               platform::ClickControl(*dialog.SpeedButton1);
               dialog.ListBox2->SetChecked(0, true);
           }});
    EXPECT_THAT(DialogTexts(), ElementsAre(HasSubstr("请输入条件值!"_gb)));
    EXPECT_EQ(Dialog().Memo1->Text(), "(CMSMR.MR003 like '%销%')\r\n  OR (CMSMR.MR002 = 'x''y')\r\n"_gb);
    EXPECT_EQ(form_->CurrentOrder, "CMSMR.MR003 desc,CMSMR.MR002 asc");
    Dialog().Show();
    EXPECT_TRUE(Dialog().rgLogic->Enabled());
    // rgLogic is enabled while the memo holds conditions. BBClear resets the page and disables it
    // again.
    platform::ClickControl(*Dialog().BBClear);
    EXPECT_FALSE(Dialog().rgLogic->Enabled());
    Dialog().Hide();
}

TEST_F(QueryDialogTest, SortEntriesAreDraggedWithinTheirList) {
    Start();
    Dialog().Show();
    ASSERT_TRUE(Dialog().ExtPageControl1->ClickTab(Dialog().TabSheet2));
    platform::TCheckListBox& sort = *Dialog().ListBox2;
    // Fills the sort list with the first three field entries, MR001 to MR003, and checks the first
    // one.
    for (int i = 0; i < 3; ++i) sort.Items()->Add((*Dialog().ListBox1->Items())[i]);
    sort.SetChecked(0, true);
    // Gives a point 4 pixels into the item at the given index, based on the list's own item
    // height.
    const auto at = [&sort](int index) { return platform::TPoint{40, index * sort.ItemHeight() + 4}; };
    // Dragging item 0 onto item 2 moves MR001 to the end, and its checked state travels with it.
    ASSERT_TRUE(platform::DragControl(sort, at(0), sort, at(2)));
    EXPECT_EQ(FieldEntryToken((*sort.Items())[2]), "MR001");
    EXPECT_TRUE(sort.Checked(2)) << "the entry keeps its direction";
    // After the first drag the order is MR002, MR003, MR001. Dropping index 1 at y 120, below the
    // last item, gives MR002, MR001, MR003.
    ASSERT_TRUE(platform::DragControl(sort, at(1), sort, {40, 120}));
    EXPECT_EQ(FieldEntryToken((*sort.Items())[2]), "MR003") << "dropped below the last entry: to the end";
    // A drag that starts in ListBox1 is refused by the sort list, so DragControl returns false.
    EXPECT_FALSE(platform::DragControl(*Dialog().ListBox1, at(0), sort, at(0))) << "only its own entries";
    Dialog().Hide();
}

TEST_F(QueryDialogTest, ALongFieldEntryShowsItsHintOverTheList) {
    Start();
    Dialog().Show();
    ASSERT_TRUE(Dialog().ExtPageControl1->ClickTab(Dialog().TabSheet2));
    platform::TCheckListBox& fields = *Dialog().ListBox1;
    // At 80 pixels wide, entries are wider than the list, so hovering over one brings up
    // FieldHint.
    fields.SetWidth(80);
    // y = 18 * 2 + 4 addresses the third entry at an item height of 18, which matches the MR003
    // hint expected.
    ASSERT_TRUE(platform::MoveMouseOver(fields, {10, 18 * 2 + 4}));
    EXPECT_TRUE(Dialog().FieldHint->Active());
    // The hint shows the whole entry, with its tab shown as a blank between label and field name.
    EXPECT_EQ(Dialog().FieldHint->Caption(), "MR003          MR003");
    EXPECT_GE(Dialog().FieldHint->Width(), 80);
    // Moving the mouse off the list onto the tab sheet deactivates the hint.
    ASSERT_TRUE(platform::MoveMouseOver(*Dialog().TabSheet2, {300, 300}));
    EXPECT_FALSE(Dialog().FieldHint->Active());
    Dialog().Hide();
}

TEST_F(QueryDialogTest, AConditionTheServerRefusesRunsNothingAndSaysSo) {
    Start();
    // Row count of the first load, used later to check that the table kept all its rows.
    const int rows = form_->dm()->cdsMain->RecordCount();
    Query({[](TQBEForm& dialog) {
        ASSERT_TRUE(dialog.ExtPageControl1->ClickTab(dialog.TabSheet2));
        // The memo text closes a parenthesis it never opened. The server refuses it, and its
        // message, which mentions a parenthesis, is shown to the user.
        dialog.Memo1->SetText("1=1); DELETE FROM CMSMR; --");
    }});
    ASSERT_GE(DialogTexts().size(), 1u);
    EXPECT_THAT(DialogTexts()[0], HasSubstr("parenthesis"));
    // Reopening with empty where and order reloads the whole table, and its row count must equal
    // the one taken before.
    form_->dm()->cdsMain->Close();
    form_->SetQuery(form_->dm()->cdsMain, "", "");
    EXPECT_EQ(form_->dm()->cdsMain->RecordCount(), rows);
}

TEST_F(QueryDialogTest, SchemesAreSavedListedRunRenamedAndDeleted) {
    Start();
    Dialog().Show();
    Grid().SetFocus();
    TypeInto(Dialog(), 2, 2, "DIR");
    // Saving adds the scheme to the dialog's list and to the form's menu. While schemes exist,
    // btnQuery is a drop-down button.
    SaveScheme("直销"_gb);
    EXPECT_THAT(SchemeNames(), ElementsAre("直销"_gb));
    EXPECT_THAT(MenuNames(), ElementsAre("直销"_gb));
    EXPECT_EQ(form_->btnQuery->Style(), platform::tbsDropDown);

    // Saving under the same name asks first; declining keeps the naming dialog open.
    ui().AnswerNextDialog(platform::mrCancel);
    // The cancelled answer to the duplicate-name question keeps the naming dialog open. A blank
    // name is then refused with its own message, and the step cancels.
    ui().AddModalStep([](platform::TCustomForm& form) {
        auto& naming = static_cast<TfrmDocuCondition&>(form);
        naming.edConName->SetText("直销"_gb);
        platform::ClickControl(*naming.btnOk);
        EXPECT_TRUE(naming.Visible()) << "the name is asked again";
        naming.edConName->SetText("   ");
        platform::ClickControl(*naming.btnOk);
        platform::ClickControl(*naming.btnCancel);
    });
    platform::ClickControl(*Dialog().btnInsert);
    EXPECT_THAT(DialogTexts(), ElementsAre(HasSubstr("此方案名已存在"_gb), HasSubstr("方案名不可空白"_gb)));
    Dialog().Hide();

    // Run from the form's menu: the list holds the scheme's rows.
    ASSERT_TRUE(platform::ClickMenuItem(*form_->mnCondition->Items()->Items(0)));
    // Running the scheme requeries with its saved grid row MR002 = DIR.
    EXPECT_THAT(Codes(), ElementsAre("DIR"));
    EXPECT_EQ(form_->CurrentOrder, "") << "a scheme's empty sort order stays empty";

    // Renamed in place: the list, the stored scheme and the form's menu follow.
    Dialog().Show();
    platform::TListView& list = *Dialog().lstCondition;
    list.SetFocus();
    list.SetItemIndex(0);
    // EditCaption starts in-place editing of the first scheme's name. A 21-byte name is tried
    // first. The caption is then edited again to DIR only, which the list, the menu and the stored
    // scheme must all show.
    ASSERT_TRUE(list.Items()->Item(0)->EditCaption());
    TypeText("21 bytes is too long!");
    PressKey(platform::VK_RETURN);
    list.Items()->Item(0)->EditCaption();
    TypeText("DIR only");
    PressKey(platform::VK_RETURN);
    EXPECT_THAT(SchemeNames(), ElementsAre("DIR only"));
    EXPECT_THAT(MenuNames(), ElementsAre("DIR only"));
    // ListSchemes reloads the list from the server, so seeing the new name there shows the stored
    // scheme itself was renamed.
    form_->QBEForm->ListSchemes();
    EXPECT_THAT(SchemeNames(), ElementsAre("DIR only")) << "the server renamed it";

    list.SetItemIndex(0);
    // Answering yes to the delete question removes the scheme from the list and the menu. With no
    // scheme left, btnQuery returns to a plain button.
    ui().AnswerNextDialog(platform::mrYes);
    platform::ClickControl(*Dialog().btnDelete);
    EXPECT_THAT(SchemeNames(), ElementsAre());
    EXPECT_THAT(MenuNames(), ElementsAre());
    EXPECT_EQ(form_->btnQuery->Style(), platform::tbsButton);
    Dialog().Hide();
}

TEST_F(QueryDialogTest, OpeningASchemeRestoresItsPageOnly) {
    // Seeds DOCUS with three schemes of user QV and one of CLERK, all for PTCI08. ActivePage 0
    // marks a grid scheme and 1 an advanced scheme. The broken row's text has no row limit, so it
    // cannot be decoded.
    Execute(
        "INSERT INTO DOCUS (NCONDITION, CREATOR, PROGRAMME, CREATE_DATE, VCONDITION, ActivePage) VALUES "
        "('grid', 'QV', 'PTCI08', '20240105', ?, 0), ('advanced', 'QV', 'PTCI08', '20240106', ?, 1), "
        "('broken', 'QV', 'PTCI08', '20240107', 'no limit', 1), ('other user', 'CLERK', 'PTCI08', '', '', 0)",
        {Variant(u"1000\aMR003\r\n包含\r\n销\r\nAND\bMR002\r\n等于\r\n   \r\nOR\b"),
         Variant(u"200\a(CMSMR.MR002 = 'DIR')\x03MR002         \tMR002\b1\t\x03"
                 u"0\x03")});
    Start();
    Dialog().Show();
    // Only QV's schemes are listed, ordered by name: index 0 is advanced, 1 is broken and 2 is
    // grid.
    EXPECT_THAT(SchemeNames(), ElementsAre("advanced", "broken", "grid")) << "the user's own, by name";
    Dialog().Memo1->SetText("kept");
    platform::TListView& list = *Dialog().lstCondition;
    // Index 2 is the grid scheme. Opening it switches to TabSheet1, fills the grid and cbTopRow,
    // and leaves the memo untouched.
    list.SetItemIndex(2);
    platform::ClickControl(*Dialog().btnOpen);
    EXPECT_EQ(Dialog().ExtPageControl1->ActivePage(), Dialog().TabSheet1);
    EXPECT_THAT(Row(1), ElementsAre("MR003", "包含"_gb, "销"_gb, "AND"));
    EXPECT_THAT(Row(2), ElementsAre("MR002", "等于"_gb, "", "OR")) << "blanks are emptied";
    EXPECT_EQ(Dialog().cbTopRow->Text(), "1000");
    EXPECT_EQ(Dialog().Memo1->Text(), "kept") << "the advanced page stays";

    // Index 0 is the advanced scheme. Opening it fills the memo, the sort list and cbTopRow, and
    // its sort flag 1 shows as a checked entry.
    list.SetItemIndex(0);
    platform::ClickControl(*Dialog().btnOpen);
    EXPECT_EQ(Dialog().ExtPageControl1->ActivePage(), Dialog().TabSheet2);
    EXPECT_EQ(Dialog().Memo1->Text(), "(CMSMR.MR002 = 'DIR')");
    ASSERT_EQ(Dialog().ListBox2->Count(), 1);
    EXPECT_TRUE(Dialog().ListBox2->Checked(0));
    EXPECT_EQ(Dialog().cbTopRow->Text(), "200");
    EXPECT_EQ(Grid().Cells(0, 1), "MR003") << "the grid stays";

    // Index 1 cannot be decoded, so opening it shows 开启查询方案失败.
    list.SetItemIndex(1);
    platform::ClickControl(*Dialog().btnOpen);
    EXPECT_THAT(DialogTexts(), ElementsAre(HasSubstr("开启查询方案失败"_gb)));
    Dialog().Hide();
}

// A scheme run from the form's menu that cannot be read, that names a field the dialog does not offer
// or that the server refuses runs nothing: the result of the query before stays, and a message
// names the scheme.
TEST_F(QueryDialogTest, ASchemeThatCannotRunLeavesTheResultAndSaysSo) {
    // Four schemes are seeded. good queries MR002 = DIR and broken lacks a row limit. gone names
    // NOFIELD, a field the grid does not offer, and refused is an advanced scheme whose where text
    // the server rejects.
    Execute(
        "INSERT INTO DOCUS (NCONDITION, CREATOR, PROGRAMME, CREATE_DATE, VCONDITION, ActivePage) VALUES "
        "('good', 'QV', 'PTCI08', '20240105', ?, 0), ('broken', 'QV', 'PTCI08', '20240105', 'no limit', 0), "
        "('gone', 'QV', 'PTCI08', '20240105', ?, 0), ('refused', 'QV', 'PTCI08', '20240105', ?, 1)",
        {Variant(u"500\aMR002\r\n等于\r\nDIR\r\nAND\b"), Variant(u"500\aNOFIELD\r\n等于\r\nDLR\r\nAND\b"),
         Variant(u"500\a1=1); DELETE FROM CMSMR; --\x03\x03"
                 u"0\x03")});
    Start();
    // Clicks the menu item whose caption equals the name, and returns false if no item has that
    // caption.
    const auto run = [this](const std::string& name) {
        for (int i = 0; i < form_->mnCondition->Items()->Count(); ++i)
            if (platform::TMenuItem* item = form_->mnCondition->Items()->Items(i); item->Caption() == name)
                return platform::ClickMenuItem(*item);
        return false;
    };
    ASSERT_TRUE(run("good"));
    ASSERT_THAT(Codes(), ElementsAre("DIR"));
    // Where text of the successful run. Every failed scheme must leave it in place.
    const std::string where = form_->CurrentWhere;
    for (const std::string name : {"broken", "gone", "refused"}) {
        SCOPED_TRACE(name);
        // Each failing scheme must add exactly one message, naming it as 查询方案[name]无法执行.
        const size_t before = DialogTexts().size();
        ASSERT_TRUE(run(name));
        EXPECT_THAT(Codes(), ElementsAre("DIR"));
        EXPECT_EQ(form_->CurrentWhere, where);
        ASSERT_EQ(DialogTexts().size(), before + 1);
        EXPECT_THAT(DialogTexts().back(), HasSubstr("查询方案["_gb + name + "]无法执行"_gb));
    }
    // The last scheme tried is refused, and its message carries the server's parenthesis text.
    EXPECT_THAT(DialogTexts().back(), HasSubstr("parenthesis")) << "with the server's reason";

    // Opened in the dialog, the scheme on a field it does not offer leaves the grid as it was.
    Dialog().Show();
    platform::TListView& list = *Dialog().lstCondition;
    for (int i = 0; i < list.Items()->Count(); ++i)
        if (list.Items()->Item(i)->Caption() == "gone") list.SetItemIndex(i);
    // Opening gone fails on its unknown field. The grid keeps the row that was there before, MR002
    // = DIR.
    platform::ClickControl(*Dialog().btnOpen);
    EXPECT_THAT(DialogTexts().back(), HasSubstr("开启查询方案失败"_gb));
    EXPECT_THAT(Row(1), ElementsAre("MR002", "等于"_gb, "DIR", "AND"));
    Dialog().Hide();
}

TEST_F(QueryDialogTest, ViewsStepThroughTheFourStyles) {
    Start();
    Dialog().Show();
    platform::TListView& list = *Dialog().lstCondition;
    // lstCondition starts in icon view. Each ToolButton1 click steps to the next style, and after
    // report it wraps back to icon.
    EXPECT_EQ(list.ViewStyle(), platform::vsIcon);
    const platform::TViewStyle expected[] = {platform::vsSmallIcon, platform::vsList, platform::vsReport,
                                             platform::vsIcon};
    for (platform::TViewStyle style : expected) {
        ASSERT_TRUE(platform::ClickControl(*Dialog().ToolButton1));
        EXPECT_EQ(list.ViewStyle(), style);
    }
    // Choosing report from the menu checks miViewReport and unchecks miViewIcon. Report view shows
    // the 方案名称 column.
    ASSERT_TRUE(platform::ClickMenuItem(*Dialog().miViewReport));
    EXPECT_EQ(list.ViewStyle(), platform::vsReport);
    EXPECT_TRUE(Dialog().miViewReport->Checked());
    EXPECT_FALSE(Dialog().miViewIcon->Checked());
    EXPECT_EQ(list.Column(0)->Caption(), "方案名称"_gb);
    Dialog().Hide();
}

}  // namespace
}  // namespace framework::testing
