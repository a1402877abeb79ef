#pragma once
// What a host program needs of Qt without including Qt: the process's QApplication, its event loop
// and pictures of shown forms.

#include <functional>
#include <memory>
#include <string>

class QApplication;

namespace platform {

class TCustomForm;
class UiBackend;

class QtApplication {
  public:
    /// Creates the process's QApplication from main's arguments (Qt takes its own options out of
    /// them); `argc` must outlive the object.
    QtApplication(int& argc, char** argv);
    ~QtApplication();
    QtApplication(const QtApplication&) = delete;
    QtApplication& operator=(const QtApplication&) = delete;

    /// Runs the Qt event loop round by round until `done` answers true.
    void RunUntil(const std::function<bool()>& done);

  private:
    std::unique_ptr<QApplication> application_;
};

/// Why a QApplication could not open its windows here, as words for the user, checked before one is
/// made (Qt ends the process when its platform cannot start): the X display is missing, unreachable
/// or refuses this user. Empty when it answers, or when Qt is set to another platform (offscreen,
/// Wayland), which Qt judges itself.
std::string DisplayProblem();

/// Saves the window of a form the Qt backend `backend` shows as a PNG file; false when the backend is
/// no Qt backend, the form shows no window or the file cannot be written.
bool SaveFormImage(UiBackend& backend, const TCustomForm& form, const std::string& fileName);

}  // namespace platform
