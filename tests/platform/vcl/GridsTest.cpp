/*
 * Tests TStringAlignGrid on a shown headless form. It covers size limits, keyboard and mouse
 * navigation, and in-place editing with masks, pick lists and check boxes. It also covers
 * validation, cell geometry, scrolling, painting with column, row and cell settings, and row
 * deletion. The fixture builds a 4×3 grid with no fixed columns and 20-pixel rows, in which row 0
 * paints as fixed and the current cell starts at 0,1. It logs every OnSetEditText call as
 * "col,row=text", so tests can compare the log with the edits made.
 */
#include <gtest/gtest.h>

#include "platform/vcl/Canvas.h"
#include "platform/vcl/Edit.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/StringAlignGrid.h"
#include "platform/vcl/StringList.h"
#include "platform/vcl/UserInput.h"
#include "tests/platform/vcl/Headless.h"

using namespace platform;

namespace {

using Log = std::vector<std::string>;

class GridsTest : public HeadlessTest {
  protected:
    // The grid is created with the form as both owner and parent, and the fixture never deletes it
    // itself.
    GridsTest() {
        grid = new TStringAlignGrid(&form);
        grid->SetParent(&form);
        grid->SetBounds(0, 0, 300, 130);
        grid->SetColCount(4);
        grid->SetRowCount(3);
        grid->SetFixedCols(0);
        grid->SetDefaultRowHeight(20);
        grid->OnSetEditText = [this](TObject*, int32_t col, int32_t row, const std::string& text) {
            log.push_back(std::to_string(col) + "," + std::to_string(row) + "=" + text);
        };
        form.Show();
    }

    // Gives the current cell as "col,row", for comparing with expected strings.
    std::string Current() const { return std::to_string(grid->Col()) + "," + std::to_string(grid->Row()); }

    TForm form{nullptr};
    TStringAlignGrid* grid;
    Log log;
};

}  // namespace

TEST_F(GridsTest, SizesKeepFixedCellsBelowTheCounts) {
    // Three fixed rows would leave no data row in a three-row grid, so the call is refused.
    EXPECT_THROW(grid->SetFixedRows(3), EInvalidGridOperation);
    grid->SetRowCount(1);
    EXPECT_EQ(grid->FixedRows(), 0) << "fixed rows shrink with the grid";
    EXPECT_EQ(grid->Row(), 0);
    // Column 17 lies outside the four columns: reading its width gives the default, but writing it
    // throws. In the same way, cell 4,0 throws on write and reads as empty.
    EXPECT_EQ(grid->ColWidths(17), grid->DefaultColWidth());
    EXPECT_THROW(grid->SetColWidths(17, 5), EInvalidGridOperation);
    EXPECT_THROW(grid->SetCells(4, 0, "x"), EInvalidGridOperation);
    EXPECT_EQ(grid->Cells(4, 0), "");
}

TEST_F(GridsTest, CellsShrinkAwayWithTheGrid) {
    grid->SetCells(1, 2, "AND");
    grid->SetRowCount(2);
    grid->SetRowCount(3);
    // Shrinking dropped the contents of row 2, so restoring the count brings the row back empty.
    EXPECT_EQ(grid->Cells(1, 2), "") << "a row that left the grid came back empty";
}

TEST_F(GridsTest, KeysMoveTheCurrentCellWithinTheDataCells) {
    EXPECT_EQ(Current(), "0,1");
    // Right goes to 1,1 and Down to 1,2. Down again stays, since that is the last row. Up goes to
    // 1,1, and Up again stays, since row 0 is fixed. End jumps to column 3 and Home back to column
    // 0.
    const std::vector<std::pair<uint16_t, std::string>> steps = {
        {VK_RIGHT, "1,1"}, {VK_DOWN, "1,2"}, {VK_DOWN, "1,2"}, {VK_UP, "1,1"},
        {VK_UP, "1,1"},    {VK_END, "3,1"},  {VK_HOME, "0,1"},
    };
    for (const auto& [key, expected] : steps) {
        PressKey(key);
        EXPECT_EQ(Current(), expected);
    }
    auto* edit = new TEdit(&form);
    edit->SetParent(&form);
    PressKey(VK_TAB);
    EXPECT_EQ(form.ActiveControl(), edit) << "without goTabs Tab leaves the grid";
}

