#pragma once
// The look of a cell as the spreadsheet engine is told it property by property (number format,
// font name, style, size, underline, strikethrough, colour), and the table that gives every distinct
// look one small number, so that a cell carries only that number and the workbook one format per
// look.

#include <compare>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform::spreadsheet {

struct CellStyle {
    /// The format code as given ("#,##0.00_ ", "@"); empty for the general format.
    std::string numberFormat;
    /// UTF-8; empty for the workbook's font.
    std::string fontName;
    /// Points; 0 for the workbook's size.
    double fontSize = 0;
    bool bold = false;
    bool italic = false;
    bool strikethrough = false;
    /// The workbook's underline kinds: 0 none, 1 single, 2 double, 33 and 34 the accounting ones.
    uint8_t underline = 0;
    /// 0xRRGGBB; none for the automatic colour.
    std::optional<uint32_t> color;

    auto operator<=>(const CellStyle&) const = default;
};

class StyleTable {
  public:
    /// The general format in the workbook's font.
    static constexpr uint16_t kDefault = 0;

    StyleTable();

    const CellStyle& Style(uint16_t id) const { return styles_[id]; }
    size_t Count() const { return styles_.size(); }
    /// The number of `style`, new or known. EOleError when there are too many distinct looks.
    uint16_t Intern(const CellStyle& style);
    /// The number of style `from` changed by `change`, which `what` names (a property and its value,
    /// "NumberFormat=@"). A cell's look changes property by property, mostly in the same few ways,
    /// so each change is worked out once.
    template <class Change>
    uint16_t Changed(uint16_t from, std::string_view what, Change change) {
        // The key is built in a buffer kept for it: no allocation once the change is known.
        key_.assign(reinterpret_cast<const char*>(&from), sizeof from);
        key_ += what;
        if (const auto found = transitions_.find(key_); found != transitions_.end()) return found->second;
        CellStyle style = styles_[from];
        change(style);
        const uint16_t to = Intern(style);
        transitions_.emplace(key_, to);
        return to;
    }

  private:
    std::vector<CellStyle> styles_;
    std::map<CellStyle, uint16_t> ids_;
    std::unordered_map<std::string, uint16_t> transitions_;
    std::string key_;
};

}  // namespace platform::spreadsheet
