#pragma once
// The print backend of the Qt view: Qt Print Support prints on the default printer and shows the
// print-preview window, and PDF files are written with Qt's PDF writer. Without windows (a headless
// run) it has no printer and shows no preview, so programs write their PDF; it then makes an
// offscreen Qt GUI application of its own for the PDF writer when the process has none.
//
// This header includes no Qt, so a host installs the backend without seeing Qt.

#include <memory>

namespace platform {

class PrintBackend;

/// Installs the Qt print backend and returns the one it replaces. With `windows` a QApplication
/// must exist (EInvalidOperation otherwise) and outlive the backend.
std::unique_ptr<PrintBackend> InstallQtPrinting(bool windows);

}  // namespace platform
