// The Qt view of data grids: the model paints the cells, the widget follows the dataset, and the
// user's clicks, wheel and scroll bars reach the model (and through it the dataset's packets).

#include "QtViewFixture.h"
#include "platform/core/DesignText.h"
#include "platform/core/Exceptions.h"
#include "platform/db/Field.h"
#include "platform/vcl/Canvas.h"
#include "tests/platform/qt/GalleryForm.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QMessageBox>
#include <QScrollBar>
#include <QTimer>

#include <functional>
#include <utility>

using namespace platform;
using namespace platform::literals;
using gallery::TGalleryForm;

namespace {

// The form starts null so the first Build's delete does nothing. Build can be called again to
// reset the form mid-test.
class GridViewTest : public QtViewTest {
  protected:
    GridViewTest() { Build(); }
    ~GridViewTest() override { delete form; }

    /// A new gallery whose grid shows three records at a time of five fetched (twelve in all).
    void Build() {
        delete form;
        form = new TGalleryForm(nullptr);
        // At this height the grid fits fewer rows than the five fetched records, so scrolling
        // moves into unfetched ones.
        form->gdHead->SetHeight(100);
        form->Show();
        Settle();
    }
    // The grid's widget is a scroll area: cells are painted on its viewport and the vertical bar
    // runs over fetched records, from 0 to fetched − 1.
    QAbstractScrollArea& Grid() { return *static_cast<QAbstractScrollArea*>(WidgetOf(*form, *form->gdHead)); }
    QWidget& Cells() { return *Grid().viewport(); }
    QScrollBar& RecordBar() { return *Grid().verticalScrollBar(); }
    // Centre of a model cell. Row 0 is the title row and column 1 shows MR002, as the title click
    // test shows.
    QPoint CellCentre(int32_t col, int32_t row) {
        const TRect cell = form->gdHead->CellRect(col, row);
        return QPoint((cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2);
    }
    std::string Code() { return form->cdsMain->FieldByName("MR002")->AsString(); }
    // Searches the canvas's recorded drawing operations for text exactly equal to `text`.
    bool Painted(const std::string& text) {
        const auto& ops = form->gdHead->Canvas()->Operations();
        return std::any_of(ops.begin(), ops.end(),
                           [&](const CanvasOperation& op) { return op.text == text; });
    }

    TGalleryForm* form = nullptr;
};

TEST_F(GridViewTest, TheModelPaintsTheCellsAndTheWidgetFollowsTheDataset) {
    EXPECT_FALSE(form->gdHead->NeedsPaint());
    EXPECT_TRUE(Painted("代码"_gb));
    EXPECT_TRUE(Painted("A00001"));
    EXPECT_EQ(RecordBar().maximum(), 4) << "five records fetched";
    EXPECT_EQ(RecordBar().value(), 0);

    // Record 5 becomes current, so the bar reads 4 and the first record has scrolled out of the
    // painted rows.
    form->cdsMain->MoveBy(4);
    Settle();
    EXPECT_EQ(RecordBar().value(), 4);
    EXPECT_TRUE(Painted("A00005")) << "the grid scrolled to the current record";
    EXPECT_FALSE(Painted("A00001"));

    // A second packet makes 10 records fetched, so the bar's maximum becomes 9.
    form->cdsMain->GetNextPacket();
    Settle();
    EXPECT_EQ(RecordBar().maximum(), 9);
}

TEST_F(GridViewTest, ClicksSelectCellsAndTitles) {
    // Row 3 is the third data row, so record A00003 becomes current with the bar at 2. Column 2
    // selects MR003.
    Click(Cells(), CellCentre(2, 3));
    EXPECT_EQ(Code(), "A00003");
    EXPECT_EQ(form->gdHead->SelectedField(), form->cdsMain->FieldByName("MR003"));
    EXPECT_EQ(RecordBar().value(), 2);

    Click(Cells(), CellCentre(1, 0));
    EXPECT_EQ(form->log, std::vector<std::string>{"title MR002"});
    EXPECT_EQ(Code(), "A00003") << "a title click moves no record";
}

// Each case starts at record 5, the last one fetched. A wheel notch or arrow step moves to record
// 6 and a page step to record 8. Either way the second packet must be fetched, giving 10 records,
// with the bar at RecNo − 1.
TEST_F(GridViewTest, ScrollingPastTheFetchedRecordsFetchesTheNextPacket) {
    struct Case {
        const char* name;
        std::function<void()> scroll;
        int recNo;
    };
    const Case cases[] = {
        {"wheel", [this] { Wheel(Cells(), -1); }, 6},
        {"arrow", [this] { RecordBar().triggerAction(QAbstractSlider::SliderSingleStepAdd); }, 6},
        {"page", [this] { RecordBar().triggerAction(QAbstractSlider::SliderPageStepAdd); }, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Build();
        form->cdsMain->MoveBy(4);
        Settle();
        c.scroll();
        Settle();
        EXPECT_EQ(form->cdsMain->RecordCount(), 10);
        EXPECT_EQ(form->cdsMain->RecNo(), c.recNo);
        EXPECT_EQ(RecordBar().value(), c.recNo - 1);
    }
}

TEST_F(GridViewTest, TheWheelAndTheBarMoveTheRecordBothWays) {
    // A wheel step of −2 moves down two records to A00003, and +1 moves back up one.
    Wheel(Cells(), -2);
    EXPECT_EQ(Code(), "A00003");
    Wheel(Cells(), 1);
    EXPECT_EQ(Code(), "A00002");
    RecordBar().triggerAction(QAbstractSlider::SliderToMinimum);
    Settle();
    EXPECT_EQ(Code(), "A00001");
}

// Every 5 ms the timer rejects any modal message box and counts it. The colour handler throws on
// every cell, up to five settles wait for the first box, and a later move and repaint must not
// raise a second one.
TEST_F(GridViewTest, APaintingErrorIsReportedOnceAfterTheSync) {
    int boxes = 0;
    QTimer closer;
    closer.setInterval(5);
    QObject::connect(&closer, &QTimer::timeout, [&boxes] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            ++boxes;
            box->reject();
        }
    });
    closer.start();
    form->gdHead->OnCalcCellColors = [](TObject*, TField*, TGridDrawState, bool, TFont*, TBrush*) {
        throw Exception("no colour");
    };
    form->gdHead->Invalidate();
    for (int round = 0; round < 5 && boxes == 0; ++round) Settle();
    form->cdsMain->Next();
    Settle();
    EXPECT_EQ(boxes, 1);
}

TEST_F(GridViewTest, AFormHiddenByAPaintingHandlerLeavesTheSyncCleanly) {
    bool closed = false;
    // std::exchange returns false only on the first call, so Close runs once, from inside
    // painting.
    form->gdHead->OnCalcCellColors = [this, &closed](TObject*, TField*, TGridDrawState, bool, TFont*,
                                                     TBrush*) {
        if (!std::exchange(closed, true)) form->Close();
    };
    form->gdHead->Invalidate();
    Settle();
    EXPECT_TRUE(closed);
    EXPECT_FALSE(form->Visible());
    // After the close the ui object holds no view for the form.
    EXPECT_EQ(ui().ViewOf(*form), nullptr);
}

}  // namespace
