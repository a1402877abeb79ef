#include "platform/qt/GuardedCall.h"

#include "platform/core/Exceptions.h"
#include "platform/vcl/MessageDialogs.h"

#include <QCoreApplication>
#include <QTimer>

#include <exception>
#include <string>

namespace platform {

void GuardedCall(const std::function<void()>& call) {
    try {
        call();
    } catch (const EAbort&) {
    } catch (const std::exception& error) {
        MessageDlg(error.what(), mtError, {mbOK});
    }
}

bool GuardedSyncCall(const std::function<void()>& call) {
    try {
        call();
        return true;
    } catch (const EAbort&) {
    } catch (const std::exception& error) {
        QTimer::singleShot(0, QCoreApplication::instance(),
                           [message = std::string(error.what())] { MessageDlg(message, mtError, {mbOK}); });
    }
    return false;
}

}  // namespace platform
