/*
 * Tests the striped data grid on a shown headless form. A client dataset with CODE, AMT and OK
 * rows feeds the grid through a data source. The tests read the grid canvas's recorded operations
 * to check record stripes, the current-record highlight and stripes carried into empty rows below
 * the data. Further tests cover ledger currency boxes, boolean glyphs, appending on a click below
 * the records and the published properties. BrushOfText finds a cell by the text written into it;
 * BlankRowColours collects the fills of one column below a given height.
 */
#include "framework/controls/FDBGrid.h"
#include "platform/db/wwClientDataSet.h"
#include "platform/vcl/StringList.h"

#include "framework/controls/CurrencyStyle.h"
#include "framework/controls/FDBGridColors.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/vcl/Canvas.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/Properties.h"
#include "platform/vcl/UserInput.h"
#include "tests/platform/vcl/Headless.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace platform;
using framework::TFDBGrid;

namespace {

// Expected odd, even and focused brush colours, compared as plain numbers with what the grid
// paints.
constexpr TColor kOdd = 15532027;
constexpr TColor kEven = 15202766;
constexpr TColor kFocus = 15916215;

// A shown form with a striped grid (rows 20 high, no row lines between them counted twice) over
// `records` records with CODE, AMT and OK.
class FDBGridTest : public HeadlessTest {
  protected:
    // Order matters: fields are defined, the dataset is created, records are appended and posted,
    // and the cursor goes back to the first record. Only then is the grid wired up and the form
    // shown, which gives the grid a canvas to paint. AMT is i * 1.5 and OK is true on even rows.
    // The default height of 200 at 20 per row leaves empty rows below a few records.
    void Build(int records, int32_t height = 200) {
        cds = new TClientDataSet(&form);
        cds->FieldDefs()->Add("CODE", ftString, 6);
        cds->FieldDefs()->Add("AMT", ftFloat);
        cds->FieldDefs()->Add("OK", ftBoolean);
        cds->CreateDataSet();
        for (int i = 1; i <= records; ++i) {
            cds->Append();
            cds->FieldByName("CODE")->SetAsString("R" + std::to_string(i));
            cds->FieldByName("AMT")->SetAsFloat(i * 1.5);
            cds->FieldByName("OK")->SetAsBoolean(i % 2 == 0);
            cds->Post();
        }
        cds->First();
        ds = new TDataSource(&form);
        ds->SetDataSet(cds);
        grid = new TFDBGrid(&form);
        grid->SetParent(&form);
        grid->SetDefaultRowHeight(20);
        grid->SetBounds(0, 0, 300, height);
        grid->SetDataSource(ds);
        form.Show();
    }

    /// The brush of the cell written with `text`.
    TColor BrushOfText(const std::string& text) const {
        // Matches the first TextRect with this exact text and returns clNone if there is none, so
        // cell texts must be unique in the grid.
        const auto& ops = grid->Canvas()->Operations();
        const auto it = std::find_if(ops.begin(), ops.end(), [&](const CanvasOperation& op) {
            return op.kind == CanvasOperationKind::TextRect && op.text == text;
        });
        return it == ops.end() ? clNone : it->brushColor;
    }
    /// Brush colours of the filled cells below `y`, one per empty row (the scrolling part's first cell).
    std::vector<TColor> BlankRowColours(int32_t y, int32_t left) const {
        // A fill counts only if its top is at or below y and its left edge equals `left`, which
        // yields one fill per row of that column, in paint order.
        std::vector<TColor> colours;
        for (const CanvasOperation& op : grid->Canvas()->Operations())
            if (op.kind == CanvasOperationKind::FillRect && op.rect.Top >= y && op.rect.Left == left)
                colours.push_back(op.brushColor);
        return colours;
    }

    TForm form{nullptr};
    TClientDataSet* cds = nullptr;
    TDataSource* ds = nullptr;
    TFDBGrid* grid = nullptr;
};

}  // namespace

// Record 2 is current, so it takes the focus colour, while records 1 and 3 are both odd. The
// handler is called for 3 records x 3 columns = 9 data cells.
TEST_F(FDBGridTest, RecordsAreStripedAndTheCurrentOneStandsOut) {
    Build(3);
    cds->SetRecNo(2);
    std::vector<std::string> handled;
    grid->OnCalcCellColors = [&](TObject*, TField* field, TGridDrawState, bool, TFont*, TBrush*) {
        handled.push_back(field->FieldName());
    };
    grid->Repaint();
    EXPECT_EQ(BrushOfText("R1"), kOdd);
    EXPECT_EQ(BrushOfText("R2"), kFocus);
    EXPECT_EQ(BrushOfText("R3"), kOdd);
    EXPECT_EQ(handled.size(), 9u) << "data cells only, titles never";
}

