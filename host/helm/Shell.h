#pragma once
// The shell's session: its configuration, the in-process application server, the logged-in user and
// the jobs it starts. Every job gets a Manager of its own (its own server connection, for its
// program); ExecWork of any Manager comes back here and runs the other job modally.
//
// Texts (user, company, database, program codes) are ANSI, as the jobs read them.

#include "host/helm/ClientSettings.h"
#include "host/helm/InProcessServer.h"
#include "host/helm/Job.h"
#include "host/helm/MessageLog.h"
#include "host/helm/services/Manager.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace helm {

class RemoteServer;
struct ServerAddress;

/// A program the logged-in user may run, with its names (wide text) from the program table.
struct ShellProgram {
    std::string code;
    platform::Variant simplifiedName;
    platform::Variant traditionalName;
    platform::Variant englishName;
};

class Shell {
  public:
    Shell(ClientSettings settings, ManagerOptions managerOptions);
    ~Shell();
    Shell(const Shell&) = delete;
    Shell& operator=(const Shell&) = delete;

    /// Opens the in-process server when the configuration names 127.0.0.1 (EServerUnreachable when
    /// its storage cannot be opened); a server elsewhere is reached at the login.
    void StartServer();
    /// Whether the server is appserverd, which asks for a password.
    bool RemoteServerConfigured() const { return !settings_.InProcess(); }
    /// The password (UTF-8) a login takes when it names none: --password-file or QVR_PASSWORD.
    void SetDefaultPassword(std::string password) { defaultPassword_ = std::move(password); }

    /// Checks the login with the server before any job runs: nullopt when accepted, else why not.
    /// An empty company database is asked of the server. The password (UTF-8) matters only for
    /// appserverd; without one the default password is taken.
    std::optional<std::string> Login(const ShellLogin& login,
                                     const std::optional<std::string>& password = std::nullopt);
    /// For a user who is not at this machine (the web host's): the in-process server checks the
    /// password as appserverd would, since its own login takes any; appserverd checks it at Login.
    /// nullopt when the login may go on.
    std::optional<NetworkRefusal> CheckNetworkLogin(std::string_view user, std::string_view company,
                                                    std::string_view password);
    bool LoggedIn() const { return login_.has_value(); }
    /// The client installation it runs from.
    const ClientSettings& Settings() const { return settings_; }
    const ShellLogin& CurrentLogin() const { return *login_; }
    /// The programs the logged-in user may run, in code order, as the server listed them at the login.
    const std::vector<ShellProgram>& Programs() const { return programs_; }
    /// Stores a per-user setting ("Setting/Item", value) of the logged-in user for every program, as
    /// the options dialog does; the server's error text, empty when stored.
    std::string SaveUserSetting(std::string_view path, std::string_view value);

    /// The window handle jobs get in their start array (the shell's main window); 0 without one.
    void SetWindowHandle(platform::HWND handle) { windowHandle_ = handle; }
    /// Every job's notifications, ExecWork's jobs included.
    void SetNotifyListener(Job::NotifyListener listener) { notifyListener_ = std::move(listener); }
    /// The coded messages jobs asked their Manager for.
    MessageLog& Messages() { return *messages_; }

    /// Loads the program's module and starts a job (Initialize) for the logged-in user. On failure the
    /// user has been told and the answer is nullptr with `code` one of the kJob... codes.
    std::unique_ptr<Job> OpenJob(std::string_view program, int32_t& code,
                                 std::optional<platform::HWND> windowHandle = std::nullopt);

    /// ExecWork of a Manager: [user, company, program, window handle], the parameter (a condition
    /// text or SetParameter's array), the options [run mode, run flags, mode parameter], the mode.
    /// Runs the job modally and answers its ResultCode (its ResultValue in `value`), or a kJob... code.
    int32_t ExecWork(const platform::Variant& who, const platform::Variant& param,
                     const platform::Variant& options, int32_t mode, platform::Variant& value);

  private:
    ServerAddress Address() const;

    ClientSettings settings_;
    ManagerOptions managerOptions_;
    std::unique_ptr<InProcessServer> server_;
    std::unique_ptr<RemoteServer> remote_;
    std::string defaultPassword_;
    std::optional<ShellLogin> login_;
    std::vector<ShellProgram> programs_;
    platform::HWND windowHandle_ = 0;
    Job::NotifyListener notifyListener_;
    std::shared_ptr<MessageLog> messages_ = std::make_shared<MessageLog>();
};

/// SetParameter's argument for a condition text: [program, condition]. Arrays pass unchanged.
platform::Variant ParameterOf(std::string_view program, const platform::Variant& condition);

}  // namespace helm
