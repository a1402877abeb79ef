#include "platform/qt/QtHost.h"

#include "platform/qt/QtBackend_p.h"

#include <QApplication>
#include <QPixmap>

namespace platform {

QtApplication::QtApplication(int& argc, char** argv)
    : application_(std::make_unique<QApplication>(argc, argv)) {}

QtApplication::~QtApplication() = default;

void QtApplication::RunUntil(const std::function<bool()>& done) {
    // The backend's pump timer wakes the loop regularly, so `done` is asked at least that often.
    while (!done()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

bool SaveFormImage(UiBackend& backend, const TCustomForm& form, const std::string& fileName) {
    auto* qt = dynamic_cast<QtBackend*>(&backend);
    if (!qt) return false;
    qt->SyncAll();
    const FormView* view = qt->ViewOf(form);
    if (!view || !view->Window()) return false;
    return view->Window()->grab().save(QString::fromStdString(fileName), "PNG");
}

}  // namespace platform