// The handler runs after the grid has chosen its stripe colour, so its red brush is the one the R2
// cell is painted with.
TEST_F(FDBGridTest, AHandlerStillHasTheLastWord) {
    Build(2);
    grid->OnCalcCellColors = [](TObject*, TField* field, TGridDrawState, bool, TFont*, TBrush* brush) {
        if (field->AsString() == "R2") brush->SetColor(clRed);
    };
    grid->Repaint();
    EXPECT_EQ(BrushOfText("R2"), clRed);
}

// Rows are 20 high plus a 1-pixel line, so 84 is where the row after the title and three records
// starts. firstLeft skips column 0 and its line. The stripes go on alternating after record 3
// (odd): even, odd, even.
TEST_F(FDBGridTest, EmptyRowsContinueTheStripesToTheBottom) {
    Build(3);
    grid->Repaint();
    const int32_t firstLeft = grid->ColWidths(0) + grid->GridLineWidth();
    const int32_t below = 4 * 21;  // title and three records
    const std::vector<TColor> colours = BlankRowColours(below, firstLeft);
    ASSERT_GE(colours.size(), 3u);
    EXPECT_EQ(colours[0], kEven) << "after the odd third record";
    EXPECT_EQ(colours[1], kOdd);
    EXPECT_EQ(colours[2], kEven);
    for (const CanvasOperation& op : grid->Canvas()->Operations())
        EXPECT_LE(op.rect.Bottom, grid->ClientHeight()) << "nothing painted past the grid";
}

// With no records the empty rows start right below the title, at 21. The base grid's clWindow fill
// is removed before checking that the stripes start odd.
TEST_F(FDBGridTest, AnEmptyDataSetStripesFromBelowTheTitles) {
    Build(0);
    grid->Repaint();
    std::vector<TColor> colours = BlankRowColours(21, grid->ColWidths(0) + grid->GridLineWidth());
    std::erase(colours, clWindow);  // the base grid's own empty row, painted over by the stripes
    ASSERT_GE(colours.size(), 2u);
    EXPECT_EQ(colours[0], kOdd);
    EXPECT_EQ(colours[1], kEven);
}

// The 1 added to ColWidths(0) takes the grid line as one pixel wide, as the other tests read it
// from GridLineWidth.
TEST_F(FDBGridTest, WithoutBlankPaintingTheAreaStaysThebaseGrids) {
    Build(3);
    grid->SetGrawGridInBlank(false);
    grid->Repaint();
    EXPECT_TRUE(BlankRowColours(4 * 21, grid->ColWidths(0) + 1).empty());
}

// A closed dataset still gets empty striped rows. Once the data source is freed the grid reports
// none, and painting and clicking afterwards must still run.
TEST_F(FDBGridTest, GridsWithoutOpenDataPaintEmptyRows) {
    Build(3);
    cds->Close();
    grid->Repaint();
    EXPECT_FALSE(BlankRowColours(21, grid->ColWidths(0) + 1).empty());
    Free(ds);
    ds = nullptr;
    grid->Repaint();
    ClickControlAt(*grid, {50, 150});
    EXPECT_EQ(grid->DataSource(), nullptr);
}

// "AMT=1" gives one decimal, so the single record's 1.5 is written as the boxes "1" and "5". A
// count of exactly two means the empty rows write no digits.
TEST_F(FDBGridTest, LedgerColumnsShowTheirBoxesInDataAndEmptyRows) {
    Build(1);
    grid->CHNCurrencyFields()->SetCurrencyNames("AMT=1");
    grid->CHNCurrencyFields()->SetEnabled(true);
    grid->Repaint();
    const auto& ops = grid->Canvas()->Operations();
    const auto digits = std::count_if(ops.begin(), ops.end(), [](const CanvasOperation& op) {
        return op.kind == CanvasOperationKind::TextRect && (op.text == "1" || op.text == "5");
    });
    EXPECT_EQ(digits, 2) << "1.5 as two boxes";
    EXPECT_EQ(grid->CHNCurrencyFields()->Color(), kOdd) << "boxes take the cell colour";
}

