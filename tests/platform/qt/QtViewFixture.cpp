/*
 * One QApplication is created for the whole test run by a global gtest environment, and each
 * fixture installs the Qt backend over it, restoring the backend it replaced on destruction.
 * Settle drains posted events, including deferred deletes, so widgets the model tore down are
 * really gone before checks. Click, Key and Wheel send synthetic input synchronously to one
 * widget, then Settle. WidgetOf and SaveScreenshot reach widgets through the backend's view of a
 * form, so that form must be shown.
 */
#include "QtViewFixture.h"

#include "platform/qt/ControlView.h"
#include "platform/qt/QtBackend.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Form.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPixmap>
#include <QWheelEvent>

namespace {

// One QApplication for the test run, gone before Qt's own globals are (a static one would outlive them).
class QtEnvironment : public ::testing::Environment {
  public:
    void SetUp() override {
        // Offscreen is only a default: an already-set QT_QPA_PLATFORM wins.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        application_ = std::make_unique<QApplication>(argc_, argv_);
    }
    void TearDown() override { application_.reset(); }

  private:
    // QApplication keeps references to argc and argv, so they are members that live as long as the
    // application; name_ holds 16 letters plus the terminator.
    int argc_ = 1;
    char name_[17] = "test_platform_qt";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> application_;
};

// The environment is registered during static initialization, and gtest takes ownership of it.
const auto* const environment = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

}  // namespace

QtViewTest::QtViewTest() {
    previous_ = platform::InstallQtBackend();
    // The cast to a reference throws if the installed backend is not a QtBackend.
    ui_ = &dynamic_cast<platform::QtBackend&>(platform::Application().Backend());
}

QtViewTest::~QtViewTest() {
    // The previous backend comes back first; Settle then runs the deletions the test's widgets
    // left pending.
    platform::Application().SetBackend(std::move(previous_));
    Settle();
}

void QtViewTest::Settle() {
    // Three rounds are run because handling one round can post more events or more deferred
    // deletions.
    for (int round = 0; round < 3; ++round) {
        // processEvents does not run the deletions requested by deleteLater, so they are sent
        // explicitly.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

QWidget* QtViewTest::WidgetOf(const platform::TCustomForm& form, const platform::TControl& control) {
    platform::FormView* window = ui().ViewOf(form);
    // The result is nullptr when the form has no view (it is not shown) or the control has no view
    // in it.
    platform::ControlView* view = window ? window->ViewOf(&control) : nullptr;
    return view ? view->Widget() : nullptr;
}

std::string QtViewTest::SaveScreenshot(const platform::TCustomForm& form, const std::string& name) {
    const std::string path = std::string(QVR_ARTEFACT_DIR) + "/" + name + ".png";
    ui().ViewOf(form)->Window()->grab().save(QString::fromStdString(path));
    return path;
}

void QtViewTest::Click(QWidget& widget, QPoint at) {
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, at, widget.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&widget, &event);
    }
    Settle();
}

void QtViewTest::Key(QWidget& widget, int key, const QString& text, Qt::KeyboardModifiers modifiers) {
    QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(&widget, &event);
    Settle();
}

void QtViewTest::Wheel(QWidget& widget, int notches) {
    const QPointF at = widget.rect().center();
    // Each notch is DefaultDeltasPerStep on the vertical angle delta; for example, -2 notches
    // gives y = -240, towards the user.
    QWheelEvent event(at, widget.mapToGlobal(at), QPoint(),
                      QPoint(0, notches * QWheelEvent::DefaultDeltasPerStep), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&widget, &event);
    Settle();
}
