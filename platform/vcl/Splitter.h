#pragma once
// Splitters, Delphi's TSplitter: a bar between two aligned controls that the user drags to resize the
// control on its aligned side.

#include "platform/vcl/CustomControl.h"

#include <cstdint>

namespace platform {

class TSplitter : public TGraphicControl {
    QVR_CLASS(TSplitter, TGraphicControl)

  public:
    /// Aligned left, 3 pixels wide, keeping 30 pixels at least.
    explicit TSplitter(TComponent* owner);

    int32_t MinSize() const { return minSize_; }
    void SetMinSize(int32_t minSize) { minSize_ = minSize; }
    bool Beveled() const { return beveled_; }
    void SetBeveled(bool beveled) { beveled_ = beveled; }
    /// The control the splitter resizes: the one with the same Align right before it on that side.
    TControl* ResizedControl() const;
    /// What dragging the splitter `delta` pixels (right or down positive) does: the resized control
    /// grows towards the splitter or shrinks, to MinSize at least, and OnMoved fires. False when there
    /// is nothing to resize.
    bool DragBy(int32_t delta);

    TNotifyEvent OnMoved;

  private:
    int32_t minSize_ = 30;
    bool beveled_ = false;
};

}  // namespace platform
