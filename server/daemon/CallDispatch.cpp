/*
 * Runs one decoded call on a server object and turns what happens into a reply. The request's
 * arguments are copied first, so the object works on its own vector. After a call that returns
 * normally, each copy that no longer shares storage with the request's argument is sent back as an
 * index and a value. A platform exception becomes a failed reply with its class name and a UTF-8
 * message. Any other standard exception becomes a failed reply of class "Exception".
 */
#include "server/daemon/CallDispatch.h"

#include "platform/core/CodePage.h"
#include "platform/core/Exceptions.h"

#include <span>

namespace server {

using platform::wire::CallKind;
using platform::wire::CallReply;

CallReply RunCall(platform::Dispatch& object, const platform::wire::CallRequest& call) {
    // Copies share their arrays with the request's until the object writes, which SameStorage sees.
    std::vector<platform::Variant> arguments = call.arguments;
    CallReply reply;
    try {
        switch (call.kind) {
            case CallKind::Invoke:
                reply.result = object.Invoke(call.member, arguments);
                break;
            case CallKind::GetProperty:
                reply.result = object.GetProperty(call.member, arguments);
                break;
            case CallKind::PutProperty:
                // The first argument is passed on its own and the remaining ones as a span.
                object.PutProperty(call.member, arguments.front(), std::span(arguments).subspan(1));
                break;
        }
    } catch (const platform::Exception& failure) {
        reply.succeeded = false;
        reply.errorClass = failure.ClassName();
        // Exceptions carry ANSI text; the wire carries UTF-8.
        reply.errorMessage = platform::AnsiToUtf8(failure.Message());
        return reply;
    } catch (const std::exception& failure) {
        reply.succeeded = false;
        reply.errorClass = "Exception";
        reply.errorMessage = std::string("the server failed: ") + failure.what();
        return reply;
    }
    // Only reached after a call that returns normally, so a failed reply never carries
    // written-back arguments.
    for (size_t i = 0; i < arguments.size(); ++i)
        if (!arguments[i].SameStorage(call.arguments[i]))
            reply.writtenBack.emplace_back(static_cast<int>(i), std::move(arguments[i]));
    return reply;
}

}  // namespace server
