#pragma once
// Runs a parsed script against the shell: logs in, opens jobs, types, clicks and answers as a person
// would, and checks what the jobs show. It prints a transcript on `out`:
//
//   message KIND CODE TEXT      a coded message was shown (TEXT in UTF-8, escaped to one line)
//   dialog TYPE TEXT            any other message dialog
//   notify 0xNNN                a job's controller notified the shell
//   FAIL line N: expected ..., got ...
//   ERROR line N: ...           a script error; the run stops
//
// Inside a modal loop (a modal job, a dialog form) the following commands run as the loop's steps,
// one per round, so a modal form is driven exactly as a person drives it. When the script ends while a
// modal form waits, the form is closed as a person closing the window would.

#include "host/helm/script/ScriptCommand.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace platform {
class MessageDialog;
class TComponent;
class TControl;
class TCustomForm;
class TCustomGrid;
class TDataSet;
struct TGridCoord;
struct TPoint;
}  // namespace platform

namespace helm {
class Job;
class MainWindow;
class Shell;
}  // namespace helm

namespace helm::script {

class ScriptBackend;
class ScriptError;

inline constexpr int kScriptPassed = 0;
inline constexpr int kScriptFailed = 1;
inline constexpr int kScriptError = 2;

struct DriverOptions {
    /// Where screenshots go ("." when empty).
    std::string screenshotFolder;
    /// The script's own folder, against which `parameter file` names resolve.
    std::string scriptFolder;
};

class ScriptDriver {
  public:
    /// `backend` must be the Application's backend while the script runs.
    ScriptDriver(Shell& shell, ScriptBackend& backend, std::ostream& out, DriverOptions options = {});
    ~ScriptDriver();
    ScriptDriver(const ScriptDriver&) = delete;
    ScriptDriver& operator=(const ScriptDriver&) = delete;

    /// Runs the script: kScriptPassed when every expectation held, kScriptFailed when one did not,
    /// kScriptError when a line could not be carried out.
    int Run(std::vector<Command> commands);

  private:
    /// A dialog shown and not yet matched by an expectation.
    struct SeenDialog {
        platform::TMsgDlgType type;
        std::string text;
        /// Coded messages only.
        std::string kind, code;
    };

    // ---- the run (ScriptDriver.cpp)
    void RunNext();
    void QueueStep();
    void Execute(const Command& command);
    void Fail(const std::string& expected, const std::string& got);
    void Stop(const ScriptError& error);
    void DialogShown(const platform::MessageDialog& dialog, platform::TModalResult refused);
    void Notified(Job& job, int32_t code);

    // ---- jobs (DriverJobs.cpp)
    void Do(const Login& login);
    void Do(const Launcher&);
    void Do(const Open& open);
    void Do(const Parameter& parameter);
    void Do(const RunMode& runMode);
    void Do(const Show&);
    void Do(const Setting& setting);
    /// Shows the opened job; a modal one runs the following commands inside its loop.
    void ShowJob();
    /// Deletes the job whose form is gone, and the launcher's.
    void ReapJob();
    void RequireSetup(const char* command);
    platform::TCustomForm* JobForm();

    // ---- input (DriverInput.cpp)
    void Do(const Key& key);
    void Do(const Type& type);
    void Do(const Click& click);
    void Do(const Answer& answer);
    void Do(const Close&);
    void Do(const Screenshot& screenshot);
    platform::TComponent& Component(const std::string& name);
    bool Focus(const std::string& name);
    /// The grid named `name` and the cell `cell` stands for; ScriptError for a component that is no
    /// grid or a column it does not have, a failure (nullptr) for a cell out of view.
    platform::TCustomGrid* GridAndCell(const std::string& name, const GridCell& cell,
                                       platform::TGridCoord& at);

    // ---- items of lists, combo boxes, list views and grid cells (DriverItems.cpp)
    void Do(const Select& select);
    void Do(const Check& check);
    void Do(const Rename& rename);
    void Do(const Drag& drag);
    void Do(const Hover& hover);
    void Do(const ExpectCell& expect);
    void Do(const ExpectItems& expect);
    /// Where item `item` of a list or list view lies in its client area; ScriptError for a component
    /// without items, a failure (nullopt) for an item it does not have.
    std::optional<platform::TPoint> ItemPoint(platform::TComponent& component, const std::string& item);
    /// The failure of a click the control did not take.
    void ClickRefused(const std::string& component);
    /// Types into a grid's cell as a user does: the cell clicked, its editor's text selected, typed over.
    void TypeIntoCell(const Type& type);

    // ---- expectations (DriverExpect.cpp)
    void Do(const ExpectMessage& expect);
    void Do(const ExpectDialog& expect);
    void Do(const ExpectProp& expect);
    void Do(const Print& print);
    /// The UTF-8 text of a published property path; ScriptError when it names nothing readable.
    std::string PropertyText(const std::string& path);
    void Do(const ExpectField& expect);
    void Do(const ExpectState& expect);
    void Do(const ExpectRecords& expect);
    void Do(const ExpectNotify& expect);
    void Do(const ExpectResult& expect);
    void Do(const ExpectFile& expect);
    platform::TDataSet& DataSet(const std::string& name);
    std::string PendingDialogs() const;

    Shell& shell_;
    ScriptBackend& backend_;
    std::ostream& out_;
    DriverOptions options_;

    std::vector<Command> commands_;
    size_t next_ = 0;
    /// The line of the command running now.
    int line_ = 0;
    /// Nesting of RunNext: 1 in the main loop, more inside modal loops.
    int depth_ = 0;
    bool stopped_ = false;
    bool failed_ = false;
    bool scriptError_ = false;

    std::unique_ptr<Job> job_;
    /// The launcher's main window once `launcher` logged in; it owns the jobs opened from it.
    std::unique_ptr<MainWindow> launcher_;
    bool pendingShow_ = false;
    bool modal_ = false;
    std::optional<int32_t> lastResult_;

    std::deque<SeenDialog> dialogs_;
    std::deque<int32_t> notifications_;
};

}  // namespace helm::script
