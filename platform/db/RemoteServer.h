#pragma once
// Connections to an application server: what a client dataset's RemoteServer is. Connecting yields
// the server object (AppServer), on which the dataset makes the provider calls of the protocol.

#include "platform/core/Variant.h"
#include "platform/vcl/Component.h"

namespace platform {

class TCustomRemoteServer : public TComponent {
    QVR_CLASS(TCustomRemoteServer, TComponent)

  public:
    explicit TCustomRemoteServer(TComponent* owner) : TComponent(owner) {}

    bool Connected() const { return !appServer_.IsEmpty(); }
    void SetConnected(bool connected);
    void Open() { SetConnected(true); }
    void Close() { SetConnected(false); }

    /// The server object, connecting first when not connected.
    Variant AppServer();
    /// Makes an object created elsewhere the server of this connection, which then counts as
    /// connected; an empty variant disconnects.
    void SetAppServer(const Variant& server);

  protected:
    /// Reaches the server and returns its object; raises when it cannot.
    virtual Variant Connect() = 0;

  private:
    Variant appServer_;
};

}  // namespace platform
