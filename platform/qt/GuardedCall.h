#pragma once
// Model calls made from Qt event handlers. No exception may unwind through Qt's event loop, so an
// exception the model raises there ends the call the way the application's default handler does:
// EAbort silently, any other as an error message.

#include <functional>

namespace platform {

void GuardedCall(const std::function<void()>& call);

}  // namespace platform
