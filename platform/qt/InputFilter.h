#pragma once
// Takes the user's keys, typing and mouse clicks from the widgets of the shown forms and hands them to
// the model through the same entry points the headless driver uses (UserInput.h), so key previews,
// shortcuts, dialog keys and focus rules run as they do without a screen. Widgets of no form (message
// boxes, open menus, drop-down lists) keep their input.

#include <QObject>

#include <functional>

class QMouseEvent;

namespace platform {

/// The property that marks the window of a shown form.
inline constexpr char kFormWindowProperty[] = "modelFormWindow";

class InputFilter : public QObject {
  public:
    /// `changed` runs after every input the model took, to show its effect.
    explicit InputFilter(std::function<void()> changed);
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    bool Key(QObject* watched, QEvent* event);
    bool Mouse(QObject* watched, QEvent* event);
    void MouseMove(QObject* watched, const QMouseEvent& mouse);

    std::function<void()> changed_;
};

}  // namespace platform
