/*
 * Gets a server object for the connection in one of two ways. At the local address it creates the
 * object in this process by its server name. At any other address it hands address, port and
 * server name to one transport function that the whole process shares and that SetRemoteTransport
 * replaces. The published settings are only stored here and are read at the next Connect. The
 * pointer to the object broker follows the component free-notification protocol, so a broker that
 * is destroyed clears it.
 */
#include "platform/db/SocketConnection.h"

#include "platform/automation/ProgIdFactory.h"
#include "platform/db/ObjectBroker.h"
#include "platform/vcl/PropertyBuilder.h"

namespace platform {
namespace {

// A function-local static is built on first use, so it does not depend on static initialisation
// order; every connection shares this one transport.
RemoteTransport& Transport() {
    static RemoteTransport transport;
    return transport;
}

}  // namespace

void SetRemoteTransport(RemoteTransport transport) {
    Transport() = std::move(transport);
}

QVR_PUBLISHED(TSocketConnection, p) {
    p.Property("Address", &TSocketConnection::Address, &TSocketConnection::SetAddress);
    p.Property("Port", &TSocketConnection::Port, &TSocketConnection::SetPort);
    p.Property("ServerName", &TSocketConnection::ServerName, &TSocketConnection::SetServerName);
    p.Property("ServerGUID", &TSocketConnection::ServerGUID, &TSocketConnection::SetServerGUID);
    p.Property("SupportCallbacks", &TSocketConnection::SupportCallbacks,
               &TSocketConnection::SetSupportCallbacks);
    p.Object("ObjectBroker", &TSocketConnection::ObjectBroker, &TSocketConnection::SetObjectBroker);
}

TSocketConnection::TSocketConnection(TComponent* owner) : TCustomRemoteServer(owner) {}

// Unregisters from the old broker before switching, so that broker's later destruction no longer
// calls Notification here.
void TSocketConnection::SetObjectBroker(TCustomObjectBroker* broker) {
    if (objectBroker_) RemoveFreeNotification(objectBroker_);
    objectBroker_ = broker;
    // Registers with the new broker so its destruction reaches Notification, which clears the
    // pointer.
    if (objectBroker_) objectBroker_->FreeNotification(this);
}

Variant TSocketConnection::Connect() {
    if (serverName_.empty()) throw ESocketConnectionError("No server name specified");
    // The local address is tested before the empty address, so a local connection needs only a
    // server name.
    if (address_ == kLocalAddress) return CreateOleObject(serverName_);
    if (address_.empty()) throw ESocketConnectionError("Host or address not specified");
    // An empty std::function tests false, and calling one would throw std::bad_function_call
    // instead of this readable error.
    if (!Transport())
        throw ESocketConnectionError("Socket transport not available: cannot connect to " + address_ + ":" +
                                     std::to_string(port_));
    return Transport()(address_, port_, serverName_);
}

void TSocketConnection::Notification(TComponent* component, TOperation operation) {
    TCustomRemoteServer::Notification(component, operation);
    // The base class handles the notification first; the pointer is cleared only when the
    // component being removed is the broker itself.
    if (operation == opRemove && component == objectBroker_) objectBroker_ = nullptr;
}

}  // namespace platform
