#include "host/helm/script/ScriptDriver.h"

#include "host/helm/Job.h"
#include "host/helm/MainWindow.h"
#include "host/helm/Shell.h"
#include "host/helm/script/ScriptBackend.h"
#include "host/helm/script/ScriptError.h"
#include "host/helm/script/TextCodec.h"
#include "host/helm/script/Transcript.h"
#include "platform/core/CodePage.h"
#include "platform/core/Exceptions.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/MessageDialogs.h"
#include "platform/vcl/ScreenText.h"

namespace helm::script {
namespace {

/// Whether `text` shows the catalogue text `pattern`: its pieces between the "%s" placeholders appear
/// in order.
bool ShowsCatalogueText(std::string_view text, std::string_view pattern) {
    size_t at = 0;
    while (true) {
        const size_t placeholder = pattern.find("%s");
        const std::string_view piece = pattern.substr(0, placeholder);
        const size_t found = text.find(piece, at);
        if (found == std::string_view::npos) return false;
        at = found + piece.size();
        if (placeholder == std::string_view::npos) return true;
        pattern.remove_prefix(placeholder + 2);
    }
}

/// The dialog a coded message of that kind shows.
platform::TMsgDlgType DialogTypeOfKind(std::string_view kind) {
    if (kind == "E" || kind == "T") return platform::mtError;
    if (kind == "W" || kind == "C" || kind == "D") return platform::mtWarning;
    if (kind == "I") return platform::mtInformation;
    if (kind == "Q") return platform::mtConfirmation;
    return platform::mtCustom;
}

}  // namespace

ScriptDriver::ScriptDriver(Shell& shell, ScriptBackend& backend, std::ostream& out, DriverOptions options)
    : shell_(shell), backend_(backend), out_(out), options_(std::move(options)) {
    backend_.SetDialogListener([this](const platform::MessageDialog& dialog, platform::TModalResult,
                                      platform::TModalResult refused) { DialogShown(dialog, refused); });
    shell_.SetNotifyListener([this](Job& job, int32_t code) { Notified(job, code); });
    // The script ended, the form was closed as a person would, and it refused: an error of the script.
    backend_.SetRefusalListener([this](const platform::TCustomForm& form) {
        Stop(ScriptError(line_,
                         "the script ends while the modal form " + form.Name() +
                             " waits and refuses to close (answer its question, or close it in the script)"));
    });
    // Paths are ANSI, as the job gives them; the transcript is UTF-8.
    backend_.SetShellListener([this](const std::string& verb, const std::string& target) {
        out_ << "shell " << verb << " " << EscapeForOutput(platform::AnsiToUtf8(target)) << std::endl;
    });
}

ScriptDriver::~ScriptDriver() {
    // A job still open goes with the driver, while its listeners are still there to hear it.
    job_.reset();
    launcher_.reset();
    shell_.SetNotifyListener({});
    backend_.SetRefusalListener({});
    backend_.SetDialogListener({});
    backend_.SetShellListener({});
}

int ScriptDriver::Run(std::vector<Command> commands) {
    commands_ = std::move(commands);
    next_ = 0;
    while (!stopped_ && next_ < commands_.size()) RunNext();
    // A job the script left open goes now, while the driver still hears its notifications.
    job_.reset();
    launcher_.reset();
    out_.flush();
    return scriptError_ ? kScriptError : failed_ ? kScriptFailed : kScriptPassed;
}

void ScriptDriver::QueueStep() {
    if (stopped_ || next_ >= commands_.size() || backend_.PendingSteps() > 0) return;
    backend_.AddModalStep([this](platform::TCustomForm&) { RunNext(); });
}

void ScriptDriver::RunNext() {
    if (stopped_ || next_ >= commands_.size()) return;
    ++depth_;
    const Command& command = commands_[next_];
    line_ = command.line;
    try {
        // Setting up a job ends with its first other command: the job shows first, and when it runs
        // modally that command becomes the first step of its loop.
        const bool setup = std::holds_alternative<Parameter>(command.body) ||
                           std::holds_alternative<RunMode>(command.body) ||
                           std::holds_alternative<Show>(command.body);
        if (pendingShow_ && !setup) {
            QueueStep();
            ShowJob();
        } else {
            ++next_;
            QueueStep();
            Execute(command);
        }
        if (depth_ == 1) {
            platform::Application().ProcessMessages();
            if (launcher_) launcher_->ReapJobs();
            if (job_ && !pendingShow_ && job_->Finished()) ReapJob();
        }
    } catch (const ScriptError& error) {
        Stop(error);
    } catch (const platform::EAbort&) {
        // Silent by design: whoever aborted has told the user.
    } catch (const std::exception& error) {
        Fail("the command to run without an error", error.what());
    }
    QueueStep();
    --depth_;
}

void ScriptDriver::Execute(const Command& command) {
    std::visit([this](const auto& body) { Do(body); }, command.body);
}

void ScriptDriver::Fail(const std::string& expected, const std::string& got) {
    failed_ = true;
    out_ << "FAIL line " << line_ << ": expected " << expected << ", got " << got << std::endl;
}

void ScriptDriver::Stop(const ScriptError& error) {
    scriptError_ = true;
    stopped_ = true;
    out_ << "ERROR " << error.what() << std::endl;
}

void ScriptDriver::DialogShown(const platform::MessageDialog& dialog, platform::TModalResult refused) {
    SeenDialog seen{dialog.type, platform::WideToUtf8(platform::ShownTextOf(dialog.text, &dialog.Font())), "",
                    ""};
    // A coded message is a dialog of its kind's type shown after the job asked the Manager for a
    // message text: the last one asked whose text the dialog shows, else simply the last one asked
    // (the text may be converted). Any other dialog, one shown while the message was being made
    // among them, leaves the texts asked to the dialog that follows.
    const std::vector<AskedMessage>& asked = shell_.Messages().Asked();
    for (auto it = asked.rbegin(); it != asked.rend(); ++it) {
        if (DialogTypeOfKind(it->kind) == dialog.type && ShowsCatalogueText(dialog.text, it->text)) {
            seen.kind = it->kind;
            seen.code = it->code;
            break;
        }
    }
    if (seen.kind.empty() && !asked.empty() && DialogTypeOfKind(asked.back().kind) == dialog.type) {
        seen.kind = asked.back().kind;
        seen.code = asked.back().code;
    }
    if (!seen.kind.empty()) shell_.Messages().Clear();
    // Kind T borrows the texts of kind E and asks for them so; its Yes-to-all button tells it apart.
    if (seen.kind == "E" && dialog.buttons.Contains(platform::mbYesToAll)) seen.kind = "T";

    if (seen.kind.empty())
        out_ << "dialog " << DialogTypeName(seen.type) << " " << EscapeForOutput(seen.text) << std::endl;
    else
        out_ << "message " << seen.kind << " " << seen.code << " " << EscapeForOutput(seen.text) << std::endl;
    if (refused != platform::mrNone)
        Fail("a dialog with the button " + ButtonName(refused),
             std::string(DialogTypeName(seen.type)) + " \"" + EscapeForOutput(seen.text) + "\"");
    dialogs_.push_back(std::move(seen));
}

void ScriptDriver::Notified(Job& job, int32_t code) {
    out_ << "notify " << NotifyCode(code) << std::endl;
    notifications_.push_back(code);
    // Any job that ends leaves its result, a job started by another through ExecWork too.
    if (code == module::kNotifyDestroyed) lastResult_ = job.ResultCode();
}

}  // namespace helm::script
