#pragma once
// Picks the view family of a control.

#include <memory>

class QWidget;

namespace platform {

class ControlView;
class TControl;

/// A view of the control's family, its widget a child of `parent`.
std::unique_ptr<ControlView> MakeView(TControl& control, QWidget* parent);

}  // namespace platform
