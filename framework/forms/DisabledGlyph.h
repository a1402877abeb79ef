#pragma once
// The disabled look of glyph buttons: the image's shape embossed in the button-face colours, drawn
// beside the normal image so that a button with a one-image glyph greys out when it is disabled.

namespace platform {
class TBitmap;
class TComponent;
}  // namespace platform

namespace framework {

/// `disabled` becomes the embossed image of `source`: its dark pixels (R + G + B below 384) and its pixels on the edge of
/// the transparent area become a shape drawn in the button-highlight colour one pixel down and right,
/// under the same shape in the button-shadow colour, on the button face.
void MakeDisabledGlyph(const platform::TBitmap& source, platform::TBitmap& disabled);
/// Widens `glyph` to two images: the source image, then its disabled look, on the transparent colour.
void AddDisabledGlyph(platform::TBitmap& glyph);
/// Gives the glyph buttons among `component` (speed buttons, bit buttons, the button of a lookup
/// edit) whose glyph holds one image their disabled image as a second one.
void AddDisabledGlyphs(platform::TComponent& component);

}  // namespace framework
