#pragma once
// Containers that can scroll their content: Delphi's TScrollingWinControl (the base of forms) and the
// scroll box. The model keeps the setting; scrolling itself is the view's business.

#include "platform/vcl/WinControl.h"

namespace platform {

class TScrollingWinControl : public TWinControl {
    QVR_CLASS(TScrollingWinControl, TWinControl)

  public:
    using TWinControl::TWinControl;

    bool AutoScroll() const { return autoScroll_; }
    void SetAutoScroll(bool autoScroll) { autoScroll_ = autoScroll; }

  private:
    bool autoScroll_ = true;
};

class TScrollBox : public TScrollingWinControl {
    QVR_CLASS(TScrollBox, TScrollingWinControl)

  public:
    /// 185 by 41 with a single frame.
    explicit TScrollBox(TComponent* owner);

    TBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TBorderStyle borderStyle) { borderStyle_ = borderStyle; }

  private:
    TBorderStyle borderStyle_ = bsSingle;
};

}  // namespace platform
