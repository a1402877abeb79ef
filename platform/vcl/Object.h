#pragma once
// The root of the class hierarchy, Delphi's TObject: a class name and a class chain. Objects have
// reference semantics, so they are not copyable (TPersistent::Assign copies content).

#include "platform/vcl/ClassInfo.h"

#include <string>
#include <string_view>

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
};

}  // namespace platform
