/*
 * Shows a grid by replaying the picture the model paints onto its canvas, not through Qt's item
 * views. SyncContent sets the scroll bars from the model, repaints when the model's state calls
 * for it, copies the cursor and the hint, and places an in-place line editor over the current
 * cell. For TStringAlignGrid cells with a pick list, a button beside the editor opens that list.
 * User scroll-bar actions, wheel notches and pick-list choices go back to the model as row, column
 * or record moves. On a data grid the vertical bar moves the dataset's record instead of the top
 * row. A small record of the last paint (done at all, size, focus, failure) decides when
 * RepaintModel asks the model to paint again.
 */
#include "platform/qt/GridView.h"

#include "platform/db/DataLink.h"
#include "platform/db/DataSet.h"
#include "platform/qt/CanvasReplay.h"
#include "platform/qt/EditViews.h"
#include "platform/qt/GuardedCall.h"
#include "platform/qt/QtLook.h"
#include "platform/vcl/Canvas.h"
#include "platform/vcl/DBGrid.h"
#include "platform/vcl/StringAlignGrid.h"
#include "platform/vcl/Strings.h"

#include <QAbstractScrollArea>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QToolButton>
#include <QWheelEvent>

#include <algorithm>
#include <functional>

namespace platform {
namespace {

TCustomGrid& GridOf(TControl& control) {
    return static_cast<TCustomGrid&>(control);
}

// The record's place on a data grid's scroll bar, from 0.
int RecordPosition(const TDataSet& dataSet) {
    // RecNo counts from 1, and any value below 1 maps to position 0. Example: RecNo 5 gives 4;
    // RecNo 0 or -1 gives 0.
    return std::max(dataSet.RecNo(), 1) - 1;
}

// The cells in view end here; the grid lines are the gaps between the cells inside it.
QRect CellsExtent(const TCustomGrid& grid) {
    // The row bottoms are read from a column in view: column 0 when there are fixed columns, else
    // LeftCol. firstRow picks the row for the column rights in the same way.
    const int32_t firstCol = grid.FixedCols() > 0 ? 0 : grid.LeftCol();
    const int32_t firstRow = grid.FixedRows() > 0 ? 0 : grid.TopRow();
    int32_t right = 0;
    int32_t bottom = 0;
    for (int32_t col = 0; col < grid.ColCount(); ++col)
        right = std::max(right, grid.CellRect(col, firstRow).Right);
    for (int32_t row = 0; row < grid.RowCount(); ++row)
        bottom = std::max(bottom, grid.CellRect(firstCol, row).Bottom);
    // One grid line width is added past the last cell, so the final line lies inside the filled
    // extent. Example: last cell right 200 and line width 1 give width 201.
    return QRect(0, 0, right + grid.GridLineWidth(), bottom + grid.GridLineWidth());
}

void SetRange(QScrollBar& bar, int minimum, int maximum, int value, int page) {
    // An inverted range collapses to the minimum. Example: 10 rows, 2 fixed and 12 visible give
    // maximum 10-12 = -2, which is raised to 2, so the bar has no room to move.
    maximum = std::max(minimum, maximum);
    if (bar.minimum() != minimum || bar.maximum() != maximum) bar.setRange(minimum, maximum);
    // The page step is at least 1.
    bar.setPageStep(std::max(page, 1));
    if (bar.value() != value) bar.setValue(value);
}

}  // namespace

// Shows the model's last picture over its background; the wheel goes to the view.
class GridView::Surface : public QAbstractScrollArea {
  public:
    explicit Surface(QWidget* parent) : QAbstractScrollArea(parent) {
        setFrameShape(QFrame::NoFrame);
        viewport()->setBackgroundRole(QPalette::Window);
        viewport()->setMouseTracking(true);
    }

    // The operations are copied, so the picture stays as it is when the model's canvas changes
    // later. update schedules a single repaint.
    void SetPicture(const std::vector<CanvasOperation>& picture, const QRect& cells, const QColor& lines) {
        picture_ = picture;
        cells_ = cells;
        lines_ = lines;
        viewport()->update();
    }

