#pragma once
// The three record colours of the striped grid: odd and even records alternate, the current record
// stands out. A changed colour lays the owner grid out again so it repaints at once.

#include "platform/vcl/Colors.h"
#include "platform/vcl/Persistent.h"

namespace platform {
class TCustomDBGrid;
}

namespace framework {

class TFDBGridColors : public platform::TPersistent {
    QVR_CLASS(TFDBGridColors, platform::TPersistent)

  public:
    explicit TFDBGridColors(platform::TCustomDBGrid& grid) : grid_(grid) {}

    platform::TColor OddRecColor() const { return oddRecColor_; }
    void SetOddRecColor(platform::TColor color) { Change(oddRecColor_, color); }
    platform::TColor EvenRecColor() const { return evenRecColor_; }
    void SetEvenRecColor(platform::TColor color) { Change(evenRecColor_, color); }
    platform::TColor FocusRecColor() const { return focusRecColor_; }
    void SetFocusRecColor(platform::TColor color) { Change(focusRecColor_, color); }

  private:
    void Change(platform::TColor& field, platform::TColor color);

    platform::TCustomDBGrid& grid_;
    platform::TColor oddRecColor_ = 15532027;
    platform::TColor evenRecColor_ = 15202766;
    platform::TColor focusRecColor_ = 15916215;
};

}  // namespace framework
