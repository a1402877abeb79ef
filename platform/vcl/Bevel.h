#pragma once
// Bevels, Delphi's TBevel: a frame or line drawn on the parent.

#include "platform/vcl/CustomControl.h"

namespace platform {

enum TBevelShape { bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine, bsSpacer };
enum TBevelStyle { bsLowered, bsRaised };

class TBevel : public TGraphicControl {
    QVR_CLASS(TBevel, TGraphicControl)

  public:
    /// 50 by 50, a lowered box.
    explicit TBevel(TComponent* owner);

    TBevelShape Shape() const { return shape_; }
    void SetShape(TBevelShape shape);
    TBevelStyle Style() const { return style_; }
    void SetStyle(TBevelStyle style);

  private:
    TBevelShape shape_ = bsBox;
    TBevelStyle style_ = bsLowered;
};

}  // namespace platform
