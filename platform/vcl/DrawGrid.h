#pragma once
// Grids whose cells the program draws and fills through events: Delphi's TCustomDrawGrid and TDrawGrid.

#include "platform/vcl/Grid.h"

#include <string>

namespace platform {

/// procedure (Sender; ACol, ARow: Longint; Rect: TRect; State: TGridDrawState)
using TDrawCellEvent = Event<"TDrawCellEvent", TObject*, int32_t, int32_t, const TRect&, TGridDrawState>;
/// procedure (Sender; ACol, ARow: Longint; var CanSelect: Boolean)
using TSelectCellEvent = Event<"TSelectCellEvent", TObject*, int32_t, int32_t, bool&>;
/// procedure (Sender; ACol, ARow: Longint; var Value: string)
using TGetEditEvent = Event<"TGetEditEvent", TObject*, int32_t, int32_t, std::string&>;
/// procedure (Sender; ACol, ARow: Longint; const Value: string)
using TSetEditEvent = Event<"TSetEditEvent", TObject*, int32_t, int32_t, const std::string&>;

class TCustomDrawGrid : public TCustomGrid {
    QVR_CLASS(TCustomDrawGrid, TCustomGrid)

  public:
    using TCustomGrid::TCustomGrid;

    TDrawCellEvent OnDrawCell;
    TSelectCellEvent OnSelectCell;
    TGetEditEvent OnGetEditText;
    TSetEditEvent OnSetEditText;
    TNotifyEvent OnTopLeftChanged;

  protected:
    void DrawCell(int32_t col, int32_t row, const TRect& rect, TGridDrawState state) override;
    bool SelectCell(int32_t col, int32_t row) override;
    std::string GetEditText(int32_t col, int32_t row) override;
    void SetEditText(int32_t col, int32_t row, const std::string& text) override;
    void TopLeftChanged() override;
};

class TDrawGrid : public TCustomDrawGrid {
    QVR_CLASS(TDrawGrid, TCustomDrawGrid)

  public:
    using TCustomDrawGrid::TCustomDrawGrid;
};

}  // namespace platform
