/*
 * Drives a spreadsheet program through late-bound automation. Connect(true) creates the program
 * object, and NewWorkbook opens a one-sheet workbook and keeps its active sheet. The Write methods
 * then set each cell's format, font and value on that sheet, before SaveWorkbook and then
 * Connect(false) or the destructor end the session. connected_ is recomputed from whether
 * application_ holds a dispatch object. The number format and font name sent with formatted cells
 * are kept in MadeFrom pairs and rebuilt only when their inputs change.
 */
#include "framework/export/OLEExcel.h"

#include "framework/kernel/DirivoIni.h"
#include "framework/kernel/LibStrs.h"
#include "platform/automation/Dispatch.h"
#include "platform/automation/ProgIdFactory.h"
#include "platform/vcl/Font.h"
#include "platform/vcl/PropertyBuilder.h"

namespace framework {
namespace {

using platform::OleGet;
using platform::OleSet;
using platform::Variant;

// The automation interface's underline kinds.
constexpr int32_t kUnderlineSingle = 2;
constexpr int32_t kUnderlineNone = -4142;
// A value this close below zero is no negative number.
constexpr double kNegativeTolerance = 1e-8;

// Function-local static: the description is built on the first call and shared afterwards; its
// names follow the enum's declaration order, so each published name maps to the enumerator of the
// same position.
const platform::TypeInfo& DateTypeInfo() {
    static const platform::TypeInfo type = platform::EnumerationType(
        "TDateType", {"tpDate_1", "tpDate_2", "tpDate_3", "tpDate_4", "tpDate_5", "tpDate_6", "tpDate_7",
                      "tpDate_8", "tpDate_9", "tpDate_10", "tpDate_11"});
    return type;
}

const platform::TypeInfo& TimeTypeInfo() {
    static const platform::TypeInfo type = platform::EnumerationType(
        "TTimeType",
        {"tp_Time1", "tp_Time2", "tp_Time3", "tp_Time4", "tp_Time5", "tp_Time6", "tp_Time7", "tp_Time8"});
    return type;
}

const platform::TypeInfo& DateTimeTypeInfo() {
    static const platform::TypeInfo type =
        platform::EnumerationType("TDateTimeType", {"tp_DateTime1", "tp_DateTime2"});
    return type;
}

const platform::TypeInfo& NumberTypeInfo() {
    static const platform::TypeInfo type = platform::EnumerationType(
        "TNumberType", {"tp_Number1", "tp_Number2", "tp_Number3", "tp_Number4", "tp_Number5"});
    return type;
}

// The setter of a published field.
template <auto Member>
auto Assign() {
    // The lambda captures nothing and writes through the member pointer, so one template serves
    // every plain published field; the value converts to the member's type on assignment.
    return [](TOLEExcel& excel, const auto& value) { excel.*Member = value; };
}

}  // namespace

QVR_PUBLISHED(TOLEExcel, p) {
    p.Property("AutoCloseExcel", &TOLEExcel::AutoCloseExcel, Assign<&TOLEExcel::AutoCloseExcel>());
    p.Property("ExceptRaise", &TOLEExcel::ExceptRaise, Assign<&TOLEExcel::ExceptRaise>());
    p.Event("BeforeConnect", &TOLEExcel::BeforeConnect);
    p.Event("AfterConnect", &TOLEExcel::AfterConnect);
    p.Event("OnOpenBook", &TOLEExcel::OnOpenBook);
    p.Event("OnCloseBook", &TOLEExcel::OnCloseBook);
    p.Property("Decimals", &TOLEExcel::Decimals, Assign<&TOLEExcel::Decimals>());
    p.Property("DecimalSeparator", &TOLEExcel::DecimalSeparator, Assign<&TOLEExcel::DecimalSeparator>());
    // Unlike the plain fields, Visible goes through SetVisible, so assigning it also talks to the
    // program, and is ignored while not connected.
    p.Property("Visible", &TOLEExcel::Visible, &TOLEExcel::SetVisible);
    p.Property("DateType", DateTypeInfo(), &TOLEExcel::DateType, Assign<&TOLEExcel::DateType>());
    p.Property("TimeType", TimeTypeInfo(), &TOLEExcel::TimeType, Assign<&TOLEExcel::TimeType>());
    p.Property("DateTimeType", DateTimeTypeInfo(), &TOLEExcel::DateTimeType,
               Assign<&TOLEExcel::DateTimeType>());
    p.Property("NumberType", NumberTypeInfo(), &TOLEExcel::NumberType, Assign<&TOLEExcel::NumberType>());
    p.Property("ThousandSign", &TOLEExcel::ThousandSign, Assign<&TOLEExcel::ThousandSign>());
    p.Property("UICodePage", &TOLEExcel::UICodePage, Assign<&TOLEExcel::UICodePage>());
}

TOLEExcel::TOLEExcel(platform::TComponent* owner) : TComponent(owner) {
    const TDirivoIniC configuration;
    // An empty configured code page keeps the default "936".
    if (!configuration.UICodePage.empty()) UICodePage = configuration.UICodePage;
}

TOLEExcel::~TOLEExcel() {
    // Destruction must not fail: a program that cannot be asked to quit is simply let go.
    try {
        // Quits (when AutoCloseExcel) and releases when connected; at design time Connect returns
        // early and leaves application_ as it was.
        Connect(false);
        if (AutoCloseExcel && application_.IsDispatch()) platform::OleCall(application_, "Quit");
    } catch (...) {
    }
    // Runs after the catch, so the references are dropped even when Quit raised.
    ReleaseObjects();
}

void TOLEExcel::ReleaseObjects() {
    application_ = Variant();
    workbook_ = Variant();
    sheet_ = Variant();
    firstCell_ = Variant();
    connected_ = false;
}

void TOLEExcel::Connect(bool open) {
    // At design time no program is started or released.
    if (ComponentState().Contains(platform::csDesigning)) return;
    if (open) {
        // When creation raises, connected_ keeps its previous value because the assignment below
        // is not reached.
        application_ = platform::CreateOleObject("Excel.Application");
    } else if (connected_) {
        // Released also when Quit fails, so the next export starts afresh.
        struct Release {
            TOLEExcel& excel;
            // The guard is destroyed at the end of this block, before connected_ is recomputed, so
            // connected_ ends false whether or not Quit raised.
            ~Release() { excel.ReleaseObjects(); }
        } release{*this};
        if (AutoCloseExcel) platform::OleCall(application_, "Quit");
    }
    connected_ = application_.IsDispatch();
}

void TOLEExcel::SetVisible(bool visible) {
    if (!connected_) return;
    // visible_ is recorded before the call, so it holds the requested value even if the program
    // refuses it.
    visible_ = visible;
    OleSet(application_, "Visible", visible);
}

void TOLEExcel::NewWorkbook() {
    if (!connected_) return;
    // Changes the program's setting so that the Add below creates exactly one sheet.
    OleSet(application_, "SheetsInNewWorkbook", 1);
    workbook_ = platform::OleCall(OleGet(application_, "WorkBooks"), "Add");
    if (workbook_.IsDispatch()) sheet_ = OleGet(workbook_, "ActiveSheet");
    // The cached first cell belonged to the previous sheet; SelectCell fetches it again from the
    // new one.
    firstCell_ = Variant();
}

void TOLEExcel::SetSheetName(const std::string& name) {
    if (sheet_.IsDispatch()) OleSet(sheet_, "Name", WideText(name));
}

void TOLEExcel::SaveWorkbook(const std::string& fileName) {
    if (workbook_.IsDispatch()) platform::OleCall(workbook_, "SaveAs", {Variant(fileName)});
}

void TOLEExcel::SetColumnWidth(int32_t column, double width) {
    if (sheet_.IsDispatch()) OleSet(OleGet(sheet_, "Columns", {column}), "ColumnWidth", width);
}

void TOLEExcel::FreezeRows(int32_t rows) {
    if (!application_.IsDispatch()) return;
    const Variant window = OleGet(application_, "ActiveWindow");
    OleSet(window, "SplitColumn", 0);
    OleSet(window, "SplitRow", rows);
    OleSet(window, "FreezePanes", true);
}

void TOLEExcel::AutoFilter(int32_t row, int32_t firstColumn, int32_t lastColumn) {
    if (sheet_.IsDispatch())
        platform::OleCall(OleGet(sheet_, "Range", {Cell(row, firstColumn), Cell(row, lastColumn)}),
                          "AutoFilter");
}

Variant TOLEExcel::Cell(int32_t row, int32_t column) const {
    // Does not check sheet_; the write methods expect NewWorkbook to have provided a sheet.
    return OleGet(sheet_, "Cells", {row, column});
}

void TOLEExcel::SelectCell(int32_t row, int32_t column) {
    // Formatted cells select the first cell before each format; its range is asked for once.
    if (row == 1 && column == 1) {
        // Fetched once per sheet and reused, saving an automation round trip for every formatted
        // cell.
        if (!firstCell_.IsDispatch()) firstCell_ = Cell(1, 1);
        platform::OleCall(firstCell_, "Select");
        return;
    }
    platform::OleCall(Cell(row, column), "Select");
}

Variant TOLEExcel::WideText(const std::string& text) const {
    return Variant(ScreenTextToWide(text, UICodePage));
}

void TOLEExcel::ApplyFont(const Variant& cellFont, const platform::TFont& font) const {
    const platform::TFontStyles style = font.Style();
    const bool bold = style.Contains(platform::fsBold);
    const bool italic = style.Contains(platform::fsItalic);
    if (bold || italic)
        OleSet(cellFont, "FontStyle", bold && italic ? "Bold Italic" : bold ? "Bold" : "Italic");
    OleSet(cellFont, "Underline", style.Contains(platform::fsUnderline) ? kUnderlineSingle : kUnderlineNone);
    OleSet(cellFont, "Strikethrough", style.Contains(platform::fsStrikeOut));
    OleSet(cellFont, "Size", font.Size());
}

void TOLEExcel::WriteText(int32_t row, int32_t column, const platform::TFont* font, bool textFormat,
                          const std::string& text) {
    if (textFormat) {
        SelectCell(1, 1);
        // The text format is set before the value is written, so the program stores the value as
        // text, e.g. "007" keeps its zeros.
        OleSet(Cell(row, column), "NumberFormatLocal", "@");
    }
    if (font) {
        const Variant cellFont = OleGet(Cell(row, column), "Font");
        OleSet(cellFont, "Name", FontNameValue(*font));
        ApplyFont(cellFont, *font);
    }
    // Setting "Cells" with the row and column as index writes the value of that single cell.
    OleSet(sheet_, "Cells", WideText(text), {row, column});
}

void TOLEExcel::WriteInteger(int32_t row, int32_t column, bool format, int32_t value) {
    if (format) {
        SelectCell(1, 1);
        // The "_ " part leaves a space's width after the digits.
        OleSet(Cell(row, column), "NumberFormatLocal", "0_ ");
    }
    OleSet(sheet_, "Cells", value, {row, column});
}

void TOLEExcel::WriteNumber(int32_t row, int32_t column, const platform::TFont* font, bool format,
                            double value) {
    if (format) {
        SelectCell(1, 1);
        OleSet(Cell(row, column), "NumberFormatLocal", NumberFormatValue());
    }
    if (font) {
        const Variant cellFont = OleGet(Cell(row, column), "Font");
        // The tolerance keeps tiny rounding noise from turning red: -1e-9 stays in the default
        // colour, -0.01 is red.
        if (value < -kNegativeTolerance) OleSet(cellFont, "color", kExcelRed);
        OleSet(cellFont, "Name", FontNameValue(*font));
        ApplyFont(cellFont, *font);
    }
    OleSet(sheet_, "Cells", value, {row, column});
}

void TOLEExcel::WriteError(int32_t row, int32_t column) {
    // Uses the palette index rather than a colour value; no font or format is applied.
    OleSet(OleGet(Cell(row, column), "Font"), "ColorIndex", kExcelRedIndex);
    OleSet(sheet_, "Cells", "Error!", {row, column});
}

void TOLEExcel::ReadSheetFont(platform::TFont& font) const {
    const Variant cellFont = OleGet(Cell(1, 1), "Font");
    // The wide name is converted back into the screen's code page so that it matches the names the
    // form uses.
    font.SetName(WideToCodePage(OleGet(cellFont, "Name").AsWideString(), ScreenCodePage(UICodePage)));
    font.SetSize(OleGet(cellFont, "Size").AsInteger());
}

namespace {

// `from` refers to what the value is made from: compared in place, copied only when it changed.
template <class Made, class From, class Make>
const Variant& Remade(Made& made, const From& from, Make make) {
    // Rebuilds on first use (empty value) or when the tied inputs differ element by element from
    // the stored copies; assigning the tie copies the current inputs into `from`.
    if (made.value.IsEmpty() || made.from != from) {
        made.value = make();
        made.from = from;
    }
    return made.value;
}

}  // namespace

const Variant& TOLEExcel::NumberFormatValue() {
    // The key covers every input NumberFormatText reads, e.g. changing Decimals from 2 to 3
    // rebuilds the format.
    return Remade(numberFormat_, std::tie(Decimals, ThousandSign, NumberType),
                  [this] { return Variant(NumberFormatText()); });
}

const Variant& TOLEExcel::FontNameValue(const platform::TFont& font) {
    // UICodePage is part of the key because WideText's conversion depends on it as well as on the
    // name.
    return Remade(fontName_, std::tie(font.Name(), UICodePage), [&] { return WideText(font.Name()); });
}

std::string TOLEExcel::NumberFormatText() const {
    // Decimals 0 gives "0"; Decimals 2 gives "0.00".
    const std::string digits = Decimals == 0 ? "0" : "0." + std::string(Decimals, '0');
    // With ThousandSign "," and Decimals 2 this gives "#,##0.00".
    const std::string t = ThousandSign.empty() ? digits : "#" + ThousandSign + "##" + digits;
    switch (NumberType) {
        case tp_Number1:
            return t + "_);" + "(" + t + ")";
        case tp_Number2:
            return t + "_);(" + t + ")";
        case tp_Number3:
            return t + ";" + t;
        case tp_Number4:
            // The default tp_Number4 with the default fields gives "#,##0_ ".
            return t + "_ ";
        case tp_Number5:
            // Two sections, positive then negative: with Decimals 2 and "," this gives "#,##0.00_
            // ;-#,##0.00 ".
            return t + "_ ;" + "-" + t + " ";
    }
    // Reached only for a value outside the enumerators, which gets the bare digit pattern.
    return t;
}

}  // namespace framework
