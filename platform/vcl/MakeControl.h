#pragma once
// Forms built in code make their controls one way: created with an owner that frees them, named,
// placed on a parent and, where given, at their bounds.

#include "platform/vcl/WinControl.h"

#include <cstdint>
#include <string>

namespace platform {

/// A new control of class T, owned by `owner`, named and placed on `parent`.
template <class T>
T* MakeControl(TComponent* owner, TWinControl* parent, const std::string& name) {
    T* control = new T(owner);
    control->SetName(name);
    control->SetParent(parent);
    return control;
}

/// The same at the given bounds.
template <class T>
T* MakeControl(TComponent* owner, TWinControl* parent, const std::string& name, int32_t left, int32_t top,
               int32_t width, int32_t height) {
    T* control = MakeControl<T>(owner, parent, name);
    control->SetBounds(left, top, width, height);
    return control;
}

}  // namespace platform
