#pragma once
// Fonts, Delphi's TFont: name, size (or height in pixels), colour, style, character set and pitch,
// with a change event. Controls own their font and copy into it when a font is assigned.

#include "platform/vcl/Charsets.h"
#include "platform/vcl/Colors.h"
#include "platform/vcl/Event.h"
#include "platform/vcl/Persistent.h"
#include "platform/vcl/Set.h"

#include <cstdint>
#include <string>

namespace platform {

enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = TSet<TFontStyle>;
enum TFontPitch { fpDefault, fpVariable, fpFixed };

const TypeInfo& FontStyleType();   ///< "TFontStyle"
const TypeInfo& FontStylesType();  ///< "TFontStyles"
const TypeInfo& FontPitchType();   ///< "TFontPitch"

class TFont : public TPersistent {
    QVR_CLASS(TFont, TPersistent)

  public:
    /// "MS Sans Serif", 8 points at 96 pixels per inch, clWindowText, DEFAULT_CHARSET.
    TFont();

    const std::string& Name() const { return name_; }
    /// An empty name is ignored.
    void SetName(const std::string& name);
    /// Points: -Height * 72 / PixelsPerInch, rounded.
    int32_t Size() const;
    void SetSize(int32_t size);
    /// Pixels; negative for the character height, as Windows has it.
    int32_t Height() const { return height_; }
    void SetHeight(int32_t height);
    TColor Color() const { return color_; }
    void SetColor(TColor color);
    TFontStyles Style() const { return style_; }
    void SetStyle(TFontStyles style);
    TFontCharset Charset() const { return charset_; }
    void SetCharset(TFontCharset charset);
    TFontPitch Pitch() const { return pitch_; }
    void SetPitch(TFontPitch pitch);
    int32_t PixelsPerInch() const { return pixelsPerInch_; }
    void SetPixelsPerInch(int32_t pixelsPerInch) { pixelsPerInch_ = pixelsPerInch; }

    /// Copies another font; OnChange fires once when anything changed.
    void Assign(const TPersistent& source) override;

    /// After every change of the font.
    TNotifyEvent OnChange;

  private:
    template <class T>
    void Change(T& field, const T& value);

    std::string name_ = "MS Sans Serif";
    int32_t height_ = -11;
    TColor color_ = clWindowText;
    TFontStyles style_;
    TFontCharset charset_ = DEFAULT_CHARSET;
    TFontPitch pitch_ = fpDefault;
    int32_t pixelsPerInch_ = 96;
};

}  // namespace platform
