#pragma once
// Class descriptors: every class of the component model has one, with its Delphi-style name, its
// parent and its published properties. Class chains ("is it a TCustomEdit?"), property access by name
// and creation by class reference all go through it.
//
// A class declares itself in its header and publishes its properties in its source:
//
//     class TLabel : public TControl {
//         QVR_CLASS(TLabel, TControl)
//     public: ...
//     };
//
//     QVR_PUBLISHED(TLabel, p) {            // in TLabel.cpp, see PropertyBuilder.h
//         p.Property("Caption", CaptionType(), &TLabel::Caption, &TLabel::SetCaption);
//     }

#include "platform/vcl/PropInfo.h"
#include "platform/vcl/TypeInfo.h"

#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class TComponent;
class TCollection;
class TCollectionItem;
template <class C>
class PropertyBuilder;

class ClassInfo {
  public:
    using ComponentFactory = TComponent* (*)(TComponent* owner);
    using ItemFactory = TCollectionItem* (*)(TCollection* collection);

    /// Runs `publish` to register the class's own properties, then appends them to the parent's.
    ClassInfo(std::string name, const ClassInfo* parent, void (*publish)(ClassInfo&));
    ClassInfo(const ClassInfo&) = delete;
    ClassInfo& operator=(const ClassInfo&) = delete;

    const std::string& Name() const { return name_; }
    /// nullptr for TObject.
    const ClassInfo* Parent() const { return parent_; }
    /// This class or one of its ancestors.
    bool InheritsFrom(const ClassInfo& ancestor) const;
    /// The same by class name, ignoring case.
    bool InheritsFrom(std::string_view className) const;

    /// Published properties: the ancestors' first, each class's in registration order; a property
    /// that a class publishes again keeps its place and takes the new definition.
    const std::vector<const PropInfo*>& Properties() const { return properties_; }
    /// A published property by name, ignoring case; nullptr when there is none.
    const PropInfo* FindProperty(std::string_view name) const;

    /// The class as a property type (kind tkClass, named after the class).
    const TypeInfo& Type() const { return type_; }

    /// Class references: a new instance of this class. Components take an owner (which then frees
    /// them; without one the caller does), collection items their collection. EInvalidOperation when
    /// the class cannot be created that way (abstract, or no such constructor).
    TComponent* CreateComponent(TComponent* owner) const;
    TCollectionItem* CreateItem(TCollection* collection) const;

  private:
    template <class C>
    friend class PropertyBuilder;

    void AddProperty(PropInfo property);
    [[noreturn]] void RaiseNotCreatable() const;

    std::string name_;
    const ClassInfo* parent_;
    TypeInfo type_;
    std::deque<PropInfo> own_;  // stable addresses
    std::vector<const PropInfo*> properties_;
    ComponentFactory componentFactory_ = nullptr;
    ItemFactory itemFactory_ = nullptr;
};

}  // namespace platform

/// Declares a class's descriptor; first thing in the class body (leaves the access private). The
/// source defines it with QVR_PUBLISHED.
#define QVR_CLASS(Class_, Parent_)                            \
  public:                                                     \
    using Inherited = Parent_;                                \
    static constexpr const char* kClassName = #Class_;        \
    static const ::platform::ClassInfo& StaticClass();        \
    const ::platform::ClassInfo& ClassType() const override { \
        return StaticClass();                                 \
    }                                                         \
                                                              \
  private:
