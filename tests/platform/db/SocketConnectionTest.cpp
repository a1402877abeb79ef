// Connections: in-process servers by ProgID, the remote transport seam, and their failures.
#include "platform/automation/ProgIdFactory.h"
#include "platform/core/Exceptions.h"
#include "platform/db/MemoryProvider.h"
#include "platform/db/ObjectBroker.h"
#include "platform/db/SocketConnection.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

// Each test registers Test.Class1 as a factory making a MemoryProvider named TestServer and points
// the connection at it. The destructor unregisters the ProgID and empties the remote transport, so
// no test sees another's setup.
class SocketConnectionTest : public ::testing::Test {
  protected:
    SocketConnectionTest() {
        RegisterProgId("Test.Class1", [] { return std::make_shared<MemoryProvider>("TestServer"); });
        connection_.SetServerName("Test.Class1");
    }
    ~SocketConnectionTest() override {
        UnregisterProgId("Test.Class1");
        SetRemoteTransport({});
    }

    TSocketConnection connection_{nullptr};
};

TEST_F(SocketConnectionTest, TheLocalAddressCreatesTheServerInProcess) {
    connection_.SetAddress("127.0.0.1");
    // Without SetPort the connection reports port 211.
    EXPECT_EQ(connection_.Port(), 211);
    EXPECT_FALSE(connection_.Connected());
    connection_.Open();
    EXPECT_TRUE(connection_.Connected());
    EXPECT_EQ(connection_.AppServer().AsDispatch()->ClassName(), "TestServer");
    connection_.Close();
    EXPECT_FALSE(connection_.Connected());
}

// Reading AppServer opens the connection when it is not yet connected.
TEST_F(SocketConnectionTest, AppServerConnectsOnDemand) {
    connection_.SetAddress("127.0.0.1");
    EXPECT_TRUE(connection_.AppServer().IsDispatch());
    EXPECT_TRUE(connection_.Connected());
}

TEST_F(SocketConnectionTest, OtherAddressesNeedTheRemoteTransport) {
    connection_.SetAddress("10.1.2.3");
    connection_.SetPort(2110);
    try {
        connection_.Open();
        FAIL();
    } catch (const ESocketConnectionError& error) {
        EXPECT_EQ(error.Message(), "Socket transport not available: cannot connect to 10.1.2.3:2110");
    }
    EXPECT_FALSE(connection_.Connected());

    std::string asked;
    // The transport gets the address, the port and the server name, and returns the server as a
    // Variant; the connection then counts as connected.
    SetRemoteTransport([&](const std::string& address, int port, const std::string& serverName) {
        asked = address + ":" + std::to_string(port) + "/" + serverName;
        return Variant(std::make_shared<MemoryProvider>("RemoteServer"));
    });
    connection_.Open();
    EXPECT_EQ(asked, "10.1.2.3:2110/Test.Class1");
    EXPECT_TRUE(connection_.Connected());
}

TEST_F(SocketConnectionTest, FailuresLeaveTheConnectionClosed) {
    connection_.SetAddress("127.0.0.1");
    connection_.SetServerName("No.Such.Class");
    // A ProgID that is not registered throws EOleSysError and leaves the connection closed.
    EXPECT_THROW(connection_.Open(), EOleSysError);
    EXPECT_FALSE(connection_.Connected());
    connection_.SetAddress("");
    // An empty address throws ESocketConnectionError.
    EXPECT_THROW(connection_.Open(), ESocketConnectionError);
}

TEST_F(SocketConnectionTest, AServerMadeElsewhereCanBeHandedOver) {
    // A server given directly connects at once, with no ProgID lookup or address.
    connection_.SetAppServer(Variant(std::make_shared<MemoryProvider>("Handed")));
    EXPECT_TRUE(connection_.Connected());
    EXPECT_EQ(connection_.AppServer().AsDispatch()->ClassName(), "Handed");
}

// Deleting the broker clears the connection's reference to it, so ObjectBroker() returns nullptr
// afterwards.
TEST_F(SocketConnectionTest, TheObjectBrokerIsForgottenWhenItGoes) {
    auto* broker = new TSimpleObjectBroker(nullptr);
    connection_.SetObjectBroker(broker);
    EXPECT_EQ(connection_.ObjectBroker(), broker);
    delete broker;
    EXPECT_EQ(connection_.ObjectBroker(), nullptr);
    connection_.SetObjectBroker(nullptr);
}

}  // namespace
}  // namespace platform