// Two records with OK false then true give two Draws with different graphics. The glyph is centred
// as 19 by 14 and shifted by 2 and 1: in an 80 by 20 cell at (x, y) it would sit at (x + 32, y +
// 4). CellRect(3, 1) is the OK column of the first record.
TEST_F(FDBGridTest, BooleanCellsShowACentredGlyph) {
    Build(2);
    grid->Repaint();
    const auto& ops = grid->Canvas()->Operations();
    std::vector<CanvasOperation> draws;
    std::copy_if(ops.begin(), ops.end(), std::back_inserter(draws),
                 [](const CanvasOperation& op) { return op.kind == CanvasOperationKind::Draw; });
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_NE(draws[0].graphic, draws[1].graphic) << "unchecked, then checked";
    const TRect cell = grid->CellRect(3, 1);
    EXPECT_EQ(draws[0].rect.Left, cell.Left + (cell.Width() - 19) / 2 + 2);
    EXPECT_EQ(draws[0].rect.Top, cell.Top + (cell.Height() - 14) / 2 + 1);
}

// The control-type line marks SEL as a check box. With N then Y giving unchecked then checked, Y
// is the checked value. Both cells draw a glyph and neither writes its text.
TEST_F(FDBGridTest, ATextShownAsACheckBoxShowsTheGlyphOfItsValue) {
    auto* marks = new platform::TwwClientDataSet(&form);
    marks->FieldDefs()->Add("SEL", ftString, 1);
    marks->CreateDataSet();
    for (const char* value : {"N", "Y"}) {
        marks->Append();
        marks->FieldByName("SEL")->SetAsString(value);
        marks->Post();
    }
    platform::TStringList lines;
    lines.Add("SEL;CheckBox;Y;N");
    marks->SetControlType(&lines);
    marks->First();
    ds = new TDataSource(&form);
    ds->SetDataSet(marks);
    grid = new TFDBGrid(&form);
    grid->SetParent(&form);
    grid->SetBounds(0, 0, 300, 200);
    grid->SetDataSource(ds);
    form.Show();
    grid->Repaint();
    const auto& ops = grid->Canvas()->Operations();
    std::vector<const platform::TGraphic*> glyphs;
    for (const CanvasOperation& op : ops)
        if (op.kind == CanvasOperationKind::Draw) glyphs.push_back(op.graphic);
    ASSERT_EQ(glyphs.size(), 2u);
    EXPECT_NE(glyphs[0], glyphs[1]) << "unchecked, then checked";
    EXPECT_TRUE(std::none_of(ops.begin(), ops.end(), [](const CanvasOperation& op) {
        return op.kind == CanvasOperationKind::TextRect && (op.text == "Y" || op.text == "N");
    }));
}

// (60, 150) lies below the two records. Without dgAllowInsert the dataset stays in browse. With it
// the click starts an insert that is not yet posted, so RecordCount stays 2. A second click below
// keeps that untouched new record rather than adding another.
TEST_F(FDBGridTest, AClickBelowTheRecordsAppendsOnlyWithTheInsertPermission) {
    Build(2);
    ClickControlAt(*grid, {60, 150});
    EXPECT_EQ(cds->State(), dsBrowse);

    grid->SetKeyOptions({dgAllowInsert});
    ClickControlAt(*grid, {60, 150});
    EXPECT_EQ(cds->State(), dsInsert);
    EXPECT_EQ(cds->RecordCount(), 2);
    ClickControlAt(*grid, {200, 150});
    EXPECT_EQ(cds->State(), dsInsert) << "the untouched new record stays";
}

// Properties are reached by name through the published-property layer: the switch as the text
// "False", the colours object and its OddRecColor by colour name, and the currency object.
TEST_F(FDBGridTest, ColoursAndSwitchesArePublished) {
    Build(1);
    EXPECT_TRUE(SetPropValue(grid, "GrawGridInBlank", "False"));
    EXPECT_FALSE(grid->GrawGridInBlank());
    TPersistent* colours = GetObjectProp(grid, "GridColors");
    ASSERT_NE(colours, nullptr);
    EXPECT_TRUE(SetPropValue(colours, "OddRecColor", "clYellow"));
    EXPECT_EQ(grid->GridColors()->OddRecColor(), clYellow);
    EXPECT_NE(GetObjectProp(grid, "CHNCurrencyFields"), nullptr);
}
