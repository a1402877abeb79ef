/*
 * Tests the data grid against a 30-record client dataset: how its columns follow the fields or a
 * Selected list, how its current row tracks the dataset cursor, how painting reads rows without
 * scrolling, when cell edits reach fields, title clicks, property paths, and what closing the
 * dataset or freeing the source leaves. The fixture's grid is 6 * 21 pixels high with 20-pixel
 * rows, which gives a title and five data rows, so the paging and painting counts depend on those
 * numbers. A second fixture checks how a field linked to a mapped combo box through the dataset's
 * ControlType list is painted.
 */
#include <gtest/gtest.h>

#include "platform/db/ClientDataSet.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/db/wwClientDataSet.h"
#include "platform/vcl/Canvas.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/Properties.h"
#include "platform/vcl/StringList.h"
#include "platform/vcl/UserInput.h"
#include "platform/vcl/wwDBComboBox.h"
#include "platform/vcl/wwDBGrid.h"
#include "tests/platform/vcl/Headless.h"

using namespace platform;

namespace {

using Log = std::vector<std::string>;

// A shown form with a grid over 30 records (CODE "R01".."R30", QTY 1..30) showing 5 data rows.
class DataGridTest : public HeadlessTest {
  protected:
    DataGridTest() {
        cds = new TClientDataSet(&form);
        cds->FieldDefs()->Add("CODE", ftString, 6);
        cds->FieldDefs()->Add("QTY", ftInteger);
        cds->CreateDataSet();
        for (int i = 1; i <= 30; ++i) {
            cds->Append();
            // Pads one-digit numbers with a zero, so 1 gives "R01" and 10 gives "R10".
            cds->FieldByName("CODE")->SetAsString(std::string(i < 10 ? "R0" : "R") + std::to_string(i));
            cds->FieldByName("QTY")->SetAsInteger(i);
            cds->Post();
        }
        cds->First();
        ds = new TDataSource(&form);
        ds->SetDataSet(cds);
        grid = new TwwDBGrid(&form);
        grid->SetParent(&form);
        grid->SetDefaultRowHeight(20);
        // With 20-pixel rows this height gives RowCount 6, a title plus five records; changing
        // either number changes the paging and painting expectations below.
        grid->SetBounds(0, 0, 300, 6 * 21);
        grid->SetDataSource(ds);
        form.Show();
    }

    // Reads the current record's code, which is how the tests see where the grid moved the cursor.
    std::string Code() { return cds->FieldByName("CODE")->AsString(); }

    TForm form{nullptr};
    TClientDataSet* cds;
    TDataSource* ds;
    TwwDBGrid* grid;
};

}  // namespace

TEST_F(DataGridTest, ColumnsComeFromTheVisibleFields) {
    ASSERT_EQ(grid->Columns()->Count(), 2);
    EXPECT_EQ(grid->ColCount(), 3) << "indicator and two fields";
    EXPECT_EQ(grid->RowCount(), 6) << "a title and as many records as fit";
    EXPECT_EQ(grid->ColumnOf(1)->Field(), cds->FieldByName("CODE"));
    cds->FieldByName("CODE")->SetDisplayLabel("Code");
    EXPECT_EQ(grid->Columns()->Items(0)->Title()->Caption(), "Code");

    // While columns come from the fields, hiding a field drops its column.
    cds->FieldByName("QTY")->SetVisible(false);
    EXPECT_EQ(grid->Columns()->Count(), 1);

    // Each Selected line is a field name, then an optional width in characters and a title,
    // tab-separated; the list also sets the order, so QTY becomes column 1 at 4 characters titled
    // Quantity and CODE keeps its defaults.
    grid->Selected()->SetText("QTY\t4\tQuantity\r\nCODE");
    ASSERT_EQ(grid->Columns()->Count(), 2);
    EXPECT_EQ(grid->ColumnOf(1)->Title()->Caption(), "Quantity");
    EXPECT_EQ(grid->ColWidths(1), grid->CharsToPixels(4));
    // Clearing the list goes back to one column per visible field, and QTY is still hidden.
    grid->Selected()->Clear();
    EXPECT_EQ(grid->Columns()->Count(), 1) << "back to the visible fields";
}