TEST_F(GridsTest, TabWalksCellsWithGoTabs) {
    // Tab from the last column 3,1 wraps to the start of the next row, 0,2. Shift+Tab goes back to
    // 3,1.
    grid->SetOptions(grid->Options() + TGridOptions{goTabs});
    grid->SetCol(3);
    PressKey(VK_TAB);
    EXPECT_EQ(Current(), "0,2");
    PressKey(VK_TAB, {ssShift});
    EXPECT_EQ(Current(), "3,1");
}

TEST_F(GridsTest, SelectCellCanRefuseAMove) {
    // Refuses any move into column 2, so SetCol(2) leaves the grid at column 0.
    grid->OnSelectCell = [](TObject*, int32_t col, int32_t, bool& canSelect) { canSelect = col != 2; };
    grid->SetCol(2);
    EXPECT_EQ(grid->Col(), 0);
    auto clickCell = [&](int32_t col, int32_t row) {
        const TRect cell = grid->CellRect(col, row);
        // Clicks 3 pixels inside the cell's top-left corner.
        ClickControlAt(*grid, {cell.Left + 3, cell.Top + 3});
    };
    clickCell(2, 2);
    // The refused click on 2,2 leaves both column and row unchanged. The click on 3,2 moves both.
    EXPECT_EQ(Current(), "0,1");
    clickCell(3, 2);
    EXPECT_EQ(Current(), "3,2");
}

TEST_F(GridsTest, TypingEditsTheCurrentCell) {
    grid->SetOptions(grid->Options() + TGridOptions{goEditing});
    grid->SetCells(0, 1, "old");
    // The first key opens the editor and replaces "old". The log gets one entry per keystroke.
    TypeText("ab");
    EXPECT_TRUE(grid->EditorMode());
    EXPECT_EQ(grid->Cells(0, 1), "ab") << "the first character replaced the text";
    PressKey(VK_LEFT);
    TypeText("X");
    EXPECT_EQ(grid->Cells(0, 1), "aXb");
    PressKey(VK_ESCAPE);
    EXPECT_FALSE(grid->EditorMode());
    EXPECT_EQ(log, (Log{"0,1=a", "0,1=ab", "0,1=aXb"}));

    PressKey(VK_RETURN);
    EXPECT_TRUE(grid->EditorMode()) << "Enter opens the editor";
    PressKey(VK_DOWN);
    EXPECT_FALSE(grid->EditorMode()) << "moving closes it";
}

TEST_F(GridsTest, CellRectAndMouseCoordAgree) {
    grid->SetColWidths(1, 100);
    const TRect rect = grid->CellRect(2, 1);
    // Column 0 has the default width 64 and column 1 is 100, with 1-pixel grid lines. So cell 2,1
    // starts at x = 166 and y = 21 and is 64×20.
    EXPECT_EQ(rect, Bounds(64 + 1 + 100 + 1, 20 + 1, 64, 20));
    EXPECT_EQ(grid->MouseCoord(rect.Left, rect.Top), (TGridCoord{2, 1}));
    EXPECT_EQ(grid->MouseCoord(rect.Right, rect.Top).X, 2) << "the grid line belongs to the cell before it";
    EXPECT_EQ(grid->MouseCoord(rect.Right + 1, rect.Top).X, 3);
    // A point below the last row maps to a default-constructed coordinate.
    EXPECT_EQ(grid->MouseCoord(5, 500), TGridCoord{});
}

TEST_F(GridsTest, TheCurrentCellScrollsIntoView) {
    grid->SetRowCount(50);
    grid->SetRow(40);
    // Moving down to row 40 scrolls just enough to put it at the bottom of the view.
    EXPECT_EQ(grid->TopRow() + grid->VisibleRowCount() - 1, 40);
    EXPECT_EQ(grid->CellRect(0, 2).Height(), 0) << "scrolled out of view";
    grid->SetRow(3);
    // Moving up to a row above the view scrolls it to the top.
    EXPECT_EQ(grid->TopRow(), 3);
}

