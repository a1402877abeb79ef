#pragma once
// The root of the class hierarchy, Delphi's TObject: a class name and a class chain. Objects have
// reference semantics, so they are not copyable (TPersistent::Assign copies content).
//
// Construction and destruction run the hooks Delphi runs around them when an object is made with
// Create<T>() and freed with Free() (owners free their components that way too): AfterConstruction
// once the whole object exists (a form's OnCreate), BeforeDestruction while it is still whole (a
// form's OnDestroy). Plain new and delete skip them.

#include "platform/vcl/ClassInfo.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace platform {

class TObject {
  public:
    TObject() = default;
    virtual ~TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;

    static const ClassInfo& StaticClass();
    virtual const ClassInfo& ClassType() const { return StaticClass(); }

    const std::string& ClassName() const { return ClassType().Name(); }
    /// Compares with the class name, ignoring case.
    bool ClassNameIs(std::string_view name) const;
    /// This object's class is `className` or derives from it (ignoring case): "is a TCustomEdit".
    bool InheritsFrom(std::string_view className) const { return ClassType().InheritsFrom(className); }
    bool InheritsFrom(const ClassInfo& ancestor) const { return ClassType().InheritsFrom(ancestor); }

    /// Runs once the most derived constructor has finished (see Create).
    virtual void AfterConstruction() {}
    /// Runs before the first destructor (see Free).
    virtual void BeforeDestruction() {}
};

/// Delphi's constructor call: a new T, then its AfterConstruction.
template <class T, class... Args>
T* Create(Args&&... args) {
    T* object = new T(std::forward<Args>(args)...);
    object->AfterConstruction();
    return object;
}

/// Delphi's Free: BeforeDestruction, then delete; nullptr does nothing.
void Free(TObject* object);

/// Frees what a unique_ptr holds with Free: an object made for one use, freed on every path.
struct FreeDeleter {
    void operator()(TObject* object) const { Free(object); }
};
template <class T>
using FreeingPtr = std::unique_ptr<T, FreeDeleter>;

}  // namespace platform