    std::function<void(int)> wheeled;

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(viewport());
        // The cell extent is first filled with the line colour, so the gaps left between replayed
        // cells show as grid lines. An invalid colour, meaning no lines, skips the fill.
        if (lines_.isValid()) painter.fillRect(cells_, lines_);
        ReplayCanvas(painter, picture_);
    }
    void wheelEvent(QWheelEvent* event) override {
        // The angle accumulates so that small deltas from high-resolution wheels still add up to
        // whole notches, and the remainder carries over. Example: deltas of 40, 40 and 40 give one
        // notch on the third. Division truncates toward zero, so -130 gives -1 notch and leaves
        // -10.
        wheelAngle_ += event->angleDelta().y();
        const int notches = wheelAngle_ / QWheelEvent::DefaultDeltasPerStep;
        wheelAngle_ -= notches * QWheelEvent::DefaultDeltasPerStep;
        // The event is accepted even when no whole notch has built up, so it never reaches the
        // parent widget.
        event->accept();
        if (notches != 0 && wheeled) wheeled(notches);
    }

  private:
    std::vector<CanvasOperation> picture_;
    QRect cells_;
    QColor lines_;
    int wheelAngle_ = 0;
};

GridView::GridView(TControl& control, QWidget* parent)
    : ControlView(control, new Surface(parent)),
      surface_(static_cast<Surface&>(*Widget())),
      editor_(new QLineEdit(surface_.viewport())),
      dropDown_(new QToolButton(surface_.viewport())) {
    editor_->hide();
    editor_->setFrame(false);
    dropDown_->hide();
    dropDown_->setArrowType(Qt::DownArrow);
    dropDown_->setFocusPolicy(Qt::NoFocus);
    QObject::connect(dropDown_, &QToolButton::clicked, dropDown_, [this] { DropDown(); });
    // `actionTriggered` comes from the user only, never from setting the range or value.
    QObject::connect(surface_.verticalScrollBar(), &QScrollBar::actionTriggered, &surface_,
                     [this](int action) { VerticalAction(action); });
    QObject::connect(surface_.horizontalScrollBar(), &QScrollBar::actionTriggered, &surface_,
                     [this](int action) { HorizontalAction(action); });
    // The surface passes whole notches on to Wheel; a positive count means the wheel turned away
    // from the user.
    surface_.wheeled = [this](int notches) { Wheel(notches); };
}

GridView::~GridView() {
    // The surface is deleted later than this view, because ControlView's destructor defers its
    // deletion, so its hook must no longer reach this object.
    surface_.wheeled = nullptr;
}

QPoint GridView::ModelPoint(const QWidget* target, QPoint at) const {
    // The editor lies over its cell: a click in it is a click on the cell.
    return target->mapTo(&surface_, at);
}

bool GridView::ModelTakesMouse(const QWidget* target) const {
    // The viewport, the surface and the editor send the mouse to the model. The scroll bars and
    // the pick-list button keep it.
    return target == surface_.viewport() || target == &surface_ || target == editor_;
}

void GridView::SyncContent() {
    SyncScrollBars();
    RepaintModel();
    // The cursor and the hint follow the mouse through the model (a link under Ctrl, a record's hint).
    const TControl& grid = Control();
    const Qt::CursorShape shape = CursorShapeOf(grid.Cursor());
    if (surface_.viewport()->cursor().shape() != shape) surface_.viewport()->setCursor(shape);
    // Only the part of Hint before '|' shows as the tooltip, and without ShowHint the tooltip is
    // cleared. Example: "Name|Full name" shows "Name".
    const QString hint = grid.ShowHint() ? Text(grid.Hint().substr(0, grid.Hint().find('|'))) : QString();
    if (surface_.viewport()->toolTip() != hint) surface_.viewport()->setToolTip(hint);
    // The editor is placed after the repaint and the scroll-bar sync, using the model's current
    // cell rectangle.
    SyncEditor();
}

