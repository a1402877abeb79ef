#pragma once
// Gauges, Delphi's TGauge: a progress bar between MinValue and MaxValue showing Progress, optionally
// with the percentage done as text. Progress stays within the range; a minimum above the maximum (or
// a maximum below the minimum) is refused with EInvalidOperation.

#include "platform/vcl/CustomControl.h"

#include <cstdint>

namespace platform {

enum TGaugeKind { gkText, gkHorizontalBar, gkVerticalBar, gkPie, gkNeedle };

const TypeInfo& GaugeKindType();  ///< "TGaugeKind"

class TGauge : public TGraphicControl {
    QVR_CLASS(TGauge, TGraphicControl)

  public:
    /// 100 by 100, a horizontal black bar on white from 0 to 100.
    explicit TGauge(TComponent* owner);

    int32_t MinValue() const { return minValue_; }
    void SetMinValue(int32_t value);
    int32_t MaxValue() const { return maxValue_; }
    void SetMaxValue(int32_t value);
    int32_t Progress() const { return progress_; }
    /// Clamped to the range.
    void SetProgress(int32_t value);
    void AddProgress(int32_t value) { SetProgress(progress_ + value); }
    /// 0 to 100, rounded down.
    int32_t PercentDone() const;
    TGaugeKind Kind() const { return kind_; }
    void SetKind(TGaugeKind kind);
    TColor ForeColor() const { return foreColor_; }
    void SetForeColor(TColor color);
    TColor BackColor() const { return backColor_; }
    void SetBackColor(TColor color);
    bool ShowText() const { return showText_; }
    void SetShowText(bool showText);

  protected:
    /// Background, the done part of a bar, and the percentage ("42%") in the middle.
    void Paint() override;

  private:
    int32_t minValue_ = 0;
    int32_t maxValue_ = 100;
    int32_t progress_ = 0;
    TGaugeKind kind_ = gkHorizontalBar;
    TColor foreColor_ = clBlack;
    TColor backColor_ = clWhite;
    bool showText_ = true;
};

}  // namespace platform
