#pragma once
// The spreadsheet writer of the query result export: it starts the spreadsheet program through late-
// bound automation ("Excel.Application"), opens a new one-sheet workbook, writes cells one at a time
// with number formats and fonts, saves the workbook and either shows the program or closes it.
//
// Automation errors (no spreadsheet program, a call it refuses) reach the caller as they come. Texts
// go to the program as wide text, read in the code page the screen shows them in (UICodePage), so a
// BIG5 interface on a GB system exports what the user sees.

#include "platform/core/Variant.h"
#include "platform/vcl/Component.h"
#include "platform/vcl/Event.h"

#include <cstdint>
#include <string>
#include <tuple>

namespace platform {
class TFont;
}

namespace framework {

enum TDateType {
    tpDate_1,
    tpDate_2,
    tpDate_3,
    tpDate_4,
    tpDate_5,
    tpDate_6,
    tpDate_7,
    tpDate_8,
    tpDate_9,
    tpDate_10,
    tpDate_11
};
enum TTimeType { tp_Time1, tp_Time2, tp_Time3, tp_Time4, tp_Time5, tp_Time6, tp_Time7, tp_Time8 };
enum TDateTimeType { tp_DateTime1, tp_DateTime2 };
/// The number formats (NumberFormatText).
enum TNumberType { tp_Number1, tp_Number2, tp_Number3, tp_Number4, tp_Number5 };

/// The spreadsheet program's colour value of red, and its palette index of red.
inline constexpr int32_t kExcelRed = 255;
inline constexpr int32_t kExcelRedIndex = 3;

class TOLEExcel : public platform::TComponent {
    QVR_CLASS(TOLEExcel, platform::TComponent)

  public:
    /// Not connected; UICodePage from the client configuration ("936" without one).
    explicit TOLEExcel(platform::TComponent* owner);
    /// Connect(false), and Quit on a program still held when AutoCloseExcel.
    ~TOLEExcel() override;

    // ---- published
    bool AutoCloseExcel = true;
    bool ExceptRaise = true;
    platform::TNotifyEvent BeforeConnect;
    platform::TNotifyEvent AfterConnect;
    platform::TNotifyEvent OnOpenBook;
    platform::TNotifyEvent OnCloseBook;
    uint16_t Decimals = 0;
    std::string DecimalSeparator = ".";
    TDateType DateType = tpDate_8;
    TTimeType TimeType = tp_Time1;
    TDateTimeType DateTimeType = tp_DateTime1;
    TNumberType NumberType = tp_Number4;
    std::string ThousandSign = ",";
    std::string UICodePage = "936";

    bool Visible() const { return visible_; }
    /// Shows (or hides) the program; ignored while not connected.
    void SetVisible(bool visible);
    bool Connected() const { return connected_; }

    /// True: a new program object (replacing one held without quitting it). False: Quit when
    /// AutoCloseExcel, then the program, workbook and sheet are released.
    void Connect(bool open);
    /// A one-sheet workbook, its active sheet the sheet written to.
    void NewWorkbook();
    void SetSheetName(const std::string& name);
    void SaveWorkbook(const std::string& fileName);
    void SelectCell(int32_t row, int32_t column);
    /// Rows and columns count from 1. With `textFormat` the cell is formatted as text ("@").
    void WriteText(int32_t row, int32_t column, const platform::TFont* font, bool textFormat,
                   const std::string& text);
    /// With `format` the cell gets the integer format "0_ ".
    void WriteInteger(int32_t row, int32_t column, bool format, int32_t value);
    /// With `format` the cell gets NumberFormatText; with a font, a negative value (below -1e-8) is
    /// written in red.
    void WriteNumber(int32_t row, int32_t column, const platform::TFont* font, bool format, double value);
    /// Marks a cell whose write failed: the text "Error!" in red.
    void WriteError(int32_t row, int32_t column);
    /// The name and size of the font the new sheet's cells have, into `font`.
    void ReadSheetFont(platform::TFont& font) const;

    // The sheet's look, so that it reads like the grid it came from (automation errors raised as
    // they come, as for the cells).
    /// A column's width (counted from 1) in characters of the sheet's font.
    void SetColumnWidth(int32_t column, double width);
    /// The first `rows` rows stay in view while the rest scroll.
    void FreezeRows(int32_t rows);
    /// Filter buttons on the cells of `row` from `firstColumn` to `lastColumn` for the rows below.
    void AutoFilter(int32_t row, int32_t firstColumn, int32_t lastColumn);

    /// The number format of NumberType with Decimals and ThousandSign.
    std::string NumberFormatText() const;

    const platform::Variant& Application() const { return application_; }
    const platform::Variant& Workbook() const { return workbook_; }
    const platform::Variant& Sheet() const { return sheet_; }

  private:
    platform::Variant Cell(int32_t row, int32_t column) const;
    /// NumberFormatText as the program is given it.
    const platform::Variant& NumberFormatValue();
    /// Text for the program: wide, read in the screen's code page.
    platform::Variant WideText(const std::string& text) const;
    /// The font's name as the program is given it.
    const platform::Variant& FontNameValue(const platform::TFont& font);
    void ApplyFont(const platform::Variant& cellFont, const platform::TFont& font) const;
    void ReleaseObjects();

    platform::Variant application_;
    platform::Variant workbook_;
    platform::Variant sheet_;
    /// The sheet's first cell, which every formatted cell selects.
    platform::Variant firstCell_;
    bool connected_ = false;
    bool visible_ = false;

    /// A value given to the program for every formatted cell of an export, made again only when
    /// what it is made from differs from the last time.
    template <class... From>
    struct MadeFrom {
        std::tuple<From...> from;
        platform::Variant value;
    };
    MadeFrom<uint16_t, std::string, TNumberType> numberFormat_;
    MadeFrom<std::string, std::string> fontName_;
};

}  // namespace framework
