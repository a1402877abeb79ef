#pragma once
// Replays a picture the model recorded on a canvas (TCanvas) with a QPainter, so controls that paint
// themselves (grids and the framework's grids built on them) look as their painting code says.

#include <vector>

class QPainter;

namespace platform {

struct CanvasOperation;

/// Paints the operations in order, in the coordinates they were recorded in.
void ReplayCanvas(QPainter& painter, const std::vector<CanvasOperation>& operations);

}  // namespace platform
