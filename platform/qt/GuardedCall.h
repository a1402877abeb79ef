#pragma once
// Model calls made from Qt event handlers. No exception may unwind through Qt's event loop, so an
// exception the model raises there goes to the application's handler (TApplication::HandleException):
// EAbort ends the call silently, any other shows as an error message.

#include <functional>

namespace platform {

void GuardedCall(const std::function<void()>& call);
/// For model calls made while the views sync (a control painting itself): the error message shows
/// once the sync is over, so no dialog's event loop runs in the middle of it. False when it failed.
bool GuardedSyncCall(const std::function<void()>& call);

}  // namespace platform