TEST_F(DataGridTest, TheCurrentRowIsTheCursor) {
    EXPECT_EQ(grid->Row(), 1);
    grid->SetFocus();
    // Down twice from R01 reaches R03 on row 3; Page Down then moves five records to R08, and the
    // grid scrolls so the cursor sits on the last visible row, 5.
    PressKey(VK_DOWN);
    PressKey(VK_DOWN);
    EXPECT_EQ(Code(), "R03");
    EXPECT_EQ(grid->Row(), 3);
    PressKey(VK_NEXT);
    EXPECT_EQ(Code(), "R08");
    EXPECT_EQ(grid->Row(), 5) << "the window scrolled; the cursor stays in view";
    PressKey(VK_END, {ssCtrl});
    EXPECT_EQ(Code(), "R30");
    cds->First();
    EXPECT_EQ(grid->Row(), 1);

    // Column 2 is QTY, after the indicator and CODE, and row 3 is the third data row, so a click
    // inside it makes R03 current with QTY selected.
    const TRect third = grid->CellRect(2, 3);
    ClickControlAt(*grid, {third.Left + 2, third.Top + 2});
    EXPECT_EQ(Code(), "R03");
    EXPECT_EQ(grid->SelectedField(), cds->FieldByName("QTY"));
}

TEST_F(DataGridTest, PaintingReadsEachRowWithoutMovingTheCursor) {
    // The cursor is put on record 2 before painting so the test can show painting neither scrolls
    // nor leaves the cursor elsewhere.
    cds->SetRecNo(2);
    Log colours;
    // The handler runs once per visible cell with the field reading the painted row: 5 rows times
    // 2 fields gives 10 entries, from CODE=R01 to QTY=5.
    grid->OnCalcCellColors = [&](TObject*, TField* field, TGridDrawState, bool, TFont*, TBrush* brush) {
        colours.push_back(field->FieldName() + "=" + field->AsString());
        if (field->FieldName() == "QTY" && field->AsInteger() == 3) brush->SetColor(clRed);
    };
    int scrolls = 0;
    cds->AfterScroll = [&](TDataSet*) { ++scrolls; };
    grid->Repaint();
    EXPECT_EQ(scrolls, 0);
    EXPECT_EQ(cds->RecNo(), 2);
    ASSERT_EQ(colours.size(), 10u);
    EXPECT_EQ(colours[0], "CODE=R01");
    EXPECT_EQ(colours[9], "QTY=5");
    const auto& ops = grid->Canvas()->Operations();
    // The cell drawn with text "3" is record 3's QTY, the one the handler painted red.
    const auto red =
        std::find_if(ops.begin(), ops.end(), [](const CanvasOperation& op) { return op.text == "3"; });
    ASSERT_NE(red, ops.end());
    EXPECT_EQ(red->brushColor, clRed);
}

TEST_F(DataGridTest, EditingACellWritesTheFieldWhenItIsLeft) {
    grid->SetFocus();
    // Typing in the QTY cell opens the editor and edits the record, but the value reaches the
    // field only when the cell is left.
    grid->SetSelectedField(cds->FieldByName("QTY"));
    TypeText("42");
    EXPECT_EQ(cds->State(), dsEdit);
    EXPECT_EQ(cds->FieldByName("QTY")->AsInteger(), 1) << "written when the cell is left";
    // Left leaves the cell and writes 42; Down then posts record 1 and moves to record 2, whose
    // QTY is 2.
    PressKey(VK_LEFT);
    PressKey(VK_DOWN);
    EXPECT_EQ(cds->FieldByName("QTY")->AsInteger(), 2) << "posted and moved on";
    cds->First();
    EXPECT_EQ(cds->FieldByName("QTY")->AsInteger(), 42);

    // A read-only grid ignores typing without opening the editor.
    grid->SetReadOnly(true);
    TypeText("7");
    EXPECT_FALSE(grid->EditorMode());
}

TEST_F(DataGridTest, TitleButtonsReportTheirField) {
    grid->SetTitleButtons(true);
    Log clicked;
    grid->OnTitleButtonClick = [&](TObject*, const std::string& field) { clicked.push_back(field); };
    // The title cell of column 2 belongs to QTY, and the event reports that field name, not a
    // caption.
    const TRect title = grid->CellRect(2, 0);
    ClickControlAt(*grid, {title.Left + 2, title.Top + 2});
    EXPECT_EQ(clicked, Log{"QTY"});
}