void GridView::SyncEditor() {
    TCustomGrid& grid = GridOf(Control());
    const TRect cell = grid.CellRect(grid.Col(), grid.Row());
    auto* alignGrid = dynamic_cast<TStringAlignGrid*>(&grid);
    // A check-box cell has no editor: the model toggles it and paints its box.
    const bool checkBox = alignGrid && alignGrid->CheckBoxOf(grid.Col(), grid.Row());
    // There is no editor outside editing mode, without focus, on a check-box cell, or when the
    // cell's rectangle has no area.
    if (!grid.EditorMode() || !grid.Focused() || checkBox || cell.Width() <= 0 || cell.Height() <= 0) {
        editor_->hide();
        dropDown_->hide();
        return;
    }
    const bool pickList = alignGrid && alignGrid->PickListOf(grid.Col(), grid.Row());
    // The pick-list button is square at the cell's height, at most 18 pixels, and the editor gives
    // up that width. Example: a cell 100 by 20 gives an 18-pixel button and an editor 82 wide.
    const int button = pickList ? std::min(cell.Height(), 18) : 0;
    editor_->setGeometry(cell.Left, cell.Top, cell.Width() - button, cell.Height());
    // TStringAlignGrid supplies a font, colour and alignment per cell. Other grids use the grid's
    // font and colour and align left, centred vertically.
    const TFont& font = alignGrid ? alignGrid->FontOf(grid.Col(), grid.Row()) : *grid.Font();
    editor_->setFont(ToQFont(font));
    QPalette palette = editor_->palette();
    const QColor back = ToQColor(alignGrid ? alignGrid->ColorOf(grid.Col(), grid.Row()) : grid.Color());
    if (back.isValid()) palette.setColor(QPalette::Base, back);
    editor_->setPalette(palette);
    editor_->setAlignment(alignGrid ? AlignmentOf(alignGrid->AlignmentOf(grid.Col(), grid.Row()))
                                    : Qt::AlignLeft | Qt::AlignVCenter);
    // ShowEditorText converts the model's byte selection to characters using the cell's font, then
    // focuses the editor.
    ShowEditorText(*editor_, grid.EditText(), grid.EditSelStart(), grid.EditSelLength(), &font);
    dropDown_->setVisible(pickList);
    if (pickList) dropDown_->setGeometry(cell.Right - button, cell.Top, button, cell.Height());
}

void GridView::DropDown() {
    if (!ControlAlive()) return;
    auto* grid = dynamic_cast<TStringAlignGrid*>(&GridOf(Control()));
    const TStrings* lines = grid ? grid->PickListOf(grid->Col(), grid->Row()) : nullptr;
    // A cell with no pick list, or a grid that is not a TStringAlignGrid, opens nothing.
    if (!lines) return;
    auto* list = new QMenu(Widget());
    list->setAttribute(Qt::WA_DeleteOnClose);
    list->setMinimumWidth(editor_->width() + dropDown_->width());
    const TFont& font = grid->FontOf(grid->Col(), grid->Row());
    list->setFont(ToQFont(font));
    const QString current = editor_->text();
    for (int i = 0; i < lines->Count(); ++i) {
        const std::string line = (*lines)[i];
        // A line "shown text<Tab>value" shows its text.
        QAction* item = list->addAction(DecodeText(line.substr(0, line.find('\t')), &font));
        item->setCheckable(true);
        // The entry whose text matches the editor's current text is ticked.
        item->setChecked(item->text() == current);
        // With Widget() as the context, the connection lasts only while the view's widget does.
        // The entry's index i is what PickListSelect receives.
        QObject::connect(item, &QAction::triggered, Widget(), [this, i] {
            if (!ControlAlive()) return;
            GuardedCall([this, i] {
                if (auto* target = dynamic_cast<TStringAlignGrid*>(&GridOf(Control())))
                    target->PickListSelect(i);
            });
            // Picking may free the grid, so Sync runs only while it still lives.
            if (ControlAlive()) Sync();
        });
    }
    // popup opens the menu just under the editor, in global coordinates.
    list->popup(editor_->mapToGlobal(QPoint(0, editor_->height())));
}

void GridView::RepaintModel() {
    TCustomGrid& grid = GridOf(Control());
    const QSize size(grid.ClientWidth(), grid.ClientHeight());
    const bool focused = grid.Focused();
    // A repaint is due on the first sync, when the model reports NeedsPaint, or when the client
    // size or focus has changed since the last paint.
    const bool outOfDate =
        !painted_ || grid.NeedsPaint() || size != paintedSize_ || focused != paintedFocused_;
    // After a failed paint only a new size, the focus or the user's scrolling tries again, so a faulty
    // painting handler does not raise at every sync.
    const bool retry = !paintFailed_ || size != paintedSize_ || focused != paintedFocused_;
    if (!outOfDate || !retry) return;
    painted_ = true;
    paintedSize_ = size;
    paintedFocused_ = focused;
    // Perform(WM_PAINT) has the model paint onto its canvas. paintFailed_ records whether
    // GuardedSyncCall reported failure, and the canvas's operations are taken afterwards either
    // way.
    paintFailed_ = !GuardedSyncCall([&grid] { grid.Perform(WM_PAINT); });
    // The painting handler may have freed the grid.
    if (!ControlAlive()) return;
    const TGridOptions options = grid.Options();
    // Lines are drawn in silver when vertical or horizontal lines are on. Otherwise no colour is
    // passed, and paintEvent skips the fill.
    const bool lines = options.Contains(goVertLine) || options.Contains(goHorzLine);
    surface_.SetPicture(grid.Canvas()->Operations(), CellsExtent(grid),
                        lines ? ToQColor(clSilver) : QColor());
}

