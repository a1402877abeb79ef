#pragma once
// Data grids, Delphi's TCustomDBGrid and TDBGrid: a grid over the records of a data source. Its data
// link keeps a window of as many records as there are data rows in view; row k of the window is drawn
// by reading that record without moving the cursor. The current row is the dataset's record: the
// user's moves to another row (arrow keys, page keys, clicks) move the dataset, and the grid follows the
// dataset whatever moves it.
//
// Cells show their field's display text. With dgEditing a cell's editor starts editing the record
// (refused when the record, the column or the field cannot be edited) and its text goes into the field
// (through the field's OnSetText) when the editor closes, the current cell moves or the record is
// posted; Esc drops it.

#include "platform/vcl/DBGridColumns.h"
#include "platform/vcl/Grid.h"

#include <cstdint>
#include <memory>
#include <string>

namespace platform {

class TBrush;
class TDataLink;
class TDataSet;
class TDataSource;
class TField;
class TFont;
class TGridDataLink;

enum TDBGridOption {
    dgEditing,
    dgAlwaysShowEditor,
    dgTitles,
    dgIndicator,
    dgColumnResize,
    dgColLines,
    dgRowLines,
    dgTabs,
    dgRowSelect,
    dgAlwaysShowSelection,
    dgConfirmDelete,
    dgCancelOnExit,
    dgMultiSelect,
};
using TDBGridOptions = TSet<TDBGridOption>;

const TypeInfo& DBGridOptionsType();  ///< "TDBGridOptions"

/// procedure (Sender; Column: TColumn)
using TDBGridClickEvent = Event<"TDBGridClickEvent", TObject*, TColumn*>;

class TCustomDBGrid : public TCustomGrid {
    QVR_CLASS(TCustomDBGrid, TCustomGrid)

  public:
    /// Titles, an indicator column, lines, editing and tabs.
    explicit TCustomDBGrid(TComponent* owner);
    ~TCustomDBGrid() override;

    TDataSource* DataSource() const;
    void SetDataSource(TDataSource* dataSource);
    /// The data source's dataset; nullptr without one.
    TDataSet* DataSet() const;
    TDBGridOptions Options() const { return dbOptions_; }
    void SetOptions(TDBGridOptions options);
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool readOnly) { readOnly_ = readOnly; }
    TFont* TitleFont() const { return titleFont_.get(); }
    void SetTitleFont(TFont* font);
    TDBGridColumns* Columns() const { return columns_.get(); }
    void SetColumns(TDBGridColumns* columns);

    /// The column of grid column `col`; nullptr for the indicator.
    TColumn* ColumnOf(int32_t col) const;
    /// The grid column showing `field`; -1 when none does.
    int32_t ColOfField(const TField* field) const;
    /// Columns before the data columns: 1 with dgIndicator.
    int32_t IndicatorOffset() const { return dbOptions_.Contains(dgIndicator) ? 1 : 0; }
    /// Rows before the data rows: 1 with dgTitles.
    int32_t TitleOffset() const { return dbOptions_.Contains(dgTitles) ? 1 : 0; }
    /// The current column, counted from the first data column; setting it moves the current cell.
    int32_t SelectedIndex() const { return Col() - IndicatorOffset(); }
    void SetSelectedIndex(int32_t index);
    /// The current column's field; setting it moves to that field's column (when there is one).
    TField* SelectedField() const;
    void SetSelectedField(TField* field);
    /// The link that keeps the window of records.
    TDataLink& DataLink() const;
    /// What a cell of `field` shows for the record the dataset reads now (CellText).
    std::string FieldText(const TField& field) const { return CellText(field); }
    /// Pixels for `chars` digits of the grid's font and the cell's margins.
    int32_t CharsToPixels(int32_t chars) const;

    /// The fields or the columns changed: columns made from fields are made again, then the grid
    /// takes the sizes of its columns and records.
    virtual void LayoutChanged();
    void SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) override;

    TDBGridClickEvent OnCellClick;
    TDBGridClickEvent OnTitleClick;
    TNotifyEvent OnColEnter;
    TNotifyEvent OnColExit;

  protected:
    void DrawCell(int32_t col, int32_t row, const TRect& rect, TGridDrawState state) override;
    /// A title: the column's caption on FixedColor in the title font.
    virtual void DrawTitleCell(const TRect& rect, TColumn& column);
    /// A data cell of the record the link reads now: CellText in the column's alignment.
    virtual void DrawDataCell(const TRect& rect, TField* field, TGridDrawState state);
    /// What a data cell shows of its field: the field's display text here.
    virtual std::string CellText(const TField& field) const;
    /// Data columns that stay in view besides the indicator; none here.
    virtual int32_t FixedDataColumns() const { return 0; }
    /// The height of the title row.
    virtual int32_t TitleRowHeight() const { return DefaultRowHeight(); }
    /// Lets a grid colour a data cell before it is drawn; nothing here.
    virtual void DoCalcCellColors(TField* field, TGridDrawState state, bool highlight, TFont& font,
                                  TBrush& brush) {}
    bool SelectCell(int32_t col, int32_t row) override;
    std::string GetEditText(int32_t col, int32_t row) override;
    void SetEditText(int32_t col, int32_t row, const std::string& text) override;
    bool CanEditModify() override;
    void EditorClosing(bool cancelled) override;
    void CurrentChanged(int32_t oldCol, int32_t oldRow) override;
    void KeyDown(uint16_t& key, TShiftState shift) override;
    void MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override;

  private:
    friend class TGridDataLink;
    friend class TDBGridColumns;

    /// Column sizes and counts after the columns changed.
    void ColumnsChanged();
    /// Row count and current row after the records changed or moved.
    void RecordsChanged();
    /// Writes the editor's text into the current cell's field.
    void WritePendingText();
    int32_t DataRowsInView() const;

    std::unique_ptr<TGridDataLink> dataLink_;
    std::unique_ptr<TDBGridColumns> columns_;
    std::unique_ptr<TFont> titleFont_;
    TDBGridOptions dbOptions_;
    bool readOnly_ = false;
    bool pendingText_ = false;
    std::string editText_;
    bool layingOut_ = false;
};

class TDBGrid : public TCustomDBGrid {
    QVR_CLASS(TDBGrid, TCustomDBGrid)

  public:
    using TCustomDBGrid::TCustomDBGrid;
};

/// The dataset whose records a data grid scrolls through; nullptr for other grids and closed links.
TDataSet* ScrolledDataSet(TCustomGrid& grid);

}  // namespace platform
