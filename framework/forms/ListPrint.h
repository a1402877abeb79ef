#pragma once
// The query result printed as a list: a heading (title, company, date), the columns the grid shows
// with their labels and widths, one line per row, and the page number at the foot of every page.
// Wider columns than a portrait page holds turn the page to landscape; the columns then fill the
// printable width in the grid's proportions. A text too long for its column ends with "…".

#include "platform/vcl/ControlTypes.h"
#include "platform/vcl/Printing.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform {
class TFont;
}

namespace framework {

struct ListHeading {
    std::string title;
    std::string company;
    std::string date;
    /// The foot of a page with %d for the page and %d for the page count ("第%d页/共%d页").
    std::string pageFormat;
};

struct ListColumn {
    std::string label;
    /// As the grid shows it, in screen pixels.
    int32_t width = 64;
    platform::TAlignment alignment = platform::taLeftJustify;
};

/// The pages of the list; texts are screen texts drawn in `font`'s name and character set.
platform::PrintDocument LayOutList(const ListHeading& heading, const std::vector<ListColumn>& columns,
                                   const std::vector<std::vector<std::string>>& rows,
                                   const platform::TFont& font);

}  // namespace framework
