/*
 * Runs the session in order. Login starts the in-process server or installs a RemoteServer, asks
 * for the company database and the user's programs, and proves the login with one connection. Only
 * then does it store login_ and programs_. OpenJob needs that stored login: it loads the module,
 * checks that the program is in the user's list, builds a Manager over a fresh connection, and
 * starts the job. ExecWork, reached from any Manager through the launcher lambda, checks the
 * caller's array, opens the job through OpenJob and runs it modally.
 */
#include "host/helm/Shell.h"

#include "host/helm/ErrorReport.h"
#include "host/helm/InProcessServer.h"
#include "host/helm/JobCodes.h"
#include "host/helm/ModuleLoader.h"
#include "host/helm/RemoteServer.h"
#include "host/helm/services/ServerConnection.h"
#include "platform/core/AnsiString.h"
#include "server/services/UserSettings.h"

#include <algorithm>
#include <iostream>

namespace helm {
namespace {

// Both InvalidCode and Missing count as a missing module for the caller.
int32_t CodeOf(LoadStatus status) {
    switch (status) {
        case LoadStatus::Loaded:
            return 0;
        case LoadStatus::InvalidCode:
        case LoadStatus::Missing:
            return kJobModuleMissing;
        case LoadStatus::LoadFailed:
        case LoadStatus::NoEntry:
            return kJobLoadFailed;
    }
    // Reached only for a value outside the enumerators.
    return kJobUnexpected;
}

}  // namespace

platform::Variant ParameterOf(std::string_view program, const platform::Variant& condition) {
    // A text condition "X" for program P becomes [P, X]; an array passes through unchanged.
    if (condition.IsArray()) return condition;
    return platform::Variant::ArrayOf({std::string(program), condition});
}

Shell::Shell(ClientSettings settings, ManagerOptions managerOptions)
    : settings_(std::move(settings)), managerOptions_(std::move(managerOptions)) {}

Shell::~Shell() = default;

void Shell::StartServer() {
    // The in-process server is created once and later calls do nothing; a remote configuration
    // never creates one.
    if (settings_.InProcess() && !server_) server_ = std::make_unique<InProcessServer>();
}

ServerAddress Shell::Address() const {
    return {settings_.serverAddress, settings_.serverPort};
}

namespace {

std::vector<ShellProgram> ProgramsOf(const platform::Variant& list) {
    std::vector<ShellProgram> programs;
    if (!list.IsArray()) return programs;
    for (int i = list.LowBound(); i <= list.HighBound(); ++i) {
        const platform::Variant& entry = list[i];
        // An entry needs at least four elements (code, simplified, traditional and English name);
        // shorter or non-array entries are skipped.
        if (!entry.IsArray() || entry.HighBound() - entry.LowBound() < 3) continue;
        const int first = entry.LowBound();
        programs.push_back({entry[first].ToStr(), entry[first + 1], entry[first + 2], entry[first + 3]});
    }
    return programs;
}

}  // namespace

std::optional<std::string> Shell::Login(const ShellLogin& requested,
                                        const std::optional<std::string>& password) {
    ShellLogin login = requested;
    std::vector<ShellProgram> programs;
    try {
        StartServer();
        if (!settings_.InProcess()) {
            // An explicit password wins over the default. An empty one is refused before any
            // connection is tried.
            const std::string secret = password.value_or(defaultPassword_);
            if (secret.empty())
                return "The application server at " + settings_.serverAddress +
                       " asks for a password: log in with one (helm --password-file FILE, QVR_PASSWORD, or "
                       "the script's login USER COMPANY DB PASSWORD).";
            // The old transport is removed first. If it were not, the old RemoteServer's
            // destructor would run after the new constructor and clear the transport just
            // installed.
            remote_.reset();
            remote_ = std::make_unique<RemoteServer>(settings_, login, secret);
        }
        // The server accepts a login only together with a program; the user's first one will do.
        ServerConnection directory(login, "", Address());
        if (login.companyDb.empty())
            login.companyDb =
                directory.AskBeforeConnect("CompanyDatabase", {login.userId, login.companyId}).ToStr();
        programs = ProgramsOf(directory.AskBeforeConnect("UserPrograms", {login.userId, login.companyId}));
        // Connecting with the first program proves the login; a refusal thrown here is caught
        // below.
        if (!programs.empty()) ServerConnection(login, programs.front().code, Address()).Connect();
    } catch (const ELoginRefused& refusal) {
        // A refused login drops the transport holding its credentials.
        remote_.reset();
        return refusal.Message();
    } catch (const EServerUnreachable& failure) {
        return failure.Message();
    }
    // A user with no programs counts as refused.
    if (programs.empty()) {
        remote_.reset();
        return "The user \"" + login.userId + "\" may run no program.";
    }
    // Only a successful login changes login_ and programs_; a failed one leaves any earlier login
    // in place.
    login_ = login;
    programs_ = std::move(programs);
    return std::nullopt;
}

std::optional<NetworkRefusal> Shell::CheckNetworkLogin(std::string_view user, std::string_view company,
                                                      std::string_view password) {
    // appserverd checks the password at Login, so nothing is checked here.
    if (!settings_.InProcess()) return std::nullopt;
    try {
        StartServer();
        // StartServer runs first so that server_ exists.
        return server_->CheckNetworkLogin(user, company, password);
    } catch (const platform::Exception& failure) {
        return NetworkRefusal{"the server cannot check logins now: " + failure.Message()};
    }
}

std::string Shell::SaveUserSetting(std::string_view path, std::string_view value) {
    // A program is needed because a connection is opened for one.
    if (!login_ || programs_.empty()) return "No user is logged in.";
    // The options dialog saves for every program; any program of the user opens the connection.
    ServerConnection connection(*login_, programs_.front().code, Address());
    // The argument array is [company, user, every program, path, value].
    const platform::Variant answer = connection.Call(
        "SetUserDefine",
        {platform::Variant::ArrayOf({login_->companyId, login_->userId, std::string(server::kEveryProgram),
                                     std::string(path), std::string(value)})});
    return answer.ToStr();
}

std::unique_ptr<Job> Shell::OpenJob(std::string_view program, int32_t& code,
                                    std::optional<platform::HWND> windowHandle) {
    const std::string context = std::string(program);
    // Checks run in order: login, then module, then rights. A program that is not installed
    // therefore reports as missing before any rights check.
    if (!login_) {
        ReportError(context, "Nobody is logged in to the shell.");
        code = kJobRightsError;
        return nullptr;
    }
    const LoadedModule module = LoadJobModule(program, settings_.workDllPaths);
    if (module.status != LoadStatus::Loaded) {
        ReportError(context, module.message);
        code = CodeOf(module.status);
        return nullptr;
    }
    // The program must be in the user's list, compared by SameText.
    if (std::none_of(programs_.begin(), programs_.end(),
                     [&](const ShellProgram& mine) { return platform::SameText(mine.code, program); })) {
        ReportError(context,
                    "The user \"" + login_->userId + "\" may not run the program \"" + context + "\".");
        code = kJobNoRight;
        return nullptr;
    }

    auto connection = std::make_shared<ServerConnection>(*login_, context, Address());
    // The launcher holds this, so ExecWork calls from the Manager come back to this Shell.
    JobLauncher launcher = [this](const platform::Variant& who, const platform::Variant& param,
                                  const platform::Variant& options, int32_t mode, platform::Variant& value) {
        return ExecWork(who, param, options, mode, value);
    };
    const auto manager = CreateManager(std::move(connection), *login_, std::move(launcher), managerOptions_);
    // The job sees the recording proxy, so its GetMessage calls land in messages_.
    const platform::Variant managerVariant(RecordingManager(manager, messages_));

    auto job = std::make_unique<Job>(context, module.getController);
    job->SetNotifyListener(notifyListener_);
    // The start array is [user, company, database, window handle, empty]. The handle is the
    // caller's, else the shell's own, which is 0 when none was set.
    const platform::Variant startParams =
        platform::Variant::ArrayOf({login_->userId, login_->companyId, login_->companyDb,
                                    windowHandle.value_or(windowHandle_), platform::Variant()});
    code = job->Start(managerVariant, startParams);
    // A non-zero start code discards the job and leaves the code for the caller.
    if (code != 0) return nullptr;
    return job;
}

int32_t Shell::ExecWork(const platform::Variant& who, const platform::Variant& param,
                        const platform::Variant& options, int32_t mode, platform::Variant& value) {
    // The mode asks for a modal run; this shell runs every job started by another one modally.
    try {
        // who needs at least user, company and program.
        if (!who.IsArray() || who.HighBound() - who.LowBound() < 2) {
            ReportError("ExecWork", "The job to start is not named.");
            return kJobUnexpected;
        }
        const int low = who.LowBound();
        const std::string program = who[low + 2].ToStr();
        // A job may start others only for the user and company logged in to this shell.
        if (!login_ || !platform::SameText(who[low].ToStr(), login_->userId) ||
            !platform::SameText(who[low + 1].ToStr(), login_->companyId)) {
            ReportError(program, "A job asked to start a program for another user or company.");
            return kJobRightsError;
        }
        // A numeric fourth element is the calling window; otherwise the shell's own handle is
        // used.
        const platform::HWND caller = who.HighBound() >= low + 3 && who[low + 3].IsNumeric()
                                          ? static_cast<platform::HWND>(who[low + 3].AsInt64())
                                          : windowHandle_;
        int32_t code = 0;
        // OpenJob has already reported any failure; only its code is passed on.
        std::unique_ptr<Job> job = OpenJob(program, code, caller);
        if (!job) return code;

        // options needs run mode and flags; the mode parameter is optional.
        if (options.IsArray() && options.HighBound() - options.LowBound() >= 1) {
            const int first = options.LowBound();
            // Empty or null counts as 0.
            const int32_t runMode = options[first].IsEmptyOrNull() ? 0 : options[first].AsInteger();
            const int32_t flags = options[first + 1].IsEmptyOrNull() ? 0 : options[first + 1].AsInteger();
            const platform::Variant modeParam =
                options.HighBound() >= first + 2 ? options[first + 2] : platform::Variant();
            // [0, 0, ...] asks for nothing special: the job runs with the user's own rights.
            if ((runMode != 0 || flags != 0) && !job->SetRunMode(runMode, flags, modeParam))
                return kJobUnexpected;
        }
        // An empty parameter skips SetParameter; a text one is wrapped by ParameterOf.
        if (!param.IsEmptyOrNull() && !job->SetParameter(ParameterOf(program, param))) return kJobUnexpected;
        if (!job->RunModal()) return kJobUnexpected;
        // The result is read before the job, a local unique_ptr, is destroyed at return.
        value = job->ResultValue();
        return job->ResultCode();
    } catch (const platform::Exception& error) {
        // Any platform exception is reported and answered with kJobUnexpected.
        ReportError("ExecWork", error.Message());
        return kJobUnexpected;
    }
}

}  // namespace helm
