#pragma once
// Field definitions: what a dataset's columns are (name, type, size, flags), as the provider's
// metadata describes them or as code declares them before CreateDataSet. Fields are made from them.

#include "platform/db/DbTypes.h"
#include "platform/vcl/Persistent.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

struct TFieldDef {
    TFieldDef() = default;
    TFieldDef(std::string name, TFieldType dataType, int size = 0, bool required = false)
        : name(std::move(name)), dataType(dataType), size(size), required(required) {}

    std::string name;
    TFieldType dataType = ftUnknown;
    /// Strings: bytes (wide strings: characters); BCD: decimal places.
    int size = 0;
    /// BCD and float: total digits; 0 when not given.
    int precision = 0;
    bool required = false;
    bool readOnly = false;
    /// The columns of a nested dataset column (ftDataSet).
    std::vector<TFieldDef> childDefs;
};

class TFieldDefs : public TPersistent {
    QVR_CLASS(TFieldDefs, TPersistent)

  public:
    int Count() const { return static_cast<int>(defs_.size()); }
    /// EListError for a bad index.
    const TFieldDef& Items(int index) const;
    const std::vector<TFieldDef>& List() const { return defs_; }
    void SetList(std::vector<TFieldDef> defs) { defs_ = std::move(defs); }

    TFieldDef& Add(std::string name, TFieldType dataType, int size = 0, bool required = false);
    void Clear() { defs_.clear(); }
    /// Position of the definition of that name (ignoring case); -1 when none.
    int IndexOf(std::string_view name) const;

    void Assign(const TPersistent& source) override;

  private:
    std::vector<TFieldDef> defs_;
};

}  // namespace platform
