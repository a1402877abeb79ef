#pragma once
// Tests of the Qt view: each runs with the Qt backend installed over one QApplication for the process.
// Without a display setting the view's tests run offscreen (QT_QPA_PLATFORM=offscreen); set it to
// "xcb" to watch them.

#include "platform/qt/QtBackend_p.h"

#include <gtest/gtest.h>

#include <QPoint>
#include <QString>

#include <memory>

class QWidget;

namespace platform {
class TControl;
class TCustomForm;
}  // namespace platform

class QtViewTest : public ::testing::Test {
  protected:
    QtViewTest();
    ~QtViewTest() override;

    platform::QtBackend& ui() { return *ui_; }
    /// Lets the Qt loop run what waits (scheduled syncs, deferred deletes).
    static void Settle();
    /// The widget showing a control of a shown form.
    QWidget* WidgetOf(const platform::TCustomForm& form, const platform::TControl& control);
    /// Saves the window of a shown form as a PNG beside the test binary; returns the path.
    std::string SaveScreenshot(const platform::TCustomForm& form, const std::string& name);
    /// The user's left click at a point of a widget, then Settle.
    static void Click(QWidget& widget, QPoint at);
    /// The user's key press on a widget, then Settle.
    static void Key(QWidget& widget, int key, const QString& text = {}, Qt::KeyboardModifiers modifiers = {});
    /// Turns the mouse wheel over a widget by whole notches (positive away from the user), then Settle.
    static void Wheel(QWidget& widget, int notches);

  private:
    std::unique_ptr<platform::UiBackend> previous_;
    platform::QtBackend* ui_;
};
