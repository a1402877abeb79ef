/*
 * Passes each cell-level hook of the grid straight to its event, so the program draws cells,
 * allows selection and supplies and takes editor text.
 */
#include "platform/vcl/DrawGrid.h"

#include "platform/vcl/PropertyBuilder.h"

namespace platform {

QVR_PUBLISHED(TCustomDrawGrid, p) {
    p.Event("OnDrawCell", &TCustomDrawGrid::OnDrawCell);
    p.Event("OnGetEditText", &TCustomDrawGrid::OnGetEditText);
    p.Event("OnSelectCell", &TCustomDrawGrid::OnSelectCell);
    p.Event("OnSetEditText", &TCustomDrawGrid::OnSetEditText);
    p.Event("OnTopLeftChanged", &TCustomDrawGrid::OnTopLeftChanged);
}

void TCustomDrawGrid::DrawCell(int32_t col, int32_t row, const TRect& rect, TGridDrawState state) {
    OnDrawCell(this, col, row, rect, state);
}

bool TCustomDrawGrid::SelectCell(int32_t col, int32_t row) {
    // Starts at true, so without a handler every cell can be selected.
    bool canSelect = true;
    OnSelectCell(this, col, row, canSelect);
    return canSelect;
}

std::string TCustomDrawGrid::GetEditText(int32_t col, int32_t row) {
    // Stays empty unless a handler fills it.
    std::string text;
    OnGetEditText(this, col, row, text);
    return text;
}

void TCustomDrawGrid::SetEditText(int32_t col, int32_t row, const std::string& text) {
    OnSetEditText(this, col, row, text);
}

void TCustomDrawGrid::TopLeftChanged() {
    OnTopLeftChanged(this);
}

QVR_PUBLISHED(TDrawGrid, p) {}

}  // namespace platform
