/*
 * Gives windowed and windowless controls a canvas of their own, created in the constructor and
 * freed with the control. On WM_PAINT each class starts a fresh picture with the control's current
 * font and color and runs Paint. Only after that does the message go on to the base class's
 * WndProc.
 */
#include "platform/vcl/CustomControl.h"

#include "platform/vcl/Canvas.h"
#include "platform/vcl/PropertyBuilder.h"

namespace platform {

QVR_PUBLISHED(TCustomControl, p) {}

TCustomControl::TCustomControl(TComponent* owner)
    : TWinControl(owner), canvas_(std::make_unique<TCanvas>()) {}

TCustomControl::~TCustomControl() = default;

void TCustomControl::WndProc(TMessage& message) {
    if (message.Msg == WM_PAINT) {
        canvas_->StartPicture(*Font(), Color());
        Paint();
    }
    TWinControl::WndProc(message);
}

QVR_PUBLISHED(TGraphicControl, p) {}

TGraphicControl::TGraphicControl(TComponent* owner) : TControl(owner), canvas_(std::make_unique<TCanvas>()) {}

TGraphicControl::~TGraphicControl() = default;

void TGraphicControl::WndProc(TMessage& message) {
    if (message.Msg == WM_PAINT) {
        canvas_->StartPicture(*Font(), Color());
        Paint();
    }
    TControl::WndProc(message);
}

}  // namespace platform
