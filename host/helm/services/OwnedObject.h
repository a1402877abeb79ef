#pragma once
// Component-model objects the shell makes for one use and frees with the model's Free (so a form's
// OnDestroy runs), also when an error leaves the scope.

#include "platform/vcl/Object.h"

#include <memory>
#include <utility>

namespace helm {

struct FreeObject {
    void operator()(platform::TObject* object) const { platform::Free(object); }
};

template <class T>
using OwnedObject = std::unique_ptr<T, FreeObject>;

template <class T, class... Args>
OwnedObject<T> CreateOwned(Args&&... args) {
    return OwnedObject<T>(platform::Create<T>(std::forward<Args>(args)...));
}

}  // namespace helm