TEST_F(GridsTest, PaintingDrawsEveryCellInViewWithItsSettings) {
    grid->SetCells(1, 1, "right");
    grid->ColSettings(1).alignment = taRightJustify;
    grid->RowSettings(2).color = clYellow;
    grid->CellSettings(1, 2).color = clRed;
    grid->CellSettings(2, 1).Font(*grid->Font()).SetStyle({fsBold});
    Log drawn;
    grid->OnDrawCell = [&](TObject*, int32_t col, int32_t row, const TRect&, TGridDrawState state) {
        drawn.push_back(std::to_string(col) + "," + std::to_string(row) +
                        (state.Contains(gdFixed) ? "F" : ""));
    };
    grid->Repaint();
    // Cells are drawn row by row, left to right, with the fixed row 0 first.
    EXPECT_EQ(drawn,
              (Log{"0,0F", "1,0F", "2,0F", "3,0F", "0,1", "1,1", "2,1", "3,1", "0,2", "1,2", "2,2", "3,2"}));

    const auto& ops = grid->Canvas()->Operations();
    // One drawing operation per cell in the same order, so ops[5] is cell 1,1, ops[6] is 2,1,
    // ops[8] is 0,2 and ops[9] is 1,2.
    ASSERT_EQ(ops.size(), 12u);
    const CanvasOperation& right = ops[5];
    EXPECT_EQ(right.text, "right");
    // Right-aligned text ends 2 pixels before the cell's right edge.
    EXPECT_EQ(right.points[0].X, right.rect.Right - grid->Canvas()->TextWidth("right") - 2);
    EXPECT_EQ(ops[9].brushColor, clRed) << "the cell's colour wins over its row's";
    EXPECT_EQ(ops[8].brushColor, clYellow);
    EXPECT_EQ(ops[6].fontStyle, TFontStyles{fsBold});
    // Cells without settings take clWindow, and fixed cells take clBtnFace.
    EXPECT_EQ(grid->ColorOf(3, 1), clWindow);
    EXPECT_EQ(grid->ColorOf(3, 0), clBtnFace);
}

TEST_F(GridsTest, CheckBoxCellsToggleBetweenTheirValues) {
    grid->SetOptions(grid->Options() + TGridOptions{goEditing});
    grid->CellSettings(2, 1).checkBox = CheckBoxValues{"Y", "N"};
    grid->SetCells(2, 1, "N");
    const TRect box = grid->CellRect(2, 1);
    // A click toggles the cell from N to Y.
    ClickControlAt(*grid, {box.Left + 3, box.Top + 3});
    EXPECT_EQ(grid->Cells(2, 1), "Y");
    PressKey(VK_SPACE);
    TypeText("x");
    // Space toggles it back, and the typed x neither changes the value nor opens an editor.
    EXPECT_EQ(grid->Cells(2, 1), "N");
    EXPECT_FALSE(grid->EditorMode());
    EXPECT_EQ(log, (Log{"2,1=Y", "2,1=N"}));
    grid->ResetCell(2, 1);
    // ResetCell drops the cell's settings, including its check box.
    EXPECT_EQ(grid->CheckBoxOf(2, 1), nullptr);
}

TEST_F(GridsTest, PickListsComeFromTheCellItsColumnOrItsRow) {
    grid->SetOptions(grid->Options() + TGridOptions{goEditing});
    grid->ColSettings(3).PickList().SetCommaText("AND,OR");
    grid->CellSettings(1, 1).editMask = "!9999/99/99;1;_";
    int picks = 0;
    grid->OnPickListSelect = [&](TObject*) { ++picks; };
    // Column 0 has no pick list, so selecting fails.
    EXPECT_FALSE(grid->PickListSelect(0)) << "the current cell has no pick list";
    grid->SetCol(3);
    EXPECT_TRUE(grid->PickListSelect(1));
    // Index 1 picks "OR". Index 2 lies past the two-item list and fails, so the pick handler ran
    // once.
    EXPECT_FALSE(grid->PickListSelect(2));
    EXPECT_EQ(grid->Cells(3, 1), "OR");
    EXPECT_EQ(picks, 1);
    // A column pick list applies to every row of that column.
    EXPECT_EQ(grid->PickListOf(3, 2)->CommaText(), "AND,OR");
    EXPECT_EQ(grid->EditMaskOf(1, 1), "!9999/99/99;1;_");
    EXPECT_EQ(grid->EditMaskOf(1, 2), "");
    // Two settings entries exist: one for column 3 and one for cell 1,1.
    EXPECT_EQ(grid->AllSettings().size(), 2u);
}

