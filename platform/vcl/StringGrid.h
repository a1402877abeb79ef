#pragma once
// Grids of texts, Delphi's TStringGrid: every cell holds a text and an object (not owned). Cells that a
// smaller ColCount or RowCount leaves out are forgotten; cells outside the grid read as empty and
// refuse writes (EInvalidGridOperation). With DefaultDrawing a cell paints its text two pixels in from
// its corner.

#include "platform/vcl/DrawGrid.h"

#include <string>
#include <vector>

namespace platform {

class TStringGrid : public TDrawGrid {
    QVR_CLASS(TStringGrid, TDrawGrid)

  public:
    using TDrawGrid::TDrawGrid;

    std::string Cells(int32_t col, int32_t row) const;
    void SetCells(int32_t col, int32_t row, const std::string& text);
    TObject* Objects(int32_t col, int32_t row) const;
    void SetObjects(int32_t col, int32_t row, TObject* object);

  protected:
    void DrawCell(int32_t col, int32_t row, const TRect& rect, TGridDrawState state) override;
    /// The cell's text, then OnGetEditText.
    std::string GetEditText(int32_t col, int32_t row) override;
    /// Stores the text, then OnSetEditText.
    void SetEditText(int32_t col, int32_t row, const std::string& text) override;
    /// Paints the cell's text.
    virtual void PaintCellText(int32_t col, int32_t row, const TRect& rect);
    void SizeChanged(int32_t oldColCount, int32_t oldRowCount) override;
    void RowDeleting(int32_t row) override;

  private:
    struct Cell {
        std::string text;
        TObject* object = nullptr;
    };

    Cell& At(int32_t col, int32_t row);
    const Cell* Find(int32_t col, int32_t row) const;

    /// Rows of cells; grown on writing.
    std::vector<std::vector<Cell>> cells_;
};

}  // namespace platform
