/*
 * Models a speed button's glyph, layout and down state. Pressing a grouped button releases the
 * other down buttons with the same GroupIndex under the same parent. A user click toggles a
 * grouped button and then fires Click.
 */
#include "platform/vcl/SpeedButton.h"

#include "platform/vcl/Bitmap.h"
#include "platform/vcl/PropertyBuilder.h"
#include "platform/vcl/WinControl.h"

#include <algorithm>

namespace platform {

const TypeInfo& ButtonLayoutType() {
    static const TypeInfo type =
        EnumerationType("TButtonLayout", {"blGlyphLeft", "blGlyphRight", "blGlyphTop", "blGlyphBottom"});
    return type;
}

QVR_PUBLISHED(TSpeedButton, p) {
    p.Property("AllowAllUp", &TSpeedButton::AllowAllUp, &TSpeedButton::SetAllowAllUp);
    p.Property("Caption", CaptionType(), &TSpeedButton::Caption, &TSpeedButton::SetCaption);
    p.Property("Down", &TSpeedButton::Down, &TSpeedButton::SetDown);
    p.Property("Flat", &TSpeedButton::Flat, &TSpeedButton::SetFlat);
    p.Object("Glyph", &TSpeedButton::Glyph, &TSpeedButton::SetGlyph);
    p.Property("GroupIndex", &TSpeedButton::GroupIndex, &TSpeedButton::SetGroupIndex);
    p.Property("Layout", ButtonLayoutType(), &TSpeedButton::Layout, &TSpeedButton::SetLayout);
    p.Property("NumGlyphs", &TSpeedButton::NumGlyphs, &TSpeedButton::SetNumGlyphs);
}

TSpeedButton::TSpeedButton(TComponent* owner) : TGraphicControl(owner), glyph_(std::make_unique<TBitmap>()) {
    SetBounds(0, 0, 23, 22);
}

TSpeedButton::~TSpeedButton() = default;

void TSpeedButton::SetGlyph(TBitmap* glyph) {
    // A null glyph keeps the old image but still repaints.
    if (glyph) glyph_->Assign(*glyph);
    Invalidate();
}

void TSpeedButton::SetNumGlyphs(int32_t count) {
    numGlyphs_ = std::clamp(count, 1, 4);
    Invalidate();
}

void TSpeedButton::SetDown(bool down) {
    // A button outside any group can never stay down.
    if (groupIndex_ == 0) down = false;
    if (down == down_) return;
    down_ = down;
    Invalidate();
    // Only pressing releases the others, and only among siblings; their down_ is cleared directly
    // so their SetDown does not run.
    if (!down_ || !Parent()) return;
    for (int i = 0; i < Parent()->ControlCount(); ++i)
        if (auto* other = dynamic_cast<TSpeedButton*>(Parent()->Controls(i));
            other && other != this && other->groupIndex_ == groupIndex_ && other->down_) {
            other->down_ = false;
            other->Invalidate();
        }
}

void TSpeedButton::UserClick() {
    // A down button goes up only when AllowAllUp is set; otherwise SetDown(true) leaves it down.
    // Click fires either way.
    if (groupIndex_ != 0) SetDown(!down_ || !allowAllUp_);
    Click();
}

}  // namespace platform
