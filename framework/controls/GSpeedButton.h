#pragma once
// A speed button whose image is chosen by number from the glyph library. Until an image is shown the
// button shows the number as its caption, so a missing image is visible in the form.

#include "platform/vcl/SpeedButton.h"

#include <cstdint>

namespace framework {

class TGSpeedButton : public platform::TSpeedButton {
    QVR_CLASS(TGSpeedButton, platform::TSpeedButton)

  public:
    explicit TGSpeedButton(platform::TComponent* owner);

    int32_t GlyphIndex() const { return glyphIndex_; }
    /// 0 or a number above the library's clears the image; a failed load keeps the old one.
    void SetGlyphIndex(int32_t index);
    /// Stored only.
    int32_t HintIndex() const { return hintIndex_; }
    void SetHintIndex(int32_t index) { hintIndex_ = index; }

  private:
    int32_t glyphIndex_ = 0;
    int32_t hintIndex_ = 0;
};

}  // namespace framework
