/*
 * Keeps a dataset's field definitions in a vector in the order they were added. Items looks one up
 * by position with a bounds check, and IndexOf finds one by name, ignoring case.
 */
#include "platform/db/FieldDefs.h"

#include "platform/core/AnsiString.h"
#include "platform/vcl/ListIndex.h"
#include "platform/vcl/PropertyBuilder.h"

namespace platform {

QVR_PUBLISHED(TFieldDefs, p) {}

const TFieldDef& TFieldDefs::Items(int index) const {
    CheckListIndex(index, Count());
    return defs_[index];
}

TFieldDef& TFieldDefs::Add(std::string name, TFieldType dataType, int size, bool required) {
    // No check for an existing name: a duplicate is appended, and IndexOf only ever finds the
    // earlier entry of that name.
    return defs_.emplace_back(std::move(name), dataType, size, required);
}

int TFieldDefs::IndexOf(std::string_view name) const {
    for (size_t i = 0; i < defs_.size(); ++i)
        if (SameText(defs_[i].name, name)) return static_cast<int>(i);
    return -1;
}

void TFieldDefs::Assign(const TPersistent& source) {
    // Another TFieldDefs is copied whole, nested childDefs included; any other source goes to the
    // base class.
    if (const auto* defs = dynamic_cast<const TFieldDefs*>(&source)) {
        defs_ = defs->defs_;
        return;
    }
    TPersistent::Assign(source);
}

}  // namespace platform
