// The engine's cells (Range) and their fonts.
#include "platform/core/CodePage.h"
#include "platform/core/Exceptions.h"
#include "platform/spreadsheet/ExcelObjects_p.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>

namespace platform::spreadsheet {
namespace {

// Font.Underline values of the automation interface.
constexpr int32_t kUnderlineNone = -4142;
constexpr int32_t kUnderlineSingle = 2;
constexpr int32_t kUnderlineDouble = -4119;
constexpr int32_t kUnderlineSingleAccounting = 4;
constexpr int32_t kUnderlineDoubleAccounting = 5;
// Font.ColorIndex without a colour of the palette.
constexpr int32_t kColorIndexAutomatic = -4105;
constexpr int32_t kColorIndexNone = -4142;

// The 56 colours of the default palette, as 0xRRGGBB, ColorIndex 1 first.
constexpr std::array<uint32_t, 56> kPalette = {
    0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF, 0x800000, 0x008000,
    0x000080, 0x808000, 0x800080, 0x008080, 0xC0C0C0, 0x808080, 0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF,
    0x660066, 0xFF8080, 0x0066CC, 0xCCCCFF, 0x000080, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000,
    0x008080, 0x0000FF, 0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99, 0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99,
    0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699, 0x969696, 0x003366, 0x339966,
    0x003300, 0x333300, 0x993300, 0x993366, 0x333399, 0x333333};

// The automation interface gives colours as 0x00BBGGRR.
uint32_t RgbOfAutomationColor(int32_t color) {
    const auto value = static_cast<uint32_t>(color);
    // Swaps the low and high bytes: automation red 0x0000FF becomes 0xFF0000.
    return ((value & 0xFF) << 16) | (value & 0xFF00) | ((value >> 16) & 0xFF);
}

// The same byte swap backwards, so a colour read back matches the one that was set.
int32_t AutomationColorOf(uint32_t rgb) {
    return static_cast<int32_t>(((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF));
}

// A boolean true means a single underline; an integer outside the five known values throws instead
// of being stored.
uint8_t UnderlineKindOf(const Variant& value) {
    if (value.Type() == varBoolean) return value.AsBoolean() ? LXW_UNDERLINE_SINGLE : 0;
    switch (value.AsInteger()) {
        case kUnderlineNone:
            return 0;
        case kUnderlineSingle:
            return LXW_UNDERLINE_SINGLE;
        case kUnderlineDouble:
            return LXW_UNDERLINE_DOUBLE;
        case kUnderlineSingleAccounting:
            return LXW_UNDERLINE_SINGLE_ACCOUNTING;
        case kUnderlineDoubleAccounting:
            return LXW_UNDERLINE_DOUBLE_ACCOUNTING;
        default:
            throw EOleError("Unable to set the Underline property of the Font class");
    }
}

// Any kind without an automation value of its own, 0 included, reads back as none.
int32_t UnderlineValueOf(uint8_t kind) {
    switch (kind) {
        case LXW_UNDERLINE_SINGLE:
            return kUnderlineSingle;
        case LXW_UNDERLINE_DOUBLE:
            return kUnderlineDouble;
        case LXW_UNDERLINE_SINGLE_ACCOUNTING:
            return kUnderlineSingleAccounting;
        case LXW_UNDERLINE_DOUBLE_ACCOUNTING:
            return kUnderlineDoubleAccounting;
        default:
            return kUnderlineNone;
    }
}

// The bytes of a value, to name a change of style by it.
template <class T>
std::string Bytes(T value) {
    // Fixed-size values name a change by their raw bytes, which gives each value its own distinct
    // key.
    return std::string(reinterpret_cast<const char*>(&value), sizeof value);
}

// Lowers bytes one by one, so "BOLD" finds "bold"; the Chinese words are matched byte for byte.
bool Contains(const std::string& text, std::string_view word) {
    std::string lower;
    for (char c : text) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower.find(word) != std::string::npos;
}

// "Bold", "Italic", "Bold Italic", "Regular", in English or Chinese.
void ApplyFontStyle(CellStyle& style, const std::string& utf8) {
    // Both flags are set from the text, so "Regular" clears bold and italic alike.
    style.bold = Contains(utf8, "bold") || Contains(utf8, "粗");
    style.italic = Contains(utf8, "italic") || Contains(utf8, "斜");
}

std::string FontStyleName(const CellStyle& style) {
    if (style.bold && style.italic) return "Bold Italic";
    if (style.bold) return "Bold";
    if (style.italic) return "Italic";
    return "Regular";
}

// Text that a spreadsheet takes as a number when it is typed: a decimal number with an optional
// sign, fraction and exponent, blanks around it.
bool ReadsAsNumber(const std::string& text, double& number) {
    // Only spaces count as blanks. " -1.5e3 " reads as -1500, while "12abc" fails at the trailing
    // check and "inf" fails on its first character.
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return false;
    const char c = text[first];
    if (!std::isdigit(static_cast<unsigned char>(c)) && c != '-' && c != '+' && c != '.') return false;
    const char* begin = text.c_str() + first;
    char* end = nullptr;
    number = std::strtod(begin, &end);
    if (end == begin) return false;
    for (const char* rest = end; *rest; ++rest)
        if (*rest != ' ') return false;
    // strtod also reads "inf", "nan" and hexadecimal numbers, which nobody types as numbers.
    for (const char* p = begin; p < end; ++p)
        if (std::isalpha(static_cast<unsigned char>(*p)) && *p != 'e' && *p != 'E') return false;
    return true;
}

// A cell as a Range: reads and writes its value and number format and hands out its Font.
class RangeObject : public CellObject {
  public:
    using CellObject::CellObject;

    std::string ClassName() const override { return "Range"; }

    Variant Invoke(std::string_view name, std::span<Variant> args) override {
        // Method calls other than Select are served as property reads with the same arguments.
        if (IsMember(name, "Select")) return true;
        return GetProperty(name, args);
    }

    Variant GetProperty(std::string_view name, std::span<Variant> index) override {
        if (IsMember(name, "Value") || IsMember(name, "Value2")) {
            // FindCell makes no cell, so reading an unwritten cell gives an empty variant.
            const Cell* cell = cell_.book->FindCell(cell_.sheet, cell_.row, cell_.column);
            return cell ? VariantOf(cell->value) : Variant();
        }
        if (IsMember(name, "NumberFormat") || IsMember(name, "NumberFormatLocal")) {
            const std::string& format = StyleOf(cell_).numberFormat;
            // The general format is stored as an empty string and reported as "General".
            return Variant(Utf8ToWide(format.empty() ? "General" : format));
        }
        if (IsMember(name, "Font"))
            return Variant(
                CellObjectFor(font_, {cell_.row, cell_.column}, [this] { return MakeFont(cell_); }));
        // Row and Column are 1-based to the caller, while cell_ counts from 0.
        if (IsMember(name, "Row")) return static_cast<int32_t>(cell_.row + 1);
        if (IsMember(name, "Column")) return static_cast<int32_t>(cell_.column + 1);
        if (IsMember(name, "Select")) return true;
        RaiseMemberNotSupported("Property", name);
    }

    void PutProperty(std::string_view name, const Variant& value, std::span<Variant>) override {
        if (IsMember(name, "Value") || IsMember(name, "Value2")) {
            Cell& cell = cell_.book->CellAt(cell_.sheet, cell_.row, cell_.column);
            // The cell's present style decides the value's type: "007" stays text in a cell
            // formatted "@", and becomes 7 otherwise.
            XlsxBook::PutValue(cell, CellValueOf(value, cell_.book->Styles().Style(cell.style)));
        } else if (IsMember(name, "NumberFormat") || IsMember(name, "NumberFormatLocal")) {
            std::string format = Utf8Of(value);
            // "General" is stored as the empty format, so both spellings give one and the same
            // look.
            if (format == "General") format.clear();
            // NumberFormat and NumberFormatLocal share this property key, so they share the change
            // that was worked out and remembered.
            ChangeStyle(cell_, "NumberFormat", format,
                        [&format](CellStyle& style) { style.numberFormat = format; });
        } else if (IsMember(name, "Font") || IsMember(name, "Row") || IsMember(name, "Column")) {
            throw EOleError("Property '" + std::string(name) + "' is read-only");
        } else {
            RaiseMemberNotSupported("Property", name);
        }
    }

  private:
    CellObjectPtr font_;
};

// The font of one cell: each property read comes from the cell's look, and each write changes that
// look.
class FontObject : public CellObject {
  public:
    using CellObject::CellObject;

    std::string ClassName() const override { return "Font"; }

    Variant Invoke(std::string_view name, std::span<Variant> args) override {
        return GetProperty(name, args);
    }

    Variant GetProperty(std::string_view name, std::span<Variant>) override {
        // Reading makes no cell; a cell not written yet reports the default look.
        const CellStyle& style = StyleOf(cell_);
        if (IsMember(name, "Name"))
            return Variant(Utf8ToWide(style.fontName.empty() ? "Calibri" : style.fontName));
        if (IsMember(name, "FontStyle")) return Variant(Utf8ToWide(FontStyleName(style)));
        if (IsMember(name, "Bold")) return style.bold;
        if (IsMember(name, "Italic")) return style.italic;
        if (IsMember(name, "Underline")) return UnderlineValueOf(style.underline);
        if (IsMember(name, "Strikethrough")) return style.strikethrough;
        if (IsMember(name, "Size")) return style.fontSize > 0 ? style.fontSize : 11.0;
        // The automatic colour reads back as 0.
        if (IsMember(name, "Color")) return AutomationColorOf(style.color.value_or(0));
        if (IsMember(name, "ColorIndex")) {
            if (!style.color) return kColorIndexAutomatic;
            // The first palette match wins: 0x000080 appears at ColorIndex 11 and 25, and reads
            // back as 11. A colour not in the palette reads as automatic.
            for (size_t i = 0; i < kPalette.size(); ++i)
                if (kPalette[i] == *style.color) return static_cast<int32_t>(i + 1);
            return kColorIndexAutomatic;
        }
        RaiseMemberNotSupported("Property", name);
    }

    void PutProperty(std::string_view name, const Variant& value, std::span<Variant>) override {
        if (IsMember(name, "Name")) {
            const std::string name = Utf8Of(value);
            ChangeStyle(cell_, "Name", name, [&name](CellStyle& style) { style.fontName = name; });
        } else if (IsMember(name, "FontStyle")) {
            const std::string text = Utf8Of(value);
            // The whole style text is the change's key, so "Bold" and "bold" are remembered as two
            // changes that give the same look.
            ChangeStyle(cell_, "FontStyle", text, [&text](CellStyle& style) { ApplyFontStyle(style, text); });
        } else if (IsMember(name, "Bold")) {
            const bool on = value.AsBoolean();
            ChangeStyle(cell_, "Bold", on ? "1" : "0", [on](CellStyle& style) { style.bold = on; });
        } else if (IsMember(name, "Italic")) {
            const bool on = value.AsBoolean();
            ChangeStyle(cell_, "Italic", on ? "1" : "0", [on](CellStyle& style) { style.italic = on; });
        } else if (IsMember(name, "Underline")) {
            const uint8_t kind = UnderlineKindOf(value);
            ChangeStyle(cell_, "Underline", Bytes(kind),
                        [kind](CellStyle& style) { style.underline = kind; });
        } else if (IsMember(name, "Strikethrough")) {
            const bool on = value.AsBoolean();
            ChangeStyle(cell_, "Strikethrough", on ? "1" : "0",
                        [on](CellStyle& style) { style.strikethrough = on; });
        } else if (IsMember(name, "Size")) {
            const double size = value.AsFloat();
            // A size outside 1 to 409 points is refused before the look changes.
            if (size < 1 || size > 409) throw EOleError("Unable to set the Size property of the Font class");
            ChangeStyle(cell_, "Size", Bytes(size), [size](CellStyle& style) { style.fontSize = size; });
        } else if (IsMember(name, "Color")) {
            const uint32_t rgb = RgbOfAutomationColor(value.AsInteger());
            // ColorIndex writes under the same "Color" key with the same bytes, so ColorIndex 3
            // and Color 0x0000FF are one remembered change to 0xFF0000.
            ChangeStyle(cell_, "Color", Bytes(rgb), [rgb](CellStyle& style) { style.color = rgb; });
        } else if (IsMember(name, "ColorIndex")) {
            const int32_t index = value.AsInteger();
            if (index == kColorIndexAutomatic || index == kColorIndexNone) {
                // The empty value names the automatic colour and can never equal the 4 bytes of an
                // RGB value.
                ChangeStyle(cell_, "Color", "", [](CellStyle& style) { style.color.reset(); });
            } else if (index >= 1 && index <= static_cast<int32_t>(kPalette.size())) {
                const uint32_t rgb = kPalette[static_cast<size_t>(index - 1)];
                ChangeStyle(cell_, "Color", Bytes(rgb), [rgb](CellStyle& style) { style.color = rgb; });
            } else {
                throw EOleError("Unable to set the ColorIndex property of the Font class");
            }
        } else {
            RaiseMemberNotSupported("Property", name);
        }
    }
};

}  // namespace

std::string Utf8Of(const Variant& value) {
    // Wide text is converted from UTF-16; other non-string types are first turned into text and
    // then read as ANSI.
    if (value.Type() == varOleStr) return WideToUtf8(value.WideTextView());
    if (value.Type() != varString) return AnsiToUtf8(value.ToStr());
    const std::string_view ansi = value.AnsiTextView();
    // Format codes and the like are ASCII, which is UTF-8 already.
    if (std::all_of(ansi.begin(), ansi.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return std::string(ansi);
    return AnsiToUtf8(ansi);
}

CellValue CellValueOf(const Variant& value, const CellStyle& style) {
    // Empty or null clears the value; a date is stored as its floating-point number.
    if (value.IsEmptyOrNull()) return std::monostate{};
    if (value.Type() == varBoolean) return value.AsBoolean();
    if (value.IsNumeric() || value.Type() == varDate) return value.AsFloat();
    if (value.IsString()) {
        std::string text = Utf8Of(value);
        double number = 0;
        // Text that reads as a number becomes a number unless the cell is formatted "@".
        if (style.numberFormat != "@" && ReadsAsNumber(text, number)) return number;
        return text;
    }
    throw EOleError("Type mismatch: a cell takes no " + VarTypeAsText(value.Type()));
}

Variant VariantOf(const CellValue& value) {
    if (const auto* number = std::get_if<double>(&value)) return *number;
    if (const auto* flag = std::get_if<bool>(&value)) return *flag;
    if (const auto* text = std::get_if<std::string>(&value)) return Variant(Utf8ToWide(*text));
    // An empty cell value becomes an empty variant.
    return {};
}

const CellStyle& StyleOf(const CellRef& cell) {
    const Cell* found = cell.book->FindCell(cell.sheet, cell.row, cell.column);
    // A missing cell takes the default look, and no cell is made for it.
    return cell.book->Styles().Style(found ? found->style : StyleTable::kDefault);
}

CellObjectPtr MakeRange(CellRef cell) {
    return std::make_shared<RangeObject>(std::move(cell));
}

CellObjectPtr MakeFont(CellRef cell) {
    return std::make_shared<FontObject>(std::move(cell));
}

}  // namespace platform::spreadsheet
