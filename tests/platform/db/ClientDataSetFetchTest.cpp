// Opening a client dataset on its provider: field definitions, packets, fetching on demand, data
// requests, text conversion and failing providers.
#include "platform/automation/ProgIdFactory.h"
#include "platform/core/CodePage.h"
#include "platform/core/Exceptions.h"
#include "platform/db/Field.h"
#include "platform/db/StringFields.h"
#include "tests/platform/db/DbTestSupport.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

class ClientDataSetFetchTest : public dbtest::ProviderTest {
  protected:
    // Per the record counts checked below, the provider built by this fixture serves 95 rows.
    ClientDataSetFetchTest() : ProviderTest(95) {}
};

TEST_F(ClientDataSetFetchTest, FieldsComeFromTheProvidersMetaData) {
    cds_->Open();
    ASSERT_EQ(cds_->FieldCount(), 5);
    const TField* code = cds_->Fields(1);
    EXPECT_EQ(code->FieldName(), "MR002");
    EXPECT_EQ(code->DataType(), ftString);
    EXPECT_EQ(code->Size(), 6);
    EXPECT_TRUE(code->Required());
    EXPECT_EQ(cds_->FieldByName("QTY")->DataType(), ftInteger);
    EXPECT_EQ(cds_->FieldDefs()->Count(), 5);
    cds_->Close();
    // Fields created from the provider's definitions are dropped on Close; persistent fields stay,
    // as the next test shows.
    EXPECT_EQ(cds_->FieldCount(), 0);  // default fields go with the data
}

TEST_F(ClientDataSetFetchTest, PersistentFieldsBindByName) {
    auto* code = new TStringField(cds_);
    code->SetFieldName("MR002");
    code->SetSize(6);
    code->SetDataSet(cds_);
    auto* name = new TStringField(cds_);
    name->SetFieldName("MR003");
    name->SetDataSet(cds_);
    cds_->Open();
    EXPECT_EQ(cds_->FieldCount(), 2);
    EXPECT_EQ(code->AsString(), "A00001");
    EXPECT_EQ(name->AsString(),
              "\xC3\xFB"
              "1");  // 名 in GB
    cds_->Close();
    EXPECT_EQ(cds_->FieldCount(), 2);
}

TEST_F(ClientDataSetFetchTest, APersistentFieldTheProviderLacksFailsTheOpen) {
    auto* missing = new TStringField(cds_);
    missing->SetFieldName("MR099");
    missing->SetDataSet(cds_);
    try {
        cds_->Open();
        FAIL();
    } catch (const EDatabaseError& error) {
        // The message begins with the dataset's name and names the missing field, and the dataset
        // stays closed.
        EXPECT_EQ(error.Message(), "cdsMain: Field 'MR099' not found");
    }
    EXPECT_FALSE(cds_->Active());
}

TEST_F(ClientDataSetFetchTest, APersistentFieldOfAnotherKindFailsTheOpen) {
    auto* wrong = new TStringField(cds_);
    wrong->SetFieldName("QTY");
    wrong->SetDataSet(cds_);
    try {
        cds_->Open();
        FAIL();
    } catch (const EDatabaseError& error) {
        EXPECT_EQ(error.Message(),
                  "cdsMain: Type mismatch for field 'QTY', expecting: String actual: Integer");
    }
}

TEST_F(ClientDataSetFetchTest, PacketsOfPacketRecordsRows) {
    cds_->SetPacketRecords(40);
    cds_->SetFetchOnDemand(false);
    cds_->Open();
    // With 40 rows per packet, the rows arrive in packets of 40, 40 and 15 for 95 in all; after
    // the last packet, GetNextPacket returns 0.
    EXPECT_EQ(cds_->RecordCount(), 40);
    EXPECT_FALSE(cds_->AllRowsFetched());
    cds_->Last();
    // With fetch on demand off, Last stops at the last row already fetched.
    EXPECT_EQ(cds_->RecNo(), 40);  // without fetch on demand, the last fetched row
    cds_->Next();
    EXPECT_TRUE(cds_->Eof());
    EXPECT_EQ(cds_->GetNextPacket(), 40);
    EXPECT_EQ(cds_->GetNextPacket(), 15);
    EXPECT_TRUE(cds_->AllRowsFetched());
    EXPECT_EQ(cds_->GetNextPacket(), 0);
    EXPECT_EQ(cds_->RecordCount(), 95);
}

