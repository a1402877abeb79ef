/*
 * Components form an ownership tree: each one holds a pointer to its owner, and each owner holds
 * the ordered list of what it owns. Insert and remove keep both sides consistent.
 * Free-notification lists are kept symmetric, so the end of either party reaches the other. The
 * destructor runs in a fixed order: first it marks the whole subtree as destroying and clears the
 * alive flag, then it tells linked components, then it frees owned components last-first, and
 * finally it leaves its owner.
 */
#include "platform/vcl/Component.h"

#include "platform/core/AnsiString.h"
#include "platform/core/Exceptions.h"
#include "platform/vcl/ComponentName.h"
#include "platform/vcl/ListIndex.h"
#include "platform/vcl/PropertyBuilder.h"

#include <algorithm>

namespace platform {
namespace {

// Only ASCII letters and '_' qualify, so any byte above 127 is rejected.
bool IsIdentifierStart(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

void Erase(std::vector<TComponent*>& list, TComponent* component) {
    list.erase(std::remove(list.begin(), list.end(), component), list.end());
}

bool Contains(const std::vector<TComponent*>& list, const TComponent* component) {
    return std::find(list.begin(), list.end(), component) != list.end();
}

}  // namespace

// For example, "_btn1" is valid while "1btn" and "" are not.
bool IsValidIdent(std::string_view name) {
    if (name.empty() || !IsIdentifierStart(name.front())) return false;
    return std::all_of(name.begin(), name.end(),
                       [](char c) { return IsIdentifierStart(c) || (c >= '0' && c <= '9'); });
}

QVR_PUBLISHED(TComponent, p) {
    // Both types are built once and carry no identifiers.
    static const TypeInfo nameType{"TComponentName", tkString, {}, nullptr};
    static const TypeInfo tagType{"Longint", tkInteger, {}, nullptr};
    p.Property("Name", nameType, &TComponent::Name, &TComponent::SetName);
    p.Property("Tag", tagType, &TComponent::Tag, &TComponent::SetTag);
}

TComponent::TComponent(TComponent* owner) {
    // The name is still empty here, so the rename check compares "" with "" and cannot throw.
    if (owner) owner->InsertComponent(this);
}

TComponent::~TComponent() {
    // Marking comes first so that any handler reached through the notifications sees csDestroying
    // and a false alive flag.
    Destroying();
    NotifyFreeNotifications();
    DestroyComponents();
    if (owner_) owner_->RemoveComponent(this);
}

void TComponent::SetName(const std::string& name) {
    // An unchanged name skips validation entirely.
    if (name == name_) return;
    if (!name.empty() && !IsValidIdent(name))
        throw EComponentError("'" + name + "' is not a valid component name");
    // The owner's check runs before the assignment, so a throw leaves the old name in place.
    if (owner_) owner_->ValidateRename(this, name_, name);
    name_ = name;
}

TComponent* TComponent::Components(int index) const {
    CheckListIndex(index, ComponentCount());
    return components_[index];
}

int TComponent::ComponentIndex() const {
    if (!owner_) return -1;
    const auto& siblings = owner_->components_;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

TComponent* TComponent::FindComponent(std::string_view name) const {
    // An empty name never matches, so unnamed components are never found by name.
    if (name.empty()) return nullptr;
    for (TComponent* component : components_)
        if (SameText(component->name_, name)) return component;
    return nullptr;
}

void TComponent::InsertComponent(TComponent* component) {
    if (component->owner_ == this) return;
    // The check throws before any list changes, so a name clash leaves the component with its
    // previous owner.
    ValidateRename(component, "", component->name_);
    // A component has one owner; staying in the old owner's list would free it twice.
    if (component->owner_) component->owner_->RemoveComponent(component);
    components_.push_back(component);
    component->owner_ = this;
    // The fan-out in Notification also reaches the new component itself.
    Notification(component, opInsert);
}

void TComponent::RemoveComponent(TComponent* component) {
    if (component->owner_ != this) return;
    // Notification runs while the component is still listed, so it hears its own removal along
    // with its siblings.
    Notification(component, opRemove);
    Remove(component);
}

void TComponent::FreeNotification(TComponent* component) {
    if (!component) return;
    // Components of one owner hear of each other through the owner; no list needed.
    if ((!owner_ || component->owner_ != owner_) && !Contains(freeNotifies_, component)) {
        freeNotifies_.push_back(component);
        // The recursive call makes the link mutual, and the Contains test ends the recursion. A
        // calls B, B adds A and calls A again, and A now finds B already listed. That is three
        // calls in total.
        component->FreeNotification(this);
    }
    // The flag goes on the component being watched. It makes DestroyComponents announce that
    // component's removal.
    state_.Include(csFreeNotification);
}

void TComponent::RemoveFreeNotification(TComponent* component) {
    // Both sides are erased, and a missing entry is a no-op.
    Erase(freeNotifies_, component);
    Erase(component->freeNotifies_, this);
}

void TComponent::BeginLoading() {
    state_.Include(csLoading);
    for (TComponent* component : components_) component->BeginLoading();
}

void TComponent::EndLoading() {
    Loaded();
    // An index loop is used here because it re-reads the size on each pass, so a Loaded handler
    // that adds components cannot invalidate the iteration.
    for (size_t i = 0; i < components_.size(); ++i) components_[i]->EndLoading();
}

void TComponent::Notification(TComponent* component, TOperation operation) {
    // This drops any link with the departing component, so it is never notified again.
    if (operation == opRemove && component) RemoveFreeNotification(component);
    // From the last owned component down; a handler may remove components meanwhile.
    int i = ComponentCount() - 1;
    while (i >= 0) {
        components_[i]->Notification(component, operation);
        --i;
        // Suppose there are three components: index 2 is handled, and its handler removes two of
        // them. The index drops to 1, then is clamped to 0, the last valid one.
        if (i >= ComponentCount()) i = ComponentCount() - 1;
    }
}

void TComponent::Loaded() {
    state_.Exclude(csLoading);
}

void TComponent::Destroying() {
    // The guard lets a derived destructor and the base both call this without walking the subtree
    // twice.
    if (state_.Contains(csDestroying)) return;
    state_.Include(csDestroying);
    *alive_ = false;
    for (TComponent* component : components_) component->Destroying();
}

void TComponent::ValidateRename(const TComponent* component, std::string_view currentName,
                                std::string_view newName) const {
    // A null component skips the check, and a rename that only changes case always passes.
    if (component && !SameText(currentName, newName) && FindComponent(newName))
        throw EComponentError("A component named " + std::string(newName) + " already exists");
}

void TComponent::Remove(TComponent* component) {
    Erase(components_, component);
    // Clearing owner_ makes the child's own destructor skip RemoveComponent when it is freed right
    // after.
    component->owner_ = nullptr;
}

void TComponent::DestroyComponents() {
    while (!components_.empty()) {
        // The last component in the list is the newest, so components are freed in reverse
        // creation order.
        TComponent* component = components_.back();
        // Only components that others asked to hear about announce their removal.
        if (component->state_.Contains(csFreeNotification))
            RemoveComponent(component);
        else
            Remove(component);
        Free(component);
    }
}

void TComponent::NotifyFreeNotifications() {
    while (!freeNotifies_.empty()) {
        TComponent* other = freeNotifies_.back();
        // Unlinking first shrinks the list on every pass, and it stops the other side from
        // notifying back into this dying component.
        RemoveFreeNotification(other);
        other->Notification(this, opRemove);
    }
}

}  // namespace platform
