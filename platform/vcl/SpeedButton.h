#pragma once
// Speed buttons, Delphi's TSpeedButton: a flat button with a glyph that takes no focus. Buttons of the
// same GroupIndex (not 0) and parent work like radio buttons: a click presses one and releases the
// others, and a pressed one stays down unless AllowAllUp.

#include "platform/vcl/CustomControl.h"

#include <cstdint>
#include <memory>

namespace platform {

class TBitmap;

/// Where a button's glyph stands beside its caption.
enum TButtonLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };

const TypeInfo& ButtonLayoutType();  ///< "TButtonLayout"

class TSpeedButton : public TGraphicControl {
    QVR_CLASS(TSpeedButton, TGraphicControl)

  public:
    /// 23 by 22.
    explicit TSpeedButton(TComponent* owner);
    ~TSpeedButton() override;

    /// The image strip: NumGlyphs images side by side (up, disabled, clicked, down).
    TBitmap* Glyph() const { return glyph_.get(); }
    void SetGlyph(TBitmap* glyph);
    /// 1 to 4.
    int32_t NumGlyphs() const { return numGlyphs_; }
    void SetNumGlyphs(int32_t count);
    TButtonLayout Layout() const { return layout_; }
    void SetLayout(TButtonLayout layout) { layout_ = layout; }
    bool Flat() const { return flat_; }
    void SetFlat(bool flat) { flat_ = flat; }
    int32_t GroupIndex() const { return groupIndex_; }
    void SetGroupIndex(int32_t groupIndex) { groupIndex_ = groupIndex; }
    bool AllowAllUp() const { return allowAllUp_; }
    void SetAllowAllUp(bool allowAllUp) { allowAllUp_ = allowAllUp; }
    bool Down() const { return down_; }
    /// Only buttons of a group can be down; pressing one releases the others of the group.
    void SetDown(bool down);

    /// Fires OnClick.
    using TGraphicControl::Click;

  protected:
    void UserClick() override;

  private:
    std::unique_ptr<TBitmap> glyph_;
    int32_t numGlyphs_ = 1;
    TButtonLayout layout_ = blGlyphLeft;
    bool flat_ = false;
    int32_t groupIndex_ = 0;
    bool allowAllUp_ = false;
    bool down_ = false;
};

}  // namespace platform
