// The driver's job commands: login, launcher, open, parameter, runmode, show, the user's settings a
// job starts with, and what happens when a job ends.
#include "host/helm/Job.h"
#include "host/helm/LoginWindow.h"
#include "host/helm/MainWindow.h"
#include "host/helm/Shell.h"
#include "host/helm/script/ScriptDriver.h"
#include "host/helm/script/ScriptError.h"
#include "host/helm/script/ScriptParser.h"
#include "host/helm/script/TextCodec.h"
#include "host/helm/services/ClientCodePage.h"
#include "host/helm/services/ShellLanguage.h"
#include "platform/core/CodePage.h"
#include "platform/core/FileIo.h"

#include <algorithm>
#include <filesystem>

namespace helm::script {
namespace {

/// Run modes 7 and 8 take their presets as a two-dimensional array [0..1, 0..n-1]: element [0, i] the
/// field name, [1, i] its value, both ANSI text.
platform::Variant PresetArray(const std::vector<std::pair<std::string, std::string>>& presets) {
    if (presets.empty()) return {};
    platform::Variant array =
        platform::Variant::ArrayCreate({{0, 1}, {0, static_cast<int>(presets.size()) - 1}});
    for (size_t i = 0; i < presets.size(); ++i) {
        const int column = static_cast<int>(i);
        array.PutElement({0, column}, ToAnsi(presets[i].first));
        array.PutElement({1, column}, ToAnsi(presets[i].second));
    }
    return array;
}

}  // namespace

void ScriptDriver::Do(const Login& login) {
    if (job_ || launcher_)
        throw ScriptError(line_, "a job or the launcher is open; the shell logs in before it opens them");
    const ShellLogin who{ToAnsi(login.user), ToAnsi(login.company), ToAnsi(login.database)};
    const auto password = login.password.empty() ? std::nullopt : std::optional<std::string>(login.password);
    if (const auto refusal = shell_.Login(who, password)) {
        Fail("the login of " + login.user + " to be accepted", "\"" + platform::AnsiToUtf8(*refusal) + "\"");
        // Nothing after a refused login can run as the script means it.
        stopped_ = true;
    }
}

void ScriptDriver::Do(const Launcher&) {
    if (job_ || launcher_) throw ScriptError(line_, "the launcher shows with no job open, and once");
    const ShellLanguage language(ConfiguredInterfaceCodePage());
    // The following commands run inside the login window's modal loop, as a person fills it in.
    if (!shell_.LoggedIn() && !LogInByWindow(shell_, language)) return;
    launcher_ = std::make_unique<MainWindow>(shell_, language);
    launcher_->Show();
}

void ScriptDriver::Do(const Open& open) {
    if (job_) throw ScriptError(line_, "the job " + job_->Program() + " is still open; close it first");
    if (!shell_.LoggedIn()) throw ScriptError(line_, "open needs a login first (login USER COMPANY DB)");
    int32_t code = 0;
    job_ = shell_.OpenJob(ToAnsi(open.program), code);
    if (!job_) {
        // The shell has reported why; the code stands as the job's result (expect result).
        lastResult_ = code;
        return;
    }
    modal_ = open.modal;
    pendingShow_ = true;
}

void ScriptDriver::RequireSetup(const char* command) {
    if (!job_ || !pendingShow_)
        throw ScriptError(line_, std::string(command) + " must follow open, before the job shows");
}

void ScriptDriver::Do(const Parameter& parameter) {
    RequireSetup("parameter");
    std::string where = parameter.where;
    if (!parameter.file.empty()) {
        const std::filesystem::path path = std::filesystem::path(options_.scriptFolder) / parameter.file;
        const std::optional<std::string> text = platform::ReadWholeFile(path.string());
        if (!text) throw ScriptError(line_, "cannot read the parameter file " + path.string());
        int fileLine = 1;
        for (size_t start = 0; start <= text->size(); ++fileLine) {
            const size_t end = std::min(text->find('\n', start), text->size());
            if (const std::string problem = NotUtf8(std::string_view(*text).substr(start, end - start));
                !problem.empty())
                throw ScriptError(line_, "line " + std::to_string(fileLine) + " of the parameter file " +
                                             path.string() + " " + problem);
            start = end + 1;
        }
        where = *text;
    }
    if (!job_->SetParameter(ParameterOf(job_->Program(), platform::Variant(ToAnsi(where)))))
        Fail("SetParameter to accept \"" + where + "\"", "a refusal");
}

void ScriptDriver::Do(const RunMode& runMode) {
    RequireSetup("runmode");
    if (!job_->SetRunMode(runMode.mode, runMode.flags, PresetArray(runMode.presets)))
        Fail("SetRunMode(" + std::to_string(runMode.mode) + ", " + std::to_string(runMode.flags) +
                 ") to succeed",
             "a refusal");
}

void ScriptDriver::Do(const Show&) {
    RequireSetup("show");
    ShowJob();
}

void ScriptDriver::Do(const Setting& setting) {
    if (!shell_.LoggedIn()) throw ScriptError(line_, "setting needs a login first (login USER COMPANY DB)");
    const std::string error = shell_.SaveUserSetting(ToAnsi(setting.path), ToAnsi(setting.value));
    if (!error.empty())
        Fail("the setting " + setting.path + " to be stored", "\"" + platform::AnsiToUtf8(error) + "\"");
}

void ScriptDriver::ShowJob() {
    pendingShow_ = false;
    if (!modal_) {
        // A job that failed to show is gone, as the shell's own windows drop it.
        if (!job_->ShowModeless()) ReapJob();
        return;
    }
    // The following commands run inside the modal loop; RunModal returns once the form is gone.
    job_->RunModal();
    ReapJob();
}

void ScriptDriver::ReapJob() {
    // Its result was taken when it notified 0x130.
    job_.reset();
}

platform::TCustomForm* ScriptDriver::JobForm() {
    return job_ ? job_->Form() : nullptr;
}

}  // namespace helm::script