void GridView::SyncScrollBars() {
    TCustomGrid& grid = GridOf(Control());
    const TScrollStyle bars = grid.ScrollBars();
    // ssBoth shows both bars as needed, ssVertical or ssHorizontal shows only that bar, and any
    // other style shows neither.
    const auto policy = [bars](TScrollStyle direction) {
        return bars == ssBoth || bars == direction ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
    };
    surface_.setVerticalScrollBarPolicy(policy(ssVertical));
    surface_.setHorizontalScrollBarPolicy(policy(ssHorizontal));
    QScrollBar& vertical = *surface_.verticalScrollBar();
    if (const TDataSet* dataSet = ScrolledDataSet(grid)) {
        // A data grid's bar stands for the record: it shows once there are more records than rows.
        const int records = dataSet->RecordCount();
        // Example: 50 records in 12 rows with 1 fixed row: 50 > 11, so the range is 0..49 and the
        // value is the record's position.
        const bool more = records > grid.RowCount() - grid.FixedRows();
        SetRange(vertical, 0, more ? records - 1 : 0, RecordPosition(*dataSet), grid.VisibleRowCount());
    } else {
        // Example: 30 rows, 1 fixed and 10 visible give range 1..20, with TopRow as the value.
        SetRange(vertical, grid.FixedRows(), grid.RowCount() - grid.VisibleRowCount(), grid.TopRow(),
                 grid.VisibleRowCount());
    }
    SetRange(*surface_.horizontalScrollBar(), grid.FixedCols(), grid.ColCount() - grid.VisibleColCount(),
             grid.LeftCol(), grid.VisibleColCount());
}

void GridView::VerticalAction(int action) {
    if (!ControlAlive()) return;
    // A user action clears the failure mark, so the next sync tries to paint again.
    paintFailed_ = false;
    TCustomGrid& grid = GridOf(Control());
    // actionTriggered is emitted before the value changes, so sliderPosition holds the place the
    // user is moving to.
    const int position = surface_.verticalScrollBar()->sliderPosition();
    TDataSet* dataSet = ScrolledDataSet(grid);
    if (!dataSet) {
        // Without a dataset, the bar's position is the top row.
        GuardedCall([&grid, position] { grid.SetTopRow(position); });
        return;
    }
    // Moving the record, not the bar: past the last fetched record the dataset fetches more.
    const int page = grid.VisibleRowCount();
    GuardedCall([dataSet, action, position, page] {
        switch (action) {
            case QAbstractSlider::SliderSingleStepAdd:
                dataSet->MoveBy(1);
                break;
            case QAbstractSlider::SliderSingleStepSub:
                dataSet->MoveBy(-1);
                break;
            case QAbstractSlider::SliderPageStepAdd:
                dataSet->MoveBy(page);
                break;
            case QAbstractSlider::SliderPageStepSub:
                dataSet->MoveBy(-page);
                break;
            case QAbstractSlider::SliderToMinimum:
                dataSet->First();
                break;
            case QAbstractSlider::SliderToMaximum:
                dataSet->Last();
                break;
            case QAbstractSlider::SliderMove:
                // A drag moves the record by its distance from the current record's position.
                // Example: slider at 20 with RecNo 6 (position 5) moves 15 records forward.
                dataSet->MoveBy(position - RecordPosition(*dataSet));
                break;
            default:
                break;
        }
    });
}

void GridView::HorizontalAction(int) {
    if (!ControlAlive()) return;
    paintFailed_ = false;
    TCustomGrid& grid = GridOf(Control());
    const int position = surface_.horizontalScrollBar()->sliderPosition();
    // The bar's position becomes the first scrolled column.
    GuardedCall([&grid, position] { grid.SetLeftCol(position); });
}

void GridView::Wheel(int notches) {
    if (!ControlAlive()) return;
    paintFailed_ = false;
    TCustomGrid& grid = GridOf(Control());
    if (TDataSet* dataSet = ScrolledDataSet(grid)) {
        // One notch away from the user (positive) moves one record back.
        GuardedCall([dataSet, notches] { dataSet->MoveBy(-notches); });
        return;
    }
    // A plain grid moves its current row by the notches, kept between the first non-fixed row and
    // the last row. Example: row 3 with 1 fixed row and 5 notches up clamps to 1.
    const int32_t row = std::clamp(grid.Row() - notches, grid.FixedRows(), grid.RowCount() - 1);
    GuardedCall([&grid, row] { grid.SetRow(row); });
}

}  // namespace platform