TEST_F(DataGridTest, ColumnTitlesAreReachedByPath) {
    grid->Columns()->Items(1)->Title()->SetCaption("x");
    // Walks grid, Columns, item 1 and Title through the property functions, the way a caption path
    // would, then checks the change shows on the same column; item 1 of Columns is grid column 2.
    TPersistent* columns = GetObjectProp(grid, "Columns");
    auto* collection = dynamic_cast<TCollection*>(columns);
    ASSERT_NE(collection, nullptr);
    TPersistent* title = GetObjectProp(collection->Items(1), "Title");
    EXPECT_TRUE(SetPropValue(title, "Caption", "Quantity"));
    EXPECT_EQ(grid->ColumnOf(2)->Title()->Caption(), "Quantity");
    // A set string without dgIndicator removes the indicator column, so the offset is 0 and two
    // fields give ColCount 2.
    EXPECT_TRUE(SetPropValue(grid, "Options", "[dgTitles,dgRowLines]"));
    EXPECT_EQ(grid->IndicatorOffset(), 0);
    EXPECT_EQ(grid->ColCount(), 2);
}

TEST_F(DataGridTest, ClosingTheDataSetEmptiesTheGrid) {
    cds->Close();
    // With the dataset closed there are no fields and so no columns, yet the grid keeps a title
    // row and one data row.
    EXPECT_EQ(grid->Columns()->Count(), 0);
    EXPECT_EQ(grid->RowCount(), 2);
    grid->Repaint();
    EXPECT_EQ(grid->Canvas()->Operations().size(), 4u) << "an indicator and an empty column, two rows high";
    // Freeing the source clears the grid's reference to it.
    Free(ds);
    EXPECT_EQ(grid->DataSource(), nullptr);
}

// Uses only the headless base; the test below builds its own form, dataset, combo and grid.
class DataGridCustomEditTest : public HeadlessTest {};

TEST_F(DataGridCustomEditTest, AFieldShownThroughAMappedComboShowsItsItemText) {
    TForm form{nullptr};
    auto* kinds = new TwwClientDataSet(&form);
    kinds->FieldDefs()->Add("KIND", ftString, 1);
    kinds->FieldDefs()->Add("NAME", ftString, 10);
    kinds->CreateDataSet();
    for (const char* kind : {"1", "2", "Z"}) {
        kinds->Append();
        kinds->FieldByName("KIND")->SetAsString(kind);
        kinds->FieldByName("NAME")->SetAsString(std::string("name ") + kind);
        kinds->Post();
    }
    auto* combo = new TwwDBComboBox(&form);
    combo->SetName("cboKind");
    combo->SetMapList(true);
    // Each item maps a display text to a stored value; no item stores "Z".
    combo->Items()->SetText("1:Channel\t1\r\n2:Type\t2");
    auto* source = new TDataSource(&form);
    source->SetDataSet(kinds);
    auto* grid = new TwwDBGrid(&form);
    grid->SetParent(&form);
    grid->SetBounds(0, 0, 300, 100);
    grid->SetDataSource(source);
    form.Show();

    // Repaints and collects every non-empty text drawn on the canvas, so the checks look for whole
    // cell texts.
    const auto painted = [grid] {
        grid->Repaint();
        std::vector<std::string> texts;
        for (const CanvasOperation& op : grid->Canvas()->Operations())
            if (!op.text.empty()) texts.push_back(op.text);
        return texts;
    };
    const auto has = [](const std::vector<std::string>& texts, const std::string& text) {
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    };
    EXPECT_TRUE(has(painted(), "1")) << "without a control type the value shows";

    // The entry names the field, the kind of control and the combo's name, cboKind, and from then
    // on KIND is painted through the combo's item texts.
    kinds->ControlType()->Add("KIND;CustomEdit;cboKind");
    auto texts = painted();
    EXPECT_TRUE(has(texts, "1:Channel"));
    EXPECT_TRUE(has(texts, "2:Type"));
    EXPECT_TRUE(has(texts, "Z")) << "a value of no item shows as it is";
    EXPECT_TRUE(has(texts, "name 1")) << "other fields are untouched";
    EXPECT_FALSE(has(texts, "1"));

    // Without MapList the combo no longer translates, so the stored "1" is painted again.
    combo->SetMapList(false);
    EXPECT_TRUE(has(painted(), "1"));
}
