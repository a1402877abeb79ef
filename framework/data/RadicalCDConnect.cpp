// The root data module's connections: the application server named by the client configuration, the
// login with the broker's identity, the server data, the lookup server and the server's date.
#include "framework/data/Brokers.h"
#include "framework/data/RadicalCD.h"
#include "framework/data/RadicalCDSupport_p.h"
#include "framework/kernel/DirivoIni.h"
#include "framework/kernel/Revision.h"
#include "platform/automation/Dispatch.h"
#include "platform/automation/ProgIdFactory.h"
#include "platform/core/DateTime.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/DataSetField.h"
#include "platform/db/SocketConnection.h"
#include "platform/vcl/StringList.h"

namespace framework {

using platform::TSocketConnection;
using platform::Variant;
using namespace radical_detail;

namespace {

struct ServerAddress {
    std::string address;
    int port = 211;
};

// The first application server of the client configuration; no address when the configuration
// reports an error or lists none.
ServerAddress ConfiguredServer() {
    ServerAddress server;
    const TDirivoIniC config;
    const Variant& servers = config.Servers;
    if (!config.ErrorCode.empty() || !servers.IsArray() || servers.HighBound(2) < servers.LowBound(2))
        return server;
    const int first = servers.LowBound(2);
    server.address = servers.GetElement({0, first}).AsString();
    server.port = servers.GetElement({1, first}).AsInteger();
    return server;
}

// Connects `connection` afresh: in-process at the local address, through the transport otherwise.
Variant ConnectTo(TSocketConnection& connection, const std::string& address, int port,
                  const char* localProgId) {
    connection.Close();
    connection.SetAddress(address);
    connection.SetObjectBroker(nullptr);
    connection.SetPort(port);
    if (!connection.Connected()) {
        if (address == TSocketConnection::kLocalAddress)
            connection.SetAppServer(platform::CreateOleObject(localProgId));
        else
            connection.Open();
    }
    return connection.AppServer();
}

}  // namespace

bool TdmRadical::ConnectServer() {
    if (!Broker) throw platform::EInvalidOperation("The data module has no broker to connect with");
    const ServerAddress server = ConfiguredServer();
    AppServer = ConnectTo(*MIDAS, server.address, server.port, kServerProgId);
    connectAnswer_.reset();
    if (!AppServer.IsDispatch()) return false;

    std::vector<Variant> login = {
        ServerTextArray({Broker->ProgramID, Broker->UserID, Broker->CompanyID, Broker->CompanyDB,
                         BoolText(ConnectOption), BoolText(Broker->ProgramFlag)})};
    connectAnswer_ = platform::OleCall(AppServer, "Connect", login).AsInteger();
    if (*connectAnswer_ != 0) {
        // A refused login serves nothing: the server data of an earlier connection must not
        // outlive it, and no dataset may open on a server that refuses every call.
        Broker->ServerData().Clear();
        Disconnect();
        return false;
    }
    Broker->ServerData().SetText(AnsiTextOf(platform::OleCall(AppServer, "SvrData")));
    if (kCurrentRevision) ConnectLookupServer();
    AfterConnect();
    OpenNestedDataSets();
    return true;
}

bool TdmRadical::ConnectLookupServer() {
    ConnectTo(*scLookUpData, MIDAS->Address(), MIDAS->Port(), kLookupServerProgId);
    return true;
}

void TdmRadical::Disconnect() {
    AppServer = Variant();
    MIDAS->Close();
}

void TdmRadical::OpenNestedDataSets() {
    for (int i = 0; i < ComponentCount(); ++i) {
        auto* dataSet = dynamic_cast<platform::TClientDataSet*>(Components(i));
        if (!dataSet || dataSet->Active() || !dataSet->DataSetField()) continue;
        // A nested dataset can only show the rows of an open master.
        const platform::TDataSet* master = dataSet->DataSetField()->DataSet();
        if (master && master->Active()) dataSet->Open();
    }
}

void TdmRadical::RefreshToday() {
    if (!AppServer.IsDispatch()) return;
    try {
        Today = AnsiTextOf(platform::OleCall(AppServer, "Whatis", {ServerText("TODAY")}));
    } catch (const platform::Exception&) {
        Today = platform::FormatDateTime("yyyymmdd", platform::Date());
    }
}

}  // namespace framework
