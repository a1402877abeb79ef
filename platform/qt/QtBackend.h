#pragma once
// The UI backend that shows the model's forms as Qt windows. Modal loops are real nested Qt event
// loops; message dialogs are Qt message boxes; posted messages are delivered from the Qt event loop.
// Views follow the model: every Invalidate, processed input and posted message schedules a sync of the
// shown forms, and a light timer catches changes the model does not announce (menu items).
//
// This header includes no Qt, so a host installs the backend without seeing Qt.

#include <memory>

namespace platform {

class UiBackend;

/// Installs the Qt backend in the Application and returns the one it replaces. A QApplication must
/// exist (EInvalidOperation otherwise) and outlive the backend.
std::unique_ptr<UiBackend> InstallQtBackend();

}  // namespace platform