TEST_F(ClientDataSetFetchTest, FetchOnDemandFetchesWhenMovingPastTheFetchedRows) {
    cds_->SetPacketRecords(40);
    cds_->Open();
    cds_->SetRecNo(40);
    // With fetch on demand on, moving past row 40 fetches the next packet, giving 80 rows; Last
    // fetches all the rest.
    cds_->Next();
    EXPECT_EQ(cds_->RecNo(), 41);
    EXPECT_EQ(cds_->RecordCount(), 80);
    cds_->Last();
    EXPECT_EQ(cds_->RecordCount(), 95);
    EXPECT_EQ(cds_->RecNo(), 95);
}

TEST_F(ClientDataSetFetchTest, ABeforeScrollHandlerCanFetchAtTheEnd) {
    // The framework's way: fetch on demand off, the next packet fetched when scrolling at the end.
    cds_->SetPacketRecords(40);
    cds_->SetFetchOnDemand(false);
    cds_->BeforeScroll = [](TDataSet* dataSet) {
        auto* cds = static_cast<TClientDataSet*>(dataSet);
        if (cds->Eof() && cds->State() == dsBrowse) cds->GetNextPacket();
    };
    cds_->Open();
    cds_->SetRecNo(40);
    // The first Next only reaches Eof without moving. The Next after it runs the handler first,
    // which fetches a packet, so the cursor can move on to row 41.
    cds_->Next();
    EXPECT_TRUE(cds_->Eof());
    EXPECT_EQ(cds_->RecNo(), 40);
    cds_->Next();
    EXPECT_EQ(cds_->RecNo(), 41);
    EXPECT_FALSE(cds_->Eof());
}

TEST_F(ClientDataSetFetchTest, AllRowsAtOnceByDefault) {
    cds_->Open();
    EXPECT_EQ(cds_->RecordCount(), 95);
    EXPECT_TRUE(cds_->AllRowsFetched());
}

TEST_F(ClientDataSetFetchTest, MetaDataOnlyWithZeroPacketRecords) {
    // Zero packet records fetches only the field definitions.
    cds_->SetPacketRecords(0);
    cds_->Open();
    EXPECT_EQ(cds_->FieldCount(), 5);
    EXPECT_EQ(cds_->RecordCount(), 0);
}

struct RequestCase {
    const char* condition;
    const char* order;
    int rows;
    const char* firstCode;
};

// Lets gtest print a case as its condition and order strings.
void PrintTo(const RequestCase& c, std::ostream* os) {
    *os << '"' << c.condition << "\" \"" << c.order << '"';
}

class DataRequestTest : public ClientDataSetFetchTest, public ::testing::WithParamInterface<RequestCase> {};

TEST_P(DataRequestTest, TheProviderServesTheRequestedRows) {
    const RequestCase& c = GetParam();
    // The request is a two-element array of a filter condition and an ordering, passed to the
    // provider when the dataset opens.
    cds_->DataRequest(Variant::ArrayOf({Variant(c.condition), Variant(c.order)}));
    cds_->Open();
    EXPECT_EQ(cds_->RecordCount(), c.rows);
    if (c.rows > 0) {
        EXPECT_EQ(cds_->FieldByName("MR002")->AsString(), c.firstCode);
    }
}

INSTANTIATE_TEST_SUITE_P(Requests, DataRequestTest,
                         ::testing::Values(RequestCase{"", "MR001,MR002", 95, "A00001"},
                                           RequestCase{"1=2", "MR001,MR002", 0, ""},
                                           RequestCase{"CMSMR.MR002='A00007'", "", 1, "A00007"},
                                           RequestCase{"QTY=3 and MR001='1'", "", 1, "A00003"},
                                           RequestCase{"", "QTY DESC", 95, "A00095"}));

