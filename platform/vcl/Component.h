#pragma once
// Components: named objects owned by other components, Delphi's TComponent.
//
// Ownership: a component created with an owner (`new TButton(form)`) belongs to it; the owner
// frees the components it owns (Free, so BeforeDestruction runs), the last created first, when it is
// destroyed. A component without an owner belongs to whoever created it. Owned components must
// therefore live on the heap.
//
// References between components never dangle: a component that keeps a pointer to another calls
// `other->FreeNotification(this)` and clears the pointer in its Notification override when it hears
// `Notification(other, opRemove)`. Components of the same owner hear of each other's removal through
// the owner as well. At opInsert the new component is still being constructed: only its TComponent
// part exists yet.

#include "platform/vcl/Persistent.h"
#include "platform/vcl/Set.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum TComponentStateFlag {
    csLoading,
    csReading,
    csWriting,
    csDestroying,
    csDesigning,
    csAncestor,
    csUpdating,
    csFixups,
    csFreeNotification,
    csInline,
    csDesignInstance,
};
using TComponentState = TSet<TComponentStateFlag>;

enum TOperation { opInsert, opRemove };

class TComponent : public TPersistent {
    QVR_CLASS(TComponent, TPersistent)

  public:
    explicit TComponent(TComponent* owner);
    /// Tells the components that asked for free notification, frees the owned components and leaves
    /// the owner.
    ~TComponent() override;

    const std::string& Name() const { return name_; }
    /// A valid identifier or empty; EComponentError "'<name>' is not a valid component name", or
    /// "A component named <name> already exists" when another component of the same owner has it
    /// (ignoring case).
    virtual void SetName(const std::string& name);
    int32_t Tag() const { return tag_; }
    void SetTag(int32_t tag) { tag_ = tag; }

    TComponent* Owner() const { return owner_; }
    int ComponentCount() const { return static_cast<int>(components_.size()); }
    /// The owned components in creation order; EListError for a bad index.
    TComponent* Components(int index) const;
    /// Position in the owner's list; -1 without an owner.
    int ComponentIndex() const;
    /// The owned component of that name, ignoring case; nullptr when there is none or `name` is empty.
    TComponent* FindComponent(std::string_view name) const;
    /// Takes over `component` (from its previous owner, if any); its name must be free here.
    void InsertComponent(TComponent* component);
    /// Gives up an owned component, which then has no owner.
    void RemoveComponent(TComponent* component);

    /// Asks to be told (Notification(this, opRemove) on `component`) when this component is
    /// destroyed; mutual, so either side's end is reported to the other.
    void FreeNotification(TComponent* component);
    void RemoveFreeNotification(TComponent* component);

    /// False once the component's destruction has begun. Whoever calls out to event handlers that may
    /// free the component keeps a copy and looks at it before touching the component again.
    std::shared_ptr<const bool> Alive() const { return alive_; }

    TComponentState ComponentState() const { return state_; }
    /// Marks this component and everything it owns as loading (csLoading), while a form is built.
    void BeginLoading();
    /// Ends loading: Loaded() on this component, then on the owned ones, in creation order.
    void EndLoading();

  protected:
    /// `component` was inserted into or removed from this component, or (opRemove) a component this
    /// one asked free notification of is going away. The base passes the news to every owned
    /// component; overrides call it.
    virtual void Notification(TComponent* component, TOperation operation);
    /// Loading has ended; the base clears csLoading. Overrides call it first.
    virtual void Loaded();
    /// Marks this component and everything it owns csDestroying. The destructor does it; a derived
    /// destructor that fires events calls it first so that handlers see the flag.
    void Destroying();
    /// Raises when `newName` is taken by a component owned here (a change of case only is allowed).
    virtual void ValidateRename(const TComponent* component, std::string_view currentName,
                                std::string_view newName) const;

  private:
    void Remove(TComponent* component);
    void DestroyComponents();
    void NotifyFreeNotifications();

    std::string name_;
    int32_t tag_ = 0;
    TComponent* owner_ = nullptr;
    std::vector<TComponent*> components_;
    std::vector<TComponent*> freeNotifies_;
    TComponentState state_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace platform
