/*
 * Keeps index definitions in a vector whose names are unique, ignoring case. Add replaces a
 * same-named entry in place, and Remove erases one by name. SplitFieldNames breaks a ';'-separated
 * field list into trimmed names.
 */
#include "platform/db/IndexDefs.h"

#include "platform/core/AnsiString.h"
#include "platform/vcl/ListIndex.h"
#include "platform/vcl/PropertyBuilder.h"

#include <algorithm>

namespace platform {

QVR_PUBLISHED(TIndexDefs, p) {}

const TIndexDef& TIndexDefs::Items(int index) const {
    CheckListIndex(index, Count());
    return defs_[index];
}

void TIndexDefs::Add(TIndexDef def) {
    const int at = IndexOf(def.name);
    // Replacing keeps the old position, so the indexes of the other definitions stay valid.
    if (at >= 0)
        defs_[at] = std::move(def);
    else
        defs_.push_back(std::move(def));
}

bool TIndexDefs::Remove(std::string_view name) {
    const int at = IndexOf(name);
    if (at < 0) return false;
    defs_.erase(defs_.begin() + at);
    return true;
}

int TIndexDefs::IndexOf(std::string_view name) const {
    for (size_t i = 0; i < defs_.size(); ++i)
        if (SameText(defs_[i].name, name)) return static_cast<int>(i);
    return -1;
}

void TIndexDefs::Assign(const TPersistent& source) {
    if (const auto* defs = dynamic_cast<const TIndexDefs*>(&source)) {
        defs_ = defs->defs_;
        return;
    }
    TPersistent::Assign(source);
}

std::vector<std::string> SplitFieldNames(std::string_view names) {
    std::vector<std::string> result;
    size_t start = 0;
    // The `<=` visits the segment after the last ';' too, and the clamp below turns npos into the
    // end of the text. For example, " A; ;B;" gives "A" and "B".
    while (start <= names.size()) {
        const size_t end = std::min(names.find(';', start), names.size());
        std::string name = Trim(names.substr(start, end - start));
        if (!name.empty()) result.push_back(std::move(name));
        start = end + 1;
    }
    return result;
}

}  // namespace platform