TEST_F(ClientDataSetFetchTest, ReopeningStartsAgainWithTheNewRequest) {
    cds_->SetPacketRecords(10);
    cds_->Open();
    cds_->Close();
    // The new request takes effect on the next Open; the rows from before are not kept.
    cds_->DataRequest(Variant::ArrayOf({Variant("QTY=50"), Variant("")}));
    cds_->Open();
    EXPECT_EQ(cds_->RecordCount(), 1);
    EXPECT_EQ(cds_->FieldByName("QTY")->AsInteger(), 50);
}

TEST_F(ClientDataSetFetchTest, WideTextArrivesAsGbText) {
    cds_->Open();
    cds_->Locate("MR002", Variant("A00012"), {});
    const std::string name = cds_->FieldByName("MR003")->AsString();
    // Text from the provider is held as code page 936 bytes, and converting it back must give the
    // original wide text.
    EXPECT_EQ(MultiByteToWide(936, name).value(), u"名12");
}

TEST_F(ClientDataSetFetchTest, AProviderFailingOnOpenLeavesTheDataSetClosed) {
    provider_->FailNextGetRecords(3);
    // After a failed open, no fields or rows remain, and a later Open starts from the beginning.
    EXPECT_THROW(cds_->Open(), EOleError);
    EXPECT_FALSE(cds_->Active());
    EXPECT_EQ(cds_->FieldCount(), 0);
    cds_->Open();  // the provider recovers; so does the dataset
    EXPECT_EQ(cds_->RecordCount(), 95);
}

TEST_F(ClientDataSetFetchTest, AProviderFailingMidPacketKeepsTheRowsFetchedBefore) {
    cds_->SetPacketRecords(40);
    cds_->SetFetchOnDemand(false);
    cds_->Open();
    cds_->SetRecNo(7);
    provider_->FailNextGetRecords(20);
    // A packet that fails adds no rows; the 40 rows already fetched, the cursor position and the
    // open state all stay.
    EXPECT_THROW(cds_->GetNextPacket(), EOleError);
    EXPECT_EQ(cds_->RecordCount(), 40);
    EXPECT_EQ(cds_->RecNo(), 7);
    EXPECT_TRUE(cds_->Active());
}

TEST_F(ClientDataSetFetchTest, WithoutProviderThereIsNothingToOpen) {
    cds_->SetProviderName("");
    try {
        cds_->Open();
        FAIL();
    } catch (const EDatabaseError& error) {
        EXPECT_EQ(error.Message(), "cdsMain: Missing data provider or data packet");
    }
}

TEST_F(ClientDataSetFetchTest, OpeningConnectsTheConnection) {
    connection_->Close();
    EXPECT_FALSE(connection_->Connected());
    // The factory hands back the test provider, so connecting by server name reaches it. The name
    // is removed again at the end so other tests do not see it.
    RegisterProgId("Test.MemoryServer", [this] { return DispatchPtr(provider_); });
    connection_->SetAddress("127.0.0.1");
    connection_->SetServerName("Test.MemoryServer");
    cds_->Open();
    EXPECT_TRUE(connection_->Connected());
    UnregisterProgId("Test.MemoryServer");
}

TEST_F(ClientDataSetFetchTest, RefreshReadsTheRowsAgain) {
    cds_->Open();
    cds_->SetRecNo(5);
    // The provider's value changes behind the dataset; Refresh reads the rows again and keeps the
    // cursor on row 5.
    provider_->SetValue("pvdMain", dbtest::KeyOf(5), "QTY", Variant(500));
    cds_->Refresh();
    EXPECT_EQ(cds_->RecNo(), 5);
    EXPECT_EQ(cds_->FieldByName("QTY")->AsInteger(), 500);
    cds_->Edit();
    cds_->FieldByName("QTY")->SetAsInteger(1);
    cds_->Post();
    // A posted change that has not been applied stops Refresh with EDatabaseError.
    EXPECT_THROW(cds_->Refresh(), EDatabaseError);  // changes must be applied first
}

}  // namespace
}  // namespace platform
