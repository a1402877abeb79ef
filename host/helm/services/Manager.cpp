/*
 * Assembles the Manager automation object. It settles the interface code page, makes one shared
 * language object from it, and creates the three service objects once as constant properties. It
 * then registers Connect, GetMessage, CallHelp and ExecWork over the same server connection.
 * RegisterStandAloneManager instead has the ProgID factory build a fresh connection and Manager on
 * each creation.
 */
#include "host/helm/services/Manager.h"

#include "host/helm/services/ClientCodePage.h"
#include "host/helm/services/Counter.h"
#include "host/helm/services/F2Window.h"
#include "host/helm/services/HelpFiles.h"
#include "host/helm/services/ServerConnection.h"
#include "host/helm/services/ServiceCalls_p.h"
#include "host/helm/services/ShellLanguage.h"
#include "host/helm/services/Validator.h"
#include "platform/automation/ProgIdFactory.h"
#include "platform/vcl/Shell.h"

namespace helm {
namespace {

using platform::Variant;

// A read-only property that answers the same value every time.
void RegisterConstant(platform::AutomationObject& object, std::string_view name, Variant value) {
    // The value is captured once, so each service property answers the same object on every read.
    object.RegisterProperty(name, [value = std::move(value)](std::span<Variant>) { return value; });
}

void CallHelp(const std::string& helpFolder, std::span<Variant> args) {
    RequireArguments(args, 1, "CallHelp");
    const auto request = Elements(args[0], 2, "CallHelp's [system, help identifier]");
    // Unacceptable names make FindHelpFile throw EOleError to the caller; a missing file only
    // beeps.
    const auto file = FindHelpFile(helpFolder, request[0].ToStr(), request[1].ToStr());
    // Pressing F1 where there is no help gets the usual answer of a window that has nothing to offer.
    if (file)
        platform::ShellOpen(*file);
    else
        platform::Beep();
}

Variant ExecWork(const JobLauncher& launcher, std::span<Variant> args) {
    RequireArguments(args, 4, "ExecWork");
    // An unassigned launcher, as in the stand-alone Manager, answers -1 without starting anything.
    if (!launcher) return -1;
    Variant value;
    const int32_t code = launcher(args[0], args[1], args[2], args[3].AsInteger(), value);
    // The fifth argument is optional; when the caller passes only four, the job's value is
    // dropped.
    if (args.size() > 4) args[4] = value;
    return code;
}

}  // namespace

std::shared_ptr<platform::AutomationObject> CreateManager(std::shared_ptr<ServerConnection> server,
                                                          ShellLogin login, JobLauncher launcher,
                                                          ManagerOptions options) {
    // A zero code page in the options leaves the choice to the client configuration.
    const unsigned codePage =
        options.interfaceCodePage ? options.interfaceCodePage : ConfiguredInterfaceCodePage();
    const auto language = std::make_shared<const ShellLanguage>(codePage);
    auto manager = std::make_shared<platform::AutomationObject>(kManagerProgId);

    RegisterConstant(*manager, "DependencyVersion", options.dependencyVersion);
    RegisterConstant(*manager, "Com_Validator", CreateValidator(server));
    RegisterConstant(*manager, "Com_F2Window", CreateF2Window(server, login, language));
    RegisterConstant(*manager, "Com_Counter", CreateCounter(server, login));
    manager->RegisterMethod("Connect", [server](std::span<Variant>) {
        server->Connect();
        // A refused login surfaces as ELoginRefused from ServerConnection::Connect instead of this
        // true.
        return Variant(true);
    });
    manager->RegisterMethod("GetMessage", [server, codePage](std::span<Variant> args) {
        RequireArguments(args, 2, "GetMessage");
        // The interface code page goes as the third argument, so the message comes back in the
        // user's language.
        return server->Call("GetMessage", {args[0], args[1], static_cast<int32_t>(codePage)});
    });
    manager->RegisterMethod("CallHelp", [helpFolder = options.helpFolder](std::span<Variant> args) {
        CallHelp(helpFolder, args);
        return Variant();
    });
    manager->RegisterMethod("ExecWork", [launcher = std::move(launcher)](std::span<Variant> args) {
        return ExecWork(launcher, args);
    });
    return manager;
}

void RegisterStandAloneManager(const ServerAddress& address, ShellLogin login, std::string programId,
                               ManagerOptions options) {
    // Each creation builds its own connection from copies of the address, login and program, and
    // passes no launcher.
    platform::RegisterProgId(kManagerProgId, [address, login, programId, options]() -> platform::DispatchPtr {
        auto server = std::make_shared<ServerConnection>(login, programId, address);
        return CreateManager(std::move(server), login, {}, options);
    });
}

}  // namespace helm
