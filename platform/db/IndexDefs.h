#pragma once
// Index definitions of a client dataset: named orders over fields ("A;B"), descending or ignoring
// case as a whole or per field.

#include "platform/db/DbTypes.h"
#include "platform/vcl/Persistent.h"

#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct TIndexDef {
    std::string name;
    /// Field names separated by ';'.
    std::string fields;
    TIndexOptions options;
    /// Fields (of `fields`) sorted descending, ';'-separated; ixDescending makes all descending.
    std::string descFields;
    /// Fields compared ignoring case; ixCaseInsensitive makes all so.
    std::string caseInsFields;
};

class TIndexDefs : public TPersistent {
    QVR_CLASS(TIndexDefs, TPersistent)

  public:
    int Count() const { return static_cast<int>(defs_.size()); }
    /// EListError for a bad index.
    const TIndexDef& Items(int index) const;
    /// Adds a definition, replacing one of the same name (ignoring case).
    void Add(TIndexDef def);
    /// Removes the definition of that name; false when there is none.
    bool Remove(std::string_view name);
    void Clear() { defs_.clear(); }
    /// Position of the definition of that name (ignoring case); -1 when none.
    int IndexOf(std::string_view name) const;

    void Assign(const TPersistent& source) override;

  private:
    std::vector<TIndexDef> defs_;
};

/// Field names of a ';'-separated list, trimmed, empty ones dropped.
std::vector<std::string> SplitFieldNames(std::string_view names);

}  // namespace platform
