/*
 * Implements class descriptors. Each descriptor copies its parent's property list at construction,
 * then lets the class's publish function add or replace entries through AddProperty. Ancestry
 * tests walk parent_, and name lookups scan properties_, ignoring case. Creation goes through
 * factory pointers that start null; while one stays null, the matching Create call raises
 * EInvalidOperation.
 */
#include "platform/vcl/ClassInfo.h"

#include "platform/core/AnsiString.h"
#include "platform/core/Exceptions.h"

#include <stdexcept>

namespace platform {

ClassInfo::ClassInfo(std::string name, const ClassInfo* parent, void (*publish)(ClassInfo&))
    : name_(std::move(name)), parent_(parent), type_{name_, tkClass, {}, this} {
    // The copied pointers point into the parent's own_, a deque whose elements keep their
    // addresses as it grows, so the parent must be fully built first.
    if (parent_) properties_ = parent_->properties_;
    if (publish) publish(*this);
}

bool ClassInfo::InheritsFrom(const ClassInfo& ancestor) const {
    // Compares descriptor addresses from this class up to the root, where parent_ is nullptr.
    for (const ClassInfo* info = this; info; info = info->parent_)
        if (info == &ancestor) return true;
    return false;
}

bool ClassInfo::InheritsFrom(std::string_view className) const {
    // The same walk by name: a TCheckBox descriptor matches "tcustomcheckbox".
    for (const ClassInfo* info = this; info; info = info->parent_)
        if (SameText(info->name_, className)) return true;
    return false;
}

const PropInfo* ClassInfo::FindProperty(std::string_view name) const {
    // Most names differ in length: that test first, before comparing letters (forms look up the
    // properties of each of their components by name as their state changes).
    for (const PropInfo* property : properties_)
        if (property->name.size() == name.size() && SameText(property->name, name)) return property;
    return nullptr;
}

TComponent* ClassInfo::CreateComponent(TComponent* owner) const {
    // RaiseNotCreatable never returns, so a null factory is never called.
    if (!componentFactory_) RaiseNotCreatable();
    return componentFactory_(owner);
}

TCollectionItem* ClassInfo::CreateItem(TCollection* collection) const {
    if (!itemFactory_) RaiseNotCreatable();
    return itemFactory_(collection);
}

void ClassInfo::AddProperty(PropInfo property) {
    // Only the class's own properties are checked for duplicates; republishing an inherited name
    // is allowed and handled below.
    for (const PropInfo& existing : own_)
        if (SameText(existing.name, property.name))
            throw std::logic_error(name_ + " publishes " + property.name + " twice");
    const PropInfo* added = &own_.emplace_back(std::move(property));
    // An inherited entry of the same name is replaced in place, so it keeps its position in
    // Properties(); a new name is appended.
    for (const PropInfo*& inherited : properties_)
        if (SameText(inherited->name, added->name)) {
            inherited = added;
            return;
        }
    properties_.push_back(added);
}

void ClassInfo::RaiseNotCreatable() const {
    throw EInvalidOperation("Cannot create an instance of " + name_);
}

}  // namespace platform
