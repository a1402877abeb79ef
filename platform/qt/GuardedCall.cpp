/*
 * Runs a model call inside a catch for any std::exception: GuardedCall reports the exception at
 * once, while GuardedSyncCall reports it later and returns whether the call finished.
 */
#include "platform/qt/GuardedCall.h"

#include "platform/core/Exceptions.h"
#include "platform/vcl/Application.h"

#include <QCoreApplication>
#include <QTimer>

#include <exception>

namespace platform {

void GuardedCall(const std::function<void()>& call) {
    try {
        call();
    } catch (const std::exception&) {
        Application().HandleException(std::current_exception());
    }
}

bool GuardedSyncCall(const std::function<void()>& call) {
    try {
        call();
        return true;
    } catch (const EAbort&) {
    } catch (const std::exception&) {
        // A zero-delay timer reports the error once the event loop runs again; an EAbort is
        // swallowed unreported.
        QTimer::singleShot(0, QCoreApplication::instance(),
                           [error = std::current_exception()] { Application().HandleException(error); });
    }
    return false;
}

}  // namespace platform
