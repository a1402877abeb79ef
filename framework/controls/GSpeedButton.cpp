/*
 * Maps the published GlyphIndex to an image loaded from the glyph library, and shows the number as
 * the caption until an image replaces it; HintIndex is published but only stored.
 */
#include "framework/controls/GSpeedButton.h"

#include "framework/controls/GlyphLibrary.h"
#include "platform/core/DesignText.h"
#include "platform/vcl/Bitmap.h"
#include "platform/vcl/MessageDialogs.h"
#include "platform/vcl/PropertyBuilder.h"

#include <exception>
#include <string>

namespace framework {

using namespace platform;

QVR_PUBLISHED(TGSpeedButton, p) {
    p.Property("GlyphIndex", &TGSpeedButton::GlyphIndex, &TGSpeedButton::SetGlyphIndex);
    p.Property("HintIndex", &TGSpeedButton::HintIndex, &TGSpeedButton::SetHintIndex);
}

TGSpeedButton::TGSpeedButton(TComponent* owner) : TSpeedButton(owner) {}

void TGSpeedButton::SetGlyphIndex(int32_t index) {
    if (index == glyphIndex_) return;
    glyphIndex_ = index;
    SetCaption(std::to_string(index));
    // A negative number passes this test and reaches LoadBmp, which refuses it, so the old glyph
    // stays under the numeric caption.
    if (index == 0 || index > GetMaxBmpID()) {
        TBitmap empty;
        SetGlyph(&empty);
        return;
    }
    try {
        TBitmap image;
        if (!LoadBmp(image, index)) return;
        SetGlyph(&image);
        SetCaption({});
        // A library strip is 32 by 16, so this gives 2 glyphs: the normal look and the disabled
        // look.
        SetNumGlyphs(image.Width() / image.Height());
    } catch (const std::exception&) {
        MessageDlg(DesignText("读取 BMP 发生错误"), mtError, {mbOK});
    }
}

}  // namespace framework
