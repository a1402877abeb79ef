#pragma once
// Runs a client's call on the server object of its connection: the arguments the object changed
// come back as written-back arguments, and whatever the object raises becomes an error answer with
// its class and message (UTF-8) instead of ending the daemon.

#include "platform/automation/Dispatch.h"
#include "platform/wire/Messages.h"

namespace server {

platform::wire::CallReply RunCall(platform::Dispatch& object, const platform::wire::CallRequest& call);

}  // namespace server
