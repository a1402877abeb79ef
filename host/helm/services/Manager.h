#pragma once
// The shell's automation object, "HelmWorkCenter.Manager", and its three service objects
// (Com_Validator, Com_F2Window, Com_Counter). A job module reaches every shell service through it,
// late-bound. The services answer from the application server through the shell's own connection,
// made for the logged-in user.

#include "platform/automation/Dispatch.h"
#include "platform/core/Variant.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace helm {

inline constexpr const char* kManagerProgId = "HelmWorkCenter.Manager";
/// The dependency version this shell offers its modules.
inline constexpr int32_t kDependencyVersion = 8000;

/// Who is logged in to the shell.
struct ShellLogin {
    std::string userId;
    std::string companyId;
    std::string companyDb;
};

class ServerConnection;
struct ServerAddress;

/// ExecWork: starts another job for the caller. Arguments as ExecWork received them (the array
/// [user, company, program, window handle], the parameter, the options, the mode); writes the job's
/// result value; answers 0 or more on success, -1 to -7 as the shell's return codes say.
using JobLauncher =
    std::function<int32_t(const platform::Variant& who, const platform::Variant& param,
                          const platform::Variant& options, int32_t mode, platform::Variant& value)>;

struct ManagerOptions {
    /// What DependencyVersion answers (tests offer other versions).
    int32_t dependencyVersion = kDependencyVersion;
    /// The folder of the help texts; CallHelp opens "<folder>/<SYSTEM>/<help id>.htm" (.html, .txt).
    /// Empty: there is no help.
    std::string helpFolder;
    /// The user's interface code page: the language of GetMessage and of the pickers (936 GB, 950
    /// BIG5, 437 English). 0: as the client configuration says (ConfiguredInterfaceCodePage).
    unsigned interfaceCodePage = 0;
};

/// A Manager for the logged-in user. `server` answers the services and must log in as `login`;
/// `launcher` carries out ExecWork (unassigned: ExecWork answers -1).
std::shared_ptr<platform::AutomationObject> CreateManager(std::shared_ptr<ServerConnection> server,
                                                          ShellLogin login, JobLauncher launcher,
                                                          ManagerOptions options = {});

/// Registers kManagerProgId with the ProgID factory, for a module that starts outside the shell and
/// creates its Manager itself: each object is a Manager for `login` running `programId` on a
/// connection of its own to `address`, which the module's call of Connect opens. No job launcher.
void RegisterStandAloneManager(const ServerAddress& address, ShellLogin login, std::string programId,
                               ManagerOptions options = {});

}  // namespace helm
