/*
 * Registers the style's published properties and keeps its state consistent. Most setters store
 * the value and call Changed, which fires OnChange and invalidates the grid; the negative-look
 * setters repaint only while the stored value is negative, and a few setters only store. The
 * currency font's OnChange re-measures the metrics, and CurrencyNames is kept both as text and as
 * a string list that DecimalsOf searches.
 */
#include "framework/controls/CurrencyStyle.h"

#include "platform/core/AnsiString.h"
#include "platform/core/DesignText.h"
#include "platform/core/NumberText.h"
#include "platform/vcl/Control.h"
#include "platform/vcl/Font.h"
#include "platform/vcl/PropertyBuilder.h"
#include "platform/vcl/StringList.h"
#include "platform/vcl/UiBackend.h"

namespace framework {

using namespace platform;

QVR_PUBLISHED(TCurrencyStyle, p) {
    using S = TCurrencyStyle;
    p.Property("_Enabled", &S::Enabled, &S::SetEnabled);
    p.Property("FixColWidth", &S::FixColWidth, &S::SetFixColWidth);
    p.Object("CurrencyFont", &S::CurrencyFont, &S::SetCurrencyFont);
    // The four font metrics get no setter, so they are published read-only; their values come from
    // MeasureFont.
    p.Property("CHNWidth", &S::CHNWidth, nullptr);
    p.Property("ENGWidth", &S::ENGWidth, nullptr);
    p.Property("CHNHeight", &S::CHNHeight, nullptr);
    p.Property("ENGHeight", &S::ENGHeight, nullptr);
    p.Event("OnChange", &S::OnChange);
    p.Property("CurrencySymbol", &S::CurrencySymbol, &S::SetCurrencySymbol);
    p.Property("CurrencySymbolAligned", &S::CurrencySymbolAligned, &S::SetCurrencySymbolAligned);
    p.Property("DecimalNumber", &S::DecimalNumber, &S::SetDecimalNumber);
    p.Property("DecimalSeparatorColor", ColorType(), &S::DecimalSeparatorColor, &S::SetDecimalSeparatorColor);
    p.Property("DigitalNumber", &S::DigitalNumber, &S::SetDigitalNumber);
    p.Property("GridLineColor", ColorType(), &S::GridLineColor, &S::SetGridLineColor);
    p.Property("GridLineWidth", &S::GridLineWidth, &S::SetGridLineWidth);
    p.Property("KilobitSeparatorColor", ColorType(), &S::KilobitSeparatorColor, &S::SetKilobitSeparatorColor);
    p.Property("MaxLength", &S::MaxLength, &S::SetMaxLength);
    p.Property("NegativeColor", ColorType(), &S::NegativeColor, &S::SetNegativeColor);
    p.Object("NegativeFont", &S::NegativeFont, &S::SetNegativeFont);
    p.Property("ShowNegativeColor", &S::ShowNegativeColor, &S::SetShowNegativeColor);
    p.Property("ShowNegativeFont", &S::ShowNegativeFont, &S::SetShowNegativeFont);
    p.Property("ShowNegativeSign", &S::ShowNegativeSign, &S::SetShowNegativeSign);
    p.Property("TextLayout", TextLayoutType(), &S::TextLayout, &S::SetTextLayout);
    p.Property("Value", &S::Value, &S::SetValue);
    p.Property("Color", ColorType(), &S::Color, &S::SetColor);
    p.Property("ColorUseGridCellColor", &S::ColorUseGridCellColor, &S::SetColorUseGridCellColor);
    p.Property("ZeroEmpty", &S::ZeroEmpty, &S::SetZeroEmpty);
    p.Property("CurrencyNames", &S::CurrencyNames, &S::SetCurrencyNames);
}

TCurrencyStyle::TCurrencyStyle(TControl& grid)
    : grid_(grid),
      currencyFont_(std::make_unique<TFont>()),
      negativeFont_(std::make_unique<TFont>()),
      names_(std::make_unique<TStringList>()) {
    // Measured before the handler is hooked, so the metrics exist from the start; afterwards each
    // font change re-measures before Changed repaints.
    MeasureFont();
    currencyFont_->OnChange = [this](TObject*) {
        MeasureFont();
        Changed();
    };
    // ";;" differs from the empty initial text, so it passes the equality check, fills the name
    // list and calls Changed.
    SetCurrencyNames(";;");
}

TCurrencyStyle::~TCurrencyStyle() {
    // The handler captures this, so it is detached before the members, the font among them, are
    // destroyed.
    currencyFont_->OnChange = TNotifyEvent();
}

void TCurrencyStyle::SetEnabled(bool enabled) {
    if (enabled_ != enabled) ChangeTo(enabled_, enabled);
}

void TCurrencyStyle::SetCurrencyFont(TFont* font) {
    // Null and the style's own font leave the style unchanged.
    if (!font || font == currencyFont_.get()) return;
    currencyFont_->Assign(*font);
    currencyFont_->SetStyle({});
}

void TCurrencyStyle::SetDecimalNumber(int32_t count) {
    // With DigitalNumber 10, counts 0 to 9 are taken; 10 or more, and negatives, are ignored.
    if (count >= 0 && count < digitalNumber_) ChangeTo(decimalNumber_, count);
}

void TCurrencyStyle::SetDigitalNumber(int32_t count) {
    // With DecimalNumber 2, counts from 2 to 18 are taken and anything else is ignored.
    if (count >= decimalNumber_ && count <= 18) ChangeTo(digitalNumber_, count);
}

void TCurrencyStyle::SetMaxLength(int32_t length) {
    // Out-of-range lengths are dropped silently, and nothing is repainted either way.
    if (length >= 0 && length <= 18) maxLength_ = length;
}

void TCurrencyStyle::SetNegativeColor(TColor color) {
    negativeColor_ = color;
    NegativeLookChanged();
}

void TCurrencyStyle::SetNegativeFont(TFont* font) {
    if (font) negativeFont_->Assign(*font);
    NegativeLookChanged();
}

void TCurrencyStyle::SetShowNegativeColor(bool show) {
    showNegativeColor_ = show;
    NegativeLookChanged();
}

void TCurrencyStyle::SetShowNegativeFont(bool show) {
    showNegativeFont_ = show;
    NegativeLookChanged();
}

void TCurrencyStyle::SetShowNegativeSign(bool show) {
    showNegativeSign_ = show;
    NegativeLookChanged();
}

void TCurrencyStyle::NegativeLookChanged() {
    if (sign_ < 0) Changed();
}

void TCurrencyStyle::SetValue(double value) {
    // Nothing is repainted here; the sign is what NegativeLookChanged tests. -2.5 is kept as sign
    // -1 and magnitude 2.5, while 0 and -0.0 get sign 1.
    sign_ = value < 0 ? -1 : 1;
    magnitude_ = value < 0 ? -value : value;
}

void TCurrencyStyle::SetCurrencyNames(const std::string& names) {
    if (names == currencyNames_) return;
    currencyNames_ = names;
    // "AMT=3;QTY=0;PRICE" becomes three lines, one entry each, for DecimalsOf to scan.
    names_->SetText(StringReplaceAll(names, ";", "\r\n"));
    Changed();
}

std::optional<int32_t> TCurrencyStyle::DecimalsOf(std::string_view fieldName) const {
    // An empty name never matches, even when the list holds empty lines.
    if (fieldName.empty()) return std::nullopt;
    for (int i = 0; i < names_->Count(); ++i) {
        const std::string entry = names_->Strings(i);
        const size_t equals = entry.find('=');
        if (equals == std::string::npos) {
            if (SameText(entry, fieldName)) return decimalNumber_;
            continue;
        }
        if (!SameText(std::string_view(entry).substr(0, equals), fieldName)) continue;
        int32_t decimals = 0;
        // The first matching entry wins: "AMT=3" gives 3, while "AMT=x" falls back to
        // DecimalNumber, as a bare name does above.
        return TryStrToInt(entry.substr(equals + 1), decimals) ? decimals : decimalNumber_;
    }
    return std::nullopt;
}

void TCurrencyStyle::Changed() {
    OnChange(this);
    grid_.Invalidate();
}

void TCurrencyStyle::Assign(const TPersistent& source) {
    if (const auto* style = dynamic_cast<const TCurrencyStyle*>(&source)) {
        SetCurrencyFont(style->CurrencyFont());
        return;
    }
    // Any other source goes to the base class's Assign.
    TPersistent::Assign(source);
}

void TCurrencyStyle::MeasureFont() {
    UiBackend& backend = CurrentBackend();
    engWidth_ = backend.TextExtent(*currencyFont_, "0").cx;
    engHeight_ = backend.TextExtent(*currencyFont_, "09").cy;
    // The Chinese metrics come from a font as high as "分" in the currency font.
    TFont chinese;
    chinese.Assign(*currencyFont_);
    // A negative height sets the character height without internal leading, so the second font's
    // glyphs are as tall as "分" measured in the currency font; its extent then gives the Chinese
    // metrics.
    chinese.SetHeight(-backend.TextExtent(*currencyFont_, DesignText("分")).cy);
    const TSize extent = backend.TextExtent(chinese, DesignText("分"));
    chnWidth_ = extent.cx;
    chnHeight_ = extent.cy;
}

}  // namespace framework
