// A client dataset of the data layer on the remote data module, reached as the job reaches it: a
// socket connection at 127.0.0.1 creates "VERAR01I.Class1" in-process, the dataset opens CMSMR
// through pvdMain in packets of 40 and saves with the FLAG protocol of the root data module.
#include "platform/automation/Dispatch.h"
#include "platform/core/DesignText.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/Field.h"
#include "platform/db/SocketConnection.h"
#include "server/module/Refusals.h"
#include "server/module/ServerObjects.h"
#include "tests/server/module/ModuleFixture.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace servertest {
namespace {

using namespace platform::literals;
using platform::TClientDataSet;
using platform::Variant;

/// A client's connection and its main dataset.
struct Client {
    explicit Client(const std::string& user) {
        connection = new platform::TSocketConnection(&owner);
        connection->SetAddress(platform::TSocketConnection::kLocalAddress);
        connection->SetServerName("VERAR01I.Class1");
        std::vector<Variant> args = {
            Variant::ArrayOf({"PTCI08", user, kCompanyId, kCompanyDb, "True", "False"})};
        EXPECT_EQ(platform::OleCall(connection->AppServer(), "Connect", args).AsInteger(), 0);
        cds = new TClientDataSet(&owner);
        cds->SetRemoteServer(connection);
        cds->SetProviderName("pvdMain");
        // With fetch on demand off, Open brings only the first 40 rows. Later packets come only
        // from explicit GetNextPacket calls, as the paging test shows.
        cds->SetPacketRecords(40);
        cds->SetFetchOnDemand(false);
    }

    // Closing first lets the new DataRequest take effect on the next Open. The request pairs the
    // condition with the key columns, and an empty condition reads every row.
    void Open(const char16_t* condition = u"") {
        cds->Close();
        cds->DataRequest(Variant::ArrayOf({condition, u"MR001,MR002"}));
        cds->Open();
    }

    platform::TField* F(const char* name) { return cds->FieldByName(name); }

    // What the root data module does to FLAG: negative while edited, its absolute value when saved.
    void Change(const char* code, const std::string& name) {
        // A failed ASSERT here leaves only Change, so the test goes on and reports the failure.
        ASSERT_TRUE(cds->Locate("MR002", Variant(code), {}));
        cds->Edit();
        F("MR003")->SetAsString(name);
        // FLAG goes up by one modulo 1000. A row read with FLAG 1 is posted with 2, which Stored
        // later shows as "/2", and 999 would wrap to 0.
        F("FLAG")->SetAsFloat(static_cast<double>((static_cast<int>(F("FLAG")->AsFloat()) + 1) % 1000));
        cds->Post();
    }

