/*
 * A connection whose state is just whether it holds a server object: connecting stores what
 * Connect returns, and disconnecting clears it.
 */
#include "platform/db/RemoteServer.h"

#include "platform/vcl/PropertyBuilder.h"

namespace platform {

QVR_PUBLISHED(TCustomRemoteServer, p) {
    p.Property("Connected", &TCustomRemoteServer::Connected, &TCustomRemoteServer::SetConnected);
}

void TCustomRemoteServer::SetConnected(bool connected) {
    if (connected == Connected()) return;
    // Connect runs only on a real change of state; if it raises, appServer_ stays as it was.
    appServer_ = connected ? Connect() : Variant();
}

Variant TCustomRemoteServer::AppServer() {
    SetConnected(true);
    return appServer_;
}

void TCustomRemoteServer::SetAppServer(const Variant& server) {
    appServer_ = server;
}

}  // namespace platform
