#pragma once
// The socket connection to an application server. At the address "127.0.0.1" the server object
// (ServerName, a ProgID such as "VERAR01I.Class1") is created in this process through the ProgID
// factory; any other address goes through the remote transport, which the wire layer registers
// with SetRemoteTransport. Until one is registered such a connection fails with
// ESocketConnectionError "Socket transport not available: cannot connect to <address>:<port>".

#include "platform/core/Exceptions.h"
#include "platform/db/RemoteServer.h"

#include <functional>
#include <string>

namespace platform {

class TCustomObjectBroker;

using ESocketConnectionError = NamedException<"ESocketConnectionError">;

/// Reaches the server object `serverName` at address:port over the network.
using RemoteTransport =
    std::function<Variant(const std::string& address, int port, const std::string& serverName)>;

/// Registers the transport of connections to other hosts; an empty function removes it.
void SetRemoteTransport(RemoteTransport transport);

class TSocketConnection : public TCustomRemoteServer {
    QVR_CLASS(TSocketConnection, TCustomRemoteServer)

  public:
    /// The address in-process servers answer at.
    static constexpr const char* kLocalAddress = "127.0.0.1";

    explicit TSocketConnection(TComponent* owner);

    /// Settings take effect at the next connection.
    const std::string& Address() const { return address_; }
    void SetAddress(const std::string& address) { address_ = address; }
    /// 211 until set.
    int Port() const { return port_; }
    void SetPort(int port) { port_ = port; }
    const std::string& ServerName() const { return serverName_; }
    void SetServerName(const std::string& name) { serverName_ = name; }
    const std::string& ServerGUID() const { return serverGuid_; }
    void SetServerGUID(const std::string& guid) { serverGuid_ = guid; }
    bool SupportCallbacks() const { return supportCallbacks_; }
    void SetSupportCallbacks(bool support) { supportCallbacks_ = support; }
    TCustomObjectBroker* ObjectBroker() const { return objectBroker_; }
    void SetObjectBroker(TCustomObjectBroker* broker);

  protected:
    Variant Connect() override;
    void Notification(TComponent* component, TOperation operation) override;

  private:
    std::string address_;
    int port_ = 211;
    std::string serverName_;
    std::string serverGuid_;
    bool supportCallbacks_ = true;
    TCustomObjectBroker* objectBroker_ = nullptr;
};

}  // namespace platform
