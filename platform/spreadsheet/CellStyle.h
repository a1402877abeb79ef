#pragma once
// The look of a cell as the spreadsheet engine is told it property by property (number format,
// font name, style, size, underline, strikethrough, colour), and the table that gives every distinct
// look one small number, so that a cell carries only that number and the workbook one format per
// look.

#include <array>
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
    /// The number of style `from` changed by `change`, which sets `property` to the value whose
    /// bytes are `value` ("NumberFormat", "@"). A cell's look changes property by property, mostly
    /// in the same few ways, so each change is worked out once.
    template <class Change>
    uint16_t Changed(uint16_t from, std::string_view property, std::string_view value, Change change) {
        // An export repeats the same dozen changes cell after cell: those are found by comparing
        // their parts, without building a key or hashing one.
        for (const Transition& recent : recent_)
            if (recent.from == from && recent.property == property && recent.value == value) return recent.to;
        // The key is built in a buffer kept for it: no allocation once the change is known.
        key_.assign(reinterpret_cast<const char*>(&from), sizeof from);
        key_ += property;
        key_ += '=';
        key_ += value;
        uint16_t to = 0;
        if (const auto found = transitions_.find(key_); found != transitions_.end()) {
            to = found->second;
        } else {
            CellStyle style = styles_[from];
            change(style);
            to = Intern(style);
            transitions_.emplace(key_, to);
        }
        Transition& oldest = recent_[nextRecent_++ % recent_.size()];
        oldest.from = from;
        oldest.property = property;
        oldest.value = value;
        oldest.to = to;
        return to;
    }

  private:
    std::vector<CellStyle> styles_;
    std::map<CellStyle, uint16_t> ids_;
    std::unordered_map<std::string, uint16_t> transitions_;
    /// An entry not used yet has an empty property, which no change names.
    struct Transition {
        uint16_t from = 0;
        std::string property;
        std::string value;
        uint16_t to = 0;
    };
    /// The changes made last, in the order they were made.
    std::array<Transition, 16> recent_;
    size_t nextRecent_ = 0;
    std::string key_;
};

}  // namespace platform::spreadsheet
