#include "platform/qt/GuardedCall.h"

#include "platform/core/Exceptions.h"
#include "platform/vcl/MessageDialogs.h"

#include <exception>

namespace platform {

void GuardedCall(const std::function<void()>& call) {
    try {
        call();
    } catch (const EAbort&) {
    } catch (const std::exception& error) {
        MessageDlg(error.what(), mtError, {mbOK});
    }
}

}  // namespace platform
