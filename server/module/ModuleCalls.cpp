/*
 * Wraps module calls so each one checks its argument count and reports any platform failure as
 * EOleError. The connected variant also checks the session's access before every call.
 */
#include "server/module/ModuleCalls.h"

#include "platform/core/CodePage.h"
#include "platform/core/Exceptions.h"
#include "server/module/Session.h"

namespace server {

void RegisterCall(platform::AutomationObject& object, std::string_view name, size_t minimumArguments,
                  ModuleCall call) {
    object.RegisterMethod(name, [name = std::string(name), minimumArguments,
                                 call = std::move(call)](std::span<platform::Variant> args) {
        // Too few arguments are refused before the call runs; extra arguments are passed through.
        if (args.size() < minimumArguments)
            throw platform::EOleError(name + " takes " + std::to_string(minimumArguments) + " arguments");
        try {
            return call(args);
        } catch (const platform::EOleError&) {
            throw;
        } catch (const platform::Exception& failure) {
            // The server writes its messages in UTF-8; exceptions carry ANSI text.
            throw platform::EOleError(platform::Utf8ToAnsi(failure.Message()));
        }
    });
}

void RegisterConnectedCall(platform::AutomationObject& object, Session& session, std::string_view name,
                           size_t minimumArguments, ModuleCall call) {
    RegisterCall(object, name, minimumArguments,
                 [&session, call = std::move(call)](std::span<platform::Variant> args) {
                     // Access is checked on every call, so a login or right that stops being in
                     // force after Connect refuses later calls.
                     session.CheckAccess();
                     session.Who();
                     return call(args);
                 });
}

}  // namespace server
