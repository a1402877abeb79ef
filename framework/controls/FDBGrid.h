#pragma once
// The data grid of every maintenance form: the grid package's grid with records striped by record
// number, the current record in a third colour, the empty area below the records painted as further
// striped empty rows, a click there appending a record (when the grid allows inserting), ledger-style
// numeric columns and check-box cells for Boolean fields.

#include "platform/vcl/Bitmap.h"
#include "platform/vcl/wwDBGrid.h"

#include <cstdint>
#include <memory>

namespace framework {

class TCurrencyStyle;
class TFDBGridColors;

class TFDBGrid : public platform::TwwDBGrid {
    QVR_CLASS(TFDBGrid, platform::TwwDBGrid)

  public:
    explicit TFDBGrid(platform::TComponent* owner);
    ~TFDBGrid() override;

    TFDBGridColors* GridColors() const { return gridColors_.get(); }
    void SetGridColors(TFDBGridColors* colors);
    TCurrencyStyle* CHNCurrencyFields() const { return currencyFields_.get(); }
    /// Paint the area below the records as empty striped rows.
    bool GrawGridInBlank() const { return grawGridInBlank_; }
    void SetGrawGridInBlank(bool paint);
    /// The stripe colour of the last row painted; the empty rows continue the stripes from it.
    platform::TColor LastRowColor() const { return lastRowColor_; }

  protected:
    void Paint() override;
    void DoCalcCellColors(platform::TField* field, platform::TGridDrawState state, bool highlight,
                          platform::TFont& font, platform::TBrush& brush) override;
    /// A Boolean cell: the cell filled with the brush and the glyph centred, 2 right and 1 down.
    virtual void DrawCheckBoxCell(const platform::TRect& rect, bool checked);
    void MouseDown(platform::TMouseButton button, platform::TShiftState shift, int32_t x, int32_t y) override;
    void DrawDataCell(const platform::TRect& rect, platform::TField* field,
                      platform::TGridDrawState state) override;

  private:
    /// The bottom of the title rows and the records in view.
    int32_t UsedHeight() const;
    /// The bottom of the area the empty rows may use.
    int32_t BlankLimit() const;
    /// The right edge of the indicator and fixed data columns.
    int32_t FixedWidth() const;
    /// The right edge of the columns in view.
    int32_t ColumnsEnd() const;
    bool LinkHoldsRecords() const;
    void PaintBlankRows();
    /// One empty row at (x, y); `index` gives its height.
    void PaintBlankRow(int32_t index, int32_t x, int32_t y);
    /// One empty cell; the new x.
    int32_t PaintBlankCell(int32_t col, int32_t index, int32_t x, int32_t y, bool fixedPart);
    /// The click below the records: ends an untouched insert or appends a record.
    void ClickInBlank(int32_t x, int32_t usedHeight);
    /// Moves to the column under x (at that y) when it is not a fixed one.
    void SelectColumnAt(int32_t x, int32_t y);

    platform::TBitmap checkedGlyph_;
    platform::TBitmap uncheckedGlyph_;
    platform::TColor lastRowColor_ = 0;
    std::unique_ptr<TFDBGridColors> gridColors_;
    std::unique_ptr<TCurrencyStyle> currencyFields_;
    bool grawGridInBlank_ = true;
};

}  // namespace framework
