#pragma once
// The shell's main window on a screen, its launcher: the user and company in the title, the programs
// the logged-in user may run listed by their names in the interface language; a double click, Enter
// or the Open button starts the chosen one modelessly. Closing the window ends the session and with
// it every job still open.

#include "host/helm/Job.h"

#include <memory>
#include <string>
#include <vector>

namespace platform {
class TForm;
class TListBox;
}  // namespace platform

namespace helm {

class Shell;
class ShellLanguage;

class MainWindow {
  public:
    MainWindow(Shell& shell, const ShellLanguage& language);
    /// Deletes the jobs still open (their forms go with them), then the window.
    ~MainWindow();
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    void Show();
    bool Closed() const { return closed_; }
    /// Deletes the jobs whose forms are gone; called between rounds of the event loop, never from
    /// inside a job.
    void ReapJobs();

  private:
    void OpenSelected();

    Shell& shell_;
    platform::TForm* form_;
    platform::TListBox* programs_;
    /// The program code of each line of the list.
    std::vector<std::string> codes_;
    std::vector<std::unique_ptr<Job>> jobs_;
    bool closed_ = false;
};

}  // namespace helm
