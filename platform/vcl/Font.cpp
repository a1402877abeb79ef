/*
 * Registers the font's enumerations and published properties and keeps its attributes as plain
 * fields. Each setter goes through Change, which writes and fires OnChange only when the value
 * differs. Size is not stored: it is derived from Height and PixelsPerInch with MulDiv rounding,
 * so setting a size stores a rounded height.
 */
#include "platform/vcl/Font.h"

#include "platform/vcl/PropertyBuilder.h"

#include <cstdlib>

namespace platform {
namespace {

// Windows' MulDiv: a * b / c rounded half away from zero.
int32_t MulDiv(int32_t a, int32_t b, int32_t c) {
    // A zero divisor gives -1.
    if (c == 0) return -1;
    const int64_t product = static_cast<int64_t>(a) * b;
    // The product is 64-bit so it cannot overflow; rounding works on magnitudes and the sign is
    // put back. MulDiv(-11, 72, 96): 792 plus 48 over 96 is 8, negated to -8, so Size is 8;
    // SetSize(8) gives 768 plus 36 over 72, 11, so height -11.
    const int64_t rounded = (std::llabs(product) + std::llabs(c) / 2) / std::llabs(c);
    return static_cast<int32_t>((product < 0) != (c < 0) ? -rounded : rounded);
}

}  // namespace

const TypeInfo& FontStyleType() {
    // Built on the first call and shared by every later one.
    static const TypeInfo type =
        EnumerationType("TFontStyle", {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"});
    return type;
}

const TypeInfo& FontStylesType() {
    static const TypeInfo type = SetType("TFontStyles", FontStyleType());
    return type;
}

const TypeInfo& FontPitchType() {
    static const TypeInfo type = EnumerationType("TFontPitch", {"fpDefault", "fpVariable", "fpFixed"});
    return type;
}

QVR_PUBLISHED(TFont, p) {
    // Name is published with a string type of its own name.
    static const TypeInfo nameType{"TFontName", tkLString, {}, nullptr};
    p.Property("Charset", FontCharsetType(), &TFont::Charset, &TFont::SetCharset);
    p.Property("Color", ColorType(), &TFont::Color, &TFont::SetColor);
    p.Property("Height", &TFont::Height, &TFont::SetHeight);
    p.Property("Name", nameType, &TFont::Name, &TFont::SetName);
    p.Property("Pitch", FontPitchType(), &TFont::Pitch, &TFont::SetPitch);
    p.Property("Size", &TFont::Size, &TFont::SetSize);
    p.Property("Style", FontStylesType(), &TFont::Style, &TFont::SetStyle);
}

TFont::TFont() = default;

void TFont::SetName(const std::string& name) {
    if (!name.empty()) Change(name_, name);
}

int32_t TFont::Size() const {
    return -MulDiv(height_, 72, pixelsPerInch_);
}

void TFont::SetSize(int32_t size) {
    SetHeight(-MulDiv(size, pixelsPerInch_, 72));
}

void TFont::SetHeight(int32_t height) {
    Change(height_, height);
}

void TFont::SetColor(TColor color) {
    Change(color_, color);
}

void TFont::SetStyle(TFontStyles style) {
    Change(style_, style);
}

void TFont::SetCharset(TFontCharset charset) {
    Change(charset_, charset);
}

void TFont::SetPitch(TFontPitch pitch) {
    Change(pitch_, pitch);
}

void TFont::Assign(const TPersistent& source) {
    const auto* font = dynamic_cast<const TFont*>(&source);
    if (!font) {
        TPersistent::Assign(source);
        return;
    }
    // Every field is compared, PixelsPerInch included, so an equal font fires nothing.
    const bool same = name_ == font->name_ && height_ == font->height_ && color_ == font->color_ &&
                      style_ == font->style_ && charset_ == font->charset_ && pitch_ == font->pitch_ &&
                      pixelsPerInch_ == font->pixelsPerInch_;
    if (same) return;
    // All fields are copied before the single OnChange, unlike the setters, which fire once each.
    name_ = font->name_;
    height_ = font->height_;
    color_ = font->color_;
    style_ = font->style_;
    charset_ = font->charset_;
    pitch_ = font->pitch_;
    pixelsPerInch_ = font->pixelsPerInch_;
    OnChange(this);
}

template <class T>
void TFont::Change(T& field, const T& value) {
    if (field == value) return;
    field = value;
    OnChange(this);
}

}  // namespace platform
