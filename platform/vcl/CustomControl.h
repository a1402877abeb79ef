#pragma once
// Controls that paint themselves on a canvas: TCustomControl (windowed) and TGraphicControl (without a
// window). A WM_PAINT message starts a new picture on the canvas and runs Paint.

#include "platform/vcl/WinControl.h"

#include <memory>

namespace platform {

class TCanvas;

class TCustomControl : public TWinControl {
    QVR_CLASS(TCustomControl, TWinControl)

  public:
    explicit TCustomControl(TComponent* owner);
    ~TCustomControl() override;

    TCanvas* Canvas() const { return canvas_.get(); }
    void WndProc(TMessage& message) override;

  protected:
    virtual void Paint() {}

  private:
    std::unique_ptr<TCanvas> canvas_;
};

class TGraphicControl : public TControl {
    QVR_CLASS(TGraphicControl, TControl)

  public:
    explicit TGraphicControl(TComponent* owner);
    ~TGraphicControl() override;

    TCanvas* Canvas() const { return canvas_.get(); }
    void WndProc(TMessage& message) override;

  protected:
    virtual void Paint() {}

  private:
    std::unique_ptr<TCanvas> canvas_;
};

}  // namespace platform