TEST_F(GridsTest, MaskedCellsKeepTheirLiterals) {
    grid->SetOptions(grid->Options() + TGridOptions{goEditing});
    grid->CellSettings(1, 1).editMask = "9999/99/99;1; ";
    grid->SetCol(1);
    grid->SetEditorMode(true);
    EXPECT_EQ(grid->EditText(), "    /  /  ") << "an empty masked cell shows its literals";
    EXPECT_EQ(grid->Cells(1, 1), "") << "opening the editor does not write the cell";
    // The mask takes digits, so x is dropped and the literals are filled around the typed digits.
    TypeText("2004x1231");
    EXPECT_EQ(grid->Cells(1, 1), "2004/12/31") << "a character the mask refuses is dropped";
    PressKey(VK_BACK);
    // Each backspace blanks one digit position, leaving the slash in place.
    PressKey(VK_BACK);
    EXPECT_EQ(grid->Cells(1, 1), "2004/12/  ");
    PressKey(VK_HOME);
    PressKey(VK_DELETE);
    EXPECT_EQ(grid->Cells(1, 1), " 004/12/  ") << "deleting blanks a position, the literals stay";
    TypeText("1");
    EXPECT_EQ(grid->Cells(1, 1), "1004/12/  ");
}

TEST_F(GridsTest, ValidateEditCanChangeOrKeepTheCell) {
    // goAlwaysShowEditor lets typing edit the cell straight away after SetFocus.
    grid->SetOptions(grid->Options() + TGridOptions{goEditing, goAlwaysShowEditor});
    auto* other = new TEdit(&form);
    other->SetParent(&form);
    other->SetTop(200);
    grid->OnValidateEdit = [&](TObject*, int32_t col, int32_t row, std::string& value, bool& accept) {
        log.push_back("validate " + std::to_string(col) + "," + std::to_string(row) + " " + value);
        // The handler may rewrite the value: "x" becomes empty, and "bad" is refused.
        if (value == "x") value.clear();
        accept = value != "bad";
    };
    grid->SetFocus();
    TypeText("bad");
    PressKey(VK_RIGHT);
    EXPECT_EQ(Current(), "0,1") << "a refused value keeps the cell";
    // While the value is refused, moving the focus elsewhere throws EAbort.
    EXPECT_THROW(other->SetFocus(), EAbort);
    EXPECT_TRUE(grid->Focused()) << "and the focus";
    PressKey(VK_BACK);
    PressKey(VK_BACK);
    // Three backspaces erase "bad" before x is typed.
    PressKey(VK_BACK);
    TypeText("x");
    PressKey(VK_DOWN);
    EXPECT_EQ(Current(), "0,2");
    EXPECT_EQ(grid->Cells(0, 1), "") << "the handler emptied it";
    EXPECT_EQ(log.back(), "validate 0,1 x");
}

TEST_F(GridsTest, DeletingARowMovesTheRowsBelowWithTheirSettings) {
    grid->SetRowCount(4);
    for (int row = 1; row < 4; ++row) grid->SetCells(0, row, "r" + std::to_string(row));
    grid->CellSettings(2, 3).checkBox = CheckBoxValues{"Y", "N"};
    grid->RowSettings(3).color = clRed;
    grid->CellSettings(1, 2).editMask = "99";
    grid->SetRow(3);
    // The current row is 3. Deleting row 2 moves rows 3 and up one place, along with their cells,
    // check box and row colour. Cell 1,2's edit mask is removed with the deleted row.
    grid->DeleteRow(2);
    EXPECT_EQ(grid->RowCount(), 3);
    EXPECT_EQ(grid->Cells(0, 2), "r3");
    EXPECT_NE(grid->CheckBoxOf(2, 2), nullptr);
    EXPECT_EQ(grid->ColorOf(0, 2), clRed);
    EXPECT_EQ(grid->EditMaskOf(1, 2), "");
    EXPECT_EQ(grid->Row(), 2) << "the current row moved up with its cells";
    grid->DeleteRow(1);
    // From three rows the first delete leaves two. The second leaves the count at 2, since one
    // data row must stay.
    grid->DeleteRow(1);
    EXPECT_EQ(grid->RowCount(), 2) << "one data row stays";
    grid->DeleteRow(0);
    EXPECT_EQ(grid->Cells(0, 0), "") << "a fixed row is not deleted";
}

TEST_F(GridsTest, CheckBoxCellsPaintABox) {
    grid->CellSettings(2, 1).checkBox = CheckBoxValues{"Y", "N"};
    grid->SetCells(2, 1, "Y");
    grid->Repaint();
    int boxes = 0, ticks = 0;
    // The check box paints as a rectangle with a polyline tick, and its value is never drawn as
    // text.
    for (const CanvasOperation& op : grid->Canvas()->Operations()) {
        boxes += op.kind == CanvasOperationKind::Rectangle;
        ticks += op.kind == CanvasOperationKind::Polyline;
        EXPECT_NE(op.text, "Y") << "the box shows the value";
    }
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(ticks, 1);
}
