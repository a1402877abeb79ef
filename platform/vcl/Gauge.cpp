/*
 * Implements the gauge's published properties and its range rules. The setters for the minimum and
 * maximum refuse a range that would turn inside out and drag Progress along with them; SetProgress
 * clamps into the range. Each setter that changes what is shown invalidates, so Paint draws again.
 * Paint fills the background, then the done part of a horizontal or vertical bar sized from
 * PercentDone, then centres the percentage text; the other kinds get only the background and the
 * text.
 */
#include "platform/vcl/Gauge.h"

#include "platform/core/AnsiString.h"
#include "platform/core/Exceptions.h"
#include "platform/vcl/Canvas.h"
#include "platform/vcl/PropertyBuilder.h"

#include <algorithm>

namespace platform {
namespace {

[[noreturn]] void RaiseOutOfRange(int32_t low, int32_t high) {
    throw EInvalidOperation(Format("Value must be between %d and %d", low, high));
}

}  // namespace

const TypeInfo& GaugeKindType() {
    static const TypeInfo type =
        EnumerationType("TGaugeKind", {"gkText", "gkHorizontalBar", "gkVerticalBar", "gkPie", "gkNeedle"});
    return type;
}

// Publishes the properties by name, with the colour and kind properties tied to their type
// information.
QVR_PUBLISHED(TGauge, p) {
    p.Property("BackColor", ColorType(), &TGauge::BackColor, &TGauge::SetBackColor);
    p.Property("ForeColor", ColorType(), &TGauge::ForeColor, &TGauge::SetForeColor);
    p.Property("Kind", GaugeKindType(), &TGauge::Kind, &TGauge::SetKind);
    p.Property("MaxValue", &TGauge::MaxValue, &TGauge::SetMaxValue);
    p.Property("MinValue", &TGauge::MinValue, &TGauge::SetMinValue);
    p.Property("Progress", &TGauge::Progress, &TGauge::SetProgress);
    p.Property("ShowText", &TGauge::ShowText, &TGauge::SetShowText);
}

TGauge::TGauge(TComponent* owner) : TGraphicControl(owner) {
    SetBounds(0, 0, 100, 100);
}

void TGauge::SetMinValue(int32_t value) {
    if (value == minValue_) return;
    // The error message names the range a new minimum may take: anything up to the current
    // maximum.
    if (value > maxValue_) RaiseOutOfRange(INT32_MIN, maxValue_);
    minValue_ = value;
    // Raising the minimum pulls Progress up with it: with a progress of 10, a new minimum of 30
    // makes the progress 30.
    progress_ = std::max(progress_, value);
    Invalidate();
}

void TGauge::SetMaxValue(int32_t value) {
    if (value == maxValue_) return;
    if (value < minValue_) RaiseOutOfRange(minValue_, INT32_MAX);
    maxValue_ = value;
    progress_ = std::min(progress_, value);
    Invalidate();
}

void TGauge::SetProgress(int32_t value) {
    value = std::clamp(value, minValue_, maxValue_);
    if (value == progress_) return;
    progress_ = value;
    Invalidate();
}

int32_t TGauge::PercentDone() const {
    // The sums are done in 64 bits, because a range from INT32_MIN to INT32_MAX overflows 32 bits.
    const int64_t range = static_cast<int64_t>(maxValue_) - minValue_;
    // An empty range (minimum equal to maximum) reads 0%. With minimum 20, maximum 70 and progress
    // 45, the result is (45 - 20) * 100 / 50 = 50.
    return range == 0 ? 0 : static_cast<int32_t>((static_cast<int64_t>(progress_) - minValue_) * 100 / range);
}

void TGauge::SetKind(TGaugeKind kind) {
    kind_ = kind;
    Invalidate();
}

void TGauge::SetForeColor(TColor color) {
    foreColor_ = color;
    Invalidate();
}

void TGauge::SetBackColor(TColor color) {
    backColor_ = color;
    Invalidate();
}

void TGauge::SetShowText(bool showText) {
    showText_ = showText;
    Invalidate();
}

void TGauge::Paint() {
    TCanvas& canvas = *Canvas();
    const TRect client = ClientRect();
    canvas.Brush()->SetColor(backColor_);
    canvas.FillRect(client);
    const int32_t percent = PercentDone();
    canvas.Brush()->SetColor(foreColor_);
    if (kind_ == gkHorizontalBar)
        canvas.FillRect({0, 0, client.Width() * percent / 100, client.Height()});
    else if (kind_ == gkVerticalBar)
        canvas.FillRect(
            {0, client.Height() - client.Height() * percent / 100, client.Width(), client.Height()});
    if (!showText_) return;
    const std::string text = std::to_string(percent) + "%";
    const TSize size = canvas.TextExtent(text);
    // A clear brush leaves the bar visible around the letters.
    canvas.Brush()->SetStyle(bsClear);
    canvas.TextOut((client.Width() - size.cx) / 2, (client.Height() - size.cy) / 2, text);
}

}  // namespace platform
