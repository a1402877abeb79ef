#pragma once
// The query result printed as a list: a heading (title, company, date), the columns the grid shows
// with their labels and widths, one line per row, and the page number at the foot of every page.
// Wider columns than a portrait page holds turn the page to landscape; the columns then fill the
// printable width in the grid's proportions. A text too long for its column ends with "…".

#include "platform/vcl/ControlTypes.h"
#include "platform/vcl/Printing.h"

#include <cstdint>
#include <memory>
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

/// The rows of a list, read in order as its pages are laid out.
class ListRows {
  public:
    virtual ~ListRows() = default;

    /// How many rows there are, known before the first page: every foot counts the pages.
    virtual int Count() const = 0;
    /// Back to the first row.
    virtual void Rewind() = 0;
    /// The next row's texts, one per column; false after the last row or when reading stopped.
    virtual bool Next(std::vector<std::string>& texts) = 0;
    /// Whether reading stopped before the last row (the user cancelled).
    virtual bool Stopped() const { return false; }
};

/// The list as a document whose pages are laid out as a backend draws them, a page of rows at a time,
/// so that no more than a page is held; texts are screen texts drawn in `font`'s name and character
/// set.
platform::PrintDocument ListDocument(const ListHeading& heading, const std::vector<ListColumn>& columns,
                                     std::shared_ptr<ListRows> rows, const platform::TFont& font);

/// The same over rows at hand.
platform::PrintDocument LayOutList(const ListHeading& heading, const std::vector<ListColumn>& columns,
                                   std::vector<std::vector<std::string>> rows, const platform::TFont& font);

}  // namespace framework