    // Declared before connection and cds so it exists when the constructor passes it as their
    // owner.
    platform::TComponent owner{nullptr};
    platform::TSocketConnection* connection;
    TClientDataSet* cds;
};

class ClientDataSetEndToEndTest : public ModuleFixture {
  protected:
    ClientDataSetEndToEndTest() {
        // Registering shared_ lets the socket connection create VERAR01I.Class1 in-process. The
        // destructor unregisters it so the next test starts without it.
        server::RegisterServerObjects(shared_);
        // The 95 rows B000 to B094 arrive in packets of 40, 40 and 15, so the last packet is
        // partial.
        for (int i = 0; i < 95; ++i) {
            char code[8];
            std::snprintf(code, sizeof code, "B%03d", i);
            AddRow("1", code, "分类" + std::to_string(i));
        }
    }
    ~ClientDataSetEndToEndTest() override { server::UnregisterServerObjects(); }
};

TEST_P(ClientDataSetEndToEndTest, PagesThroughTheTableFortyRowsAtATime) {
    Client client("U1");
    client.Open();
    EXPECT_EQ(client.cds->RecordCount(), 40);
    EXPECT_FALSE(client.cds->AllRowsFetched());
    EXPECT_EQ(client.F("MR003")->AsString(), "分类0"_gb);
    EXPECT_EQ(client.F("MR002")->Size(), 6);
    EXPECT_EQ(client.cds->GetNextPacket(), 40);
    EXPECT_EQ(client.cds->GetNextPacket(), 15);
    EXPECT_TRUE(client.cds->AllRowsFetched());
    EXPECT_EQ(client.cds->RecordCount(), 95);
    // GetRecCount answers from the server's table, so it gives 95 however many rows the client has
    // fetched.
    EXPECT_EQ(platform::OleCall(client.connection->AppServer(), "GetRecCount").AsInteger(), 95);

    // Only B090 to B094 match, five rows within one packet, so every row comes with Open.
    client.Open(u"MR002 >= 'B090'");
    EXPECT_EQ(client.cds->RecordCount(), 5);
    EXPECT_TRUE(client.cds->AllRowsFetched());
}

TEST_P(ClientDataSetEndToEndTest, InsertsChangesAndDeletesReachTheTable) {
    Client client("U1");
    // The loaded rows are B000 to B002, so Change and Locate find B001 and B002 among them.
    client.Open(u"MR002 < 'B003'");
    client.cds->Append();
    client.F("MR001")->SetAsString("2");
    client.F("MR002")->SetAsString("N01");
    client.F("MR003")->SetAsString("新分类"_gb);
    client.F("FLAG")->SetAsFloat(1);
    client.cds->Post();
    client.Change("B001", "改过"_gb);
    ASSERT_TRUE(client.cds->Locate("MR002", Variant("B002"), {}));
    client.cds->Delete();

    // ApplyUpdates returns the number of refused entries; 0 here also means the change log is
    // emptied.
    EXPECT_EQ(client.cds->ApplyUpdates(0), 0);
    EXPECT_EQ(client.cds->ChangeCount(), 0);
    EXPECT_EQ(Stored("2", "N01"), "新分类/1");
    EXPECT_EQ(Stored("1", "B001"), "改过/2");
    EXPECT_EQ(Stored("1", "B002"), "<none>");

    // The saved FLAG is the one the client holds, so it can save the same row again.
    client.Change("B001", "再改"_gb);
    EXPECT_EQ(client.cds->ApplyUpdates(0), 0);
    EXPECT_EQ(Stored("1", "B001"), "再改/3");
}

TEST_P(ClientDataSetEndToEndTest, AConcurrentChangeComesBackAsAReconcileError) {
    Client mine("U1");
    Client theirs("CLERK");
    mine.Open(u"MR002 = 'B007'");
    theirs.Open(u"MR002 = 'B007'");
    // Their save stores B007 with FLAG 2, while mine still holds FLAG 1, so mine's later save is
    // refused.
    theirs.Change("B007", "他们的"_gb);
    ASSERT_EQ(theirs.cds->ApplyUpdates(0), 0);

    struct Seen {
        std::string message;
        std::string context;
        int code;
    };
    std::vector<Seen> seen;
    mine.cds->OnReconcileError = [&seen](TClientDataSet*, platform::EReconcileError* error,
                                         platform::TUpdateKind, platform::TReconcileAction& action) {
        seen.push_back({error->Message(), error->Context(), error->ErrorCode()});
        // raRefresh replaces mine's row with the server's and drops its pending change, which is
        // why ChangeCount is 0 afterwards.
        action = platform::raRefresh;
    };
    mine.Change("B007", "我的"_gb);
    EXPECT_EQ(mine.cds->ApplyUpdates(0), 1);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].code, server::kRecordChanged);
    EXPECT_EQ(seen[0].message, "资料已被其他用户修改，请重新查询后再保存"_gb);
    EXPECT_EQ(seen[0].context, "MR001=1, MR002=B007");
    EXPECT_EQ(Stored("1", "B007"), "他们的/2");

    // Refreshed with the server's row, the client's next save goes through.
    EXPECT_EQ(mine.F("MR003")->AsString(), "他们的"_gb);
    EXPECT_EQ(mine.cds->ChangeCount(), 0);
    mine.Change("B007", "我的"_gb);
    EXPECT_EQ(mine.cds->ApplyUpdates(0), 0);
    EXPECT_EQ(Stored("1", "B007"), "我的/3");
}

TEST_P(ClientDataSetEndToEndTest, AKeyTakenMeanwhileIsRefusedAndNothingIsKept) {
    Client mine("U1");
    // 1=2 matches nothing, giving an empty dataset with its fields to append to.
    mine.Open(u"1=2");
    EXPECT_EQ(mine.cds->RecordCount(), 0);
    // B005 already exists from the fixture, so its insert collides; N01 is new.
    for (const char* code : {"N01", "B005"}) {
        mine.cds->Append();
        mine.F("MR001")->SetAsString("1");
        mine.F("MR002")->SetAsString(code);
        mine.F("FLAG")->SetAsFloat(1);
        mine.cds->Post();
    }
    std::vector<int> codes;
    mine.cds->OnReconcileError = [&codes](TClientDataSet*, platform::EReconcileError* error,
                                          platform::TUpdateKind, platform::TReconcileAction&) {
        codes.push_back(error->ErrorCode());
    };
    // Only the B005 insert is refused, yet with maxErrors 0 the N01 insert is not kept either, and
    // both entries stay in the change log.
    EXPECT_EQ(mine.cds->ApplyUpdates(0), 1);
    EXPECT_EQ(codes, std::vector<int>{server::kKeyViolation});
    EXPECT_EQ(Stored("1", "N01"), "<none>") << "beyond maxErrors nothing is kept";
    EXPECT_EQ(mine.cds->ChangeCount(), 2);
}

INSTANTIATE_TEST_SUITE_P(Backends, ClientDataSetEndToEndTest, testing::ValuesIn(AllBackends()), BackendName);

}  // namespace
}  // namespace servertest
