#pragma once
// Ledger-style painting of numeric grid columns: one box per digit, silver lines between boxes, green
// lines grouping the integer digits by three and a red line before the decimals. The fields painted
// this way are listed in CurrencyNames ("AMT=3;QTY=0;PRICE": a bare name takes DecimalNumber decimals).

#include "platform/vcl/Colors.h"
#include "platform/vcl/ControlTypes.h"
#include "platform/vcl/Event.h"
#include "platform/vcl/Geometry.h"
#include "platform/vcl/Persistent.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform {
class TCanvas;
class TControl;
class TFont;
class TStringList;
}  // namespace platform

namespace framework {

class TCurrencyStyle : public platform::TPersistent {
    QVR_CLASS(TCurrencyStyle, platform::TPersistent)

  public:
    /// `grid` is repainted after every visible change.
    explicit TCurrencyStyle(platform::TControl& grid);
    ~TCurrencyStyle() override;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    /// Boxes as wide as "0" plus a pixel, as many as fit the cell.
    bool FixColWidth() const { return fixColWidth_; }
    void SetFixColWidth(bool fixColWidth) { fixColWidth_ = fixColWidth; }
    platform::TFont* CurrencyFont() const { return currencyFont_.get(); }
    /// Copies the font without its style (no bold, italic, underline or strike-out).
    void SetCurrencyFont(platform::TFont* font);
    /// Metrics of CurrencyFont: "0" and the Chinese "分".
    int32_t CHNWidth() const { return chnWidth_; }
    int32_t ENGWidth() const { return engWidth_; }
    int32_t CHNHeight() const { return chnHeight_; }
    int32_t ENGHeight() const { return engHeight_; }
    const std::string& CurrencySymbol() const { return currencySymbol_; }
    void SetCurrencySymbol(const std::string& symbol) { ChangeTo(currencySymbol_, symbol); }
    bool CurrencySymbolAligned() const { return currencySymbolAligned_; }
    void SetCurrencySymbolAligned(bool aligned) { ChangeTo(currencySymbolAligned_, aligned); }
    /// 0 up to DigitalNumber - 1; other values are ignored.
    int32_t DecimalNumber() const { return decimalNumber_; }
    void SetDecimalNumber(int32_t count);
    platform::TColor DecimalSeparatorColor() const { return decimalSeparatorColor_; }
    void SetDecimalSeparatorColor(platform::TColor color) { ChangeTo(decimalSeparatorColor_, color); }
    /// DecimalNumber up to 18; other values are ignored.
    int32_t DigitalNumber() const { return digitalNumber_; }
    void SetDigitalNumber(int32_t count);
    platform::TColor GridLineColor() const { return gridLineColor_; }
    void SetGridLineColor(platform::TColor color) { ChangeTo(gridLineColor_, color); }
    int32_t GridLineWidth() const { return gridLineWidth_; }
    void SetGridLineWidth(int32_t width) { ChangeTo(gridLineWidth_, width); }
    platform::TColor KilobitSeparatorColor() const { return kilobitSeparatorColor_; }
    void SetKilobitSeparatorColor(platform::TColor color) { ChangeTo(kilobitSeparatorColor_, color); }
    /// 0 to 18; stored only.
    int32_t MaxLength() const { return maxLength_; }
    void SetMaxLength(int32_t length);
    platform::TColor NegativeColor() const { return negativeColor_; }
    void SetNegativeColor(platform::TColor color);
    platform::TFont* NegativeFont() const { return negativeFont_.get(); }
    void SetNegativeFont(platform::TFont* font);
    bool ShowNegativeColor() const { return showNegativeColor_; }
    void SetShowNegativeColor(bool show);
    bool ShowNegativeFont() const { return showNegativeFont_; }
    void SetShowNegativeFont(bool show);
    bool ShowNegativeSign() const { return showNegativeSign_; }
    void SetShowNegativeSign(bool show);
    platform::TTextLayout TextLayout() const { return textLayout_; }
    void SetTextLayout(platform::TTextLayout layout) { ChangeTo(textLayout_, layout); }
    /// Kept as magnitude and sign.
    double Value() const { return sign_ * magnitude_; }
    void SetValue(double value);
    platform::TColor Color() const { return color_; }
    void SetColor(platform::TColor color) { color_ = color; }
    /// Take Color from the grid cell's brush at each paint.
    bool ColorUseGridCellColor() const { return colorUseGridCellColor_; }
    void SetColorUseGridCellColor(bool use) { ChangeTo(colorUseGridCellColor_, use); }
    bool ZeroEmpty() const { return zeroEmpty_; }
    void SetZeroEmpty(bool zeroEmpty) { ChangeTo(zeroEmpty_, zeroEmpty); }
    const std::string& CurrencyNames() const { return currencyNames_; }
    void SetCurrencyNames(const std::string& names);

    /// Decimals of a listed field (ignoring case); nullopt when the field is not listed.
    std::optional<int32_t> DecimalsOf(std::string_view fieldName) const;
    /// Paints one cell in ledger style when the style is enabled and the field is listed.
    void PaintField(platform::TCanvas& canvas, const platform::TRect& rect, std::string_view fieldName,
                    double value, int32_t lineRise, bool blank);
    /// Paints the boxes, lines and digits of `value`; with `blank` only boxes and lines.
    void PaintCurrencyCell(platform::TCanvas& canvas, const platform::TRect& rect, double value,
                           int32_t decimals, int32_t lineRise, bool blank);
    /// Fires OnChange, then repaints the grid.
    void Changed();
    /// From another style only the currency font is taken.
    void Assign(const platform::TPersistent& source) override;

    platform::TNotifyEvent OnChange;

  private:
    template <class T>
    void ChangeTo(T& field, const T& value) {
        field = value;
        Changed();
    }
    /// Changed, but only while the value shown is negative.
    void NegativeLookChanged();
    void MeasureFont();

    platform::TControl& grid_;
    bool enabled_ = false;
    bool fixColWidth_ = true;
    std::unique_ptr<platform::TFont> currencyFont_;
    int32_t chnWidth_ = 0;
    int32_t engWidth_ = 0;
    int32_t chnHeight_ = 0;
    int32_t engHeight_ = 0;
    std::string currencySymbol_;
    bool currencySymbolAligned_ = false;
    int32_t decimalNumber_ = 2;
    platform::TColor decimalSeparatorColor_ = platform::clRed;
    int32_t digitalNumber_ = 10;
    platform::TColor gridLineColor_ = platform::clSilver;
    int32_t gridLineWidth_ = 1;
    platform::TColor kilobitSeparatorColor_ = platform::clGreen;
    int32_t maxLength_ = 18;
    platform::TColor negativeColor_ = platform::clRed;
    std::unique_ptr<platform::TFont> negativeFont_;
    bool showNegativeColor_ = false;
    bool showNegativeFont_ = false;
    bool showNegativeSign_ = true;
    platform::TTextLayout textLayout_ = platform::tlCenter;
    double magnitude_ = 0;
    int sign_ = 1;
    platform::TColor color_ = platform::clWhite;
    bool colorUseGridCellColor_ = true;
    bool zeroEmpty_ = false;
    std::string currencyNames_;
    std::unique_ptr<platform::TStringList> names_;
};

}  // namespace framework
