/*
 * Numbers distinct cell looks in the order first seen; the default look, interned by the
 * constructor, gets 0.
 */
#include "platform/spreadsheet/CellStyle.h"

#include "platform/core/Exceptions.h"

#include <limits>

namespace platform::spreadsheet {

StyleTable::StyleTable() {
    Intern({});
}

uint16_t StyleTable::Intern(const CellStyle& style) {
    if (const auto found = ids_.find(style); found != ids_.end()) return found->second;
    // Ids run from 0 to 65,535, so a 65,537th distinct look throws.
    if (styles_.size() > std::numeric_limits<uint16_t>::max())
        throw EOleError("Too many different cell formats in one workbook");
    const auto id = static_cast<uint16_t>(styles_.size());
    styles_.push_back(style);
    ids_.emplace(style, id);
    return id;
}

}  // namespace platform::spreadsheet
