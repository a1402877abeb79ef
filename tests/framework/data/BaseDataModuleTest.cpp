// The base data module: the main dataset in packets, the events it handles for the form, the key
// fields and select columns of the program, and the number display settings and registries.
#include "framework/data/BaseCD.h"
#include "framework/data/DataSetQueries.h"
#include "platform/core/DesignText.h"
#include "platform/core/Exceptions.h"
#include "platform/db/NumericFields.h"
#include "platform/vcl/StringList.h"
#include "server/storage/Utf8Text.h"
#include "tests/framework/data/DataModuleFixture.h"

#include <gtest/gtest.h>

namespace framework::testing {
namespace {

using platform::Variant;

// Each test takes a connected session: dm is the module, broker reaches the server, and host
// records what the module asks of the form.
class BaseDataModuleTest : public DataModuleTest {};

// 53 added rows plus the demo's 42 make 95. Packets are 40 rows while the server's MAX_RECORD is
// 100, and the total of 95 is known at once. Last() stops at row 40 without fetching. Next() past
// it fetches another 40 only while FetchOnScroll is on, which leaves 80 rows with the cursor on
// 41.
TEST_F(BaseDataModuleTest, TheMainDatasetComesFortyRowsAtATimeAndMoreOnlyPastTheLastOne) {
    AddRows("9", 53);  // 95 rows with the demo's 42
    const auto session = Connected();
    TdmClassifications& dm = *session->dm;
    EXPECT_EQ(session->broker->ServerValue("MAX_RECORD"), "100");
    EXPECT_EQ(dm.cdsMain->PacketRecords(), 40);
    EXPECT_EQ(dm.cdsMain->RecordCount(), 40);
    EXPECT_EQ(dm.RecordTotal, 95);
    EXPECT_EQ(dm.MainTable, "CMSMR");
    EXPECT_EQ(dm.KeyFields(), "MR001,MR002");

    dm.cdsMain->Last();
    EXPECT_EQ(dm.cdsMain->RecordCount(), 40) << "the last fetched row is the end for now";
    dm.FetchOnScroll = false;
    dm.cdsMain->Next();
    EXPECT_EQ(dm.cdsMain->RecordCount(), 40);
    dm.FetchOnScroll = true;
    dm.cdsMain->Next();
    EXPECT_EQ(dm.cdsMain->RecordCount(), 80);
    EXPECT_EQ(dm.cdsMain->RecNo(), 41);
}

// With countLater on, each opening defers its count and hands the host a number. Only the latest
// number counts, and only once. EnsureRecordTotal counts at once, which uses up the third
// opening's number; its 53 rows are the added MR001='9' rows whose MR002 starts with N.
TEST_F(BaseDataModuleTest, AFormThatTakesTheCountOnGetsTheCountOfTheLatestOpeningOnly) {
    AddRows("9", 53);  // 95 rows with the demo's 42
    const auto session = Connected();
    TdmClassifications& dm = *session->dm;
    ASSERT_TRUE(dm.RecordTotalKnown()) << "without a form taking it on, the count comes with the rows";
    session->host.countLater = true;

    RunQuery(dm.cdsMain, "MR001='9'", "MR001,MR002");
    ASSERT_EQ(session->host.countsDeferred.size(), 1u);
    const uint32_t first = session->host.countsDeferred.back();
    EXPECT_FALSE(dm.RecordTotalKnown());
    RunQuery(dm.cdsMain, "MR002='DIR'", "MR001,MR002");
    const uint32_t second = session->host.countsDeferred.back();
    ASSERT_NE(first, second);

    // The first query's count is stale: asking for it counts nothing.
    EXPECT_FALSE(dm.CountRecordsOf(first));
    EXPECT_FALSE(dm.RecordTotalKnown());
    EXPECT_TRUE(dm.CountRecordsOf(second));
    EXPECT_TRUE(dm.RecordTotalKnown());
    EXPECT_EQ(dm.RecordTotal, 1);
    EXPECT_FALSE(dm.CountRecordsOf(second)) << "counted once";

    // A reader that needs the total has it counted at once.
    RunQuery(dm.cdsMain, "MR001='9' and MR002 like 'N%'", "MR001,MR002");
    dm.EnsureRecordTotal();
    EXPECT_TRUE(dm.RecordTotalKnown());
    EXPECT_EQ(dm.RecordTotal, 53);
    EXPECT_FALSE(dm.CountRecordsOf(session->host.countsDeferred.back()));
}

TEST_F(BaseDataModuleTest, TheColourRowsOpenBesideTheMainRows) {
    const auto session = Connected();
    EXPECT_TRUE(session->dm->cdsMainColor->Active());
    EXPECT_EQ(session->dm->cdsMainColor->ProviderName(), "pvdColor");
}

// Each scroll tells the host once. With the host in esEdit the edit is allowed. A failed record
// check makes Post raise EAbort and leaves the dataset in dsEdit, so the row can be corrected and
// posted again.
TEST_F(BaseDataModuleTest, TheFormChecksARowBeforeItIsPostedAndHearsOfEveryScroll) {
    const auto session = Connected();
    TdmClassifications& dm = *session->dm;
    const int changes = session->host.rowChanges;
    dm.cdsMain->Next();
    EXPECT_EQ(session->host.rowChanges, changes + 1);

    session->host.state = esEdit;
    dm.cdsMain->Edit();
    dm.F("MR003")->SetAsString("x");
    session->host.recordOk = false;
    EXPECT_THROW(dm.cdsMain->Post(), platform::EAbort);
    EXPECT_EQ(dm.cdsMain->State(), platform::dsEdit);
    session->host.recordOk = true;
    dm.cdsMain->Post();
}

// With the host in esBrowse, an Edit the form did not start leaves FLAG as it was.
TEST_F(BaseDataModuleTest, AnEditTheFormDidNotStartLeavesTheAuditColumnsAlone) {
    const auto session = Connected();
    TdmClassifications& dm = *session->dm;
    const double flag = dm.F("FLAG")->AsFloat();
    session->host.state = esBrowse;
    dm.cdsMain->Edit();
    EXPECT_EQ(dm.F("FLAG")->AsFloat(), flag);
    dm.cdsMain->Cancel();
}

// A list that differs only in letter case keeps the stored text; a different list replaces it.
TEST(BaseKeyFields, TheSameListInOtherLettersKeepsTheStoredText) {
    TdmClassifications dm(nullptr);
    dm.SetKeyFields("MR001,MR002");
    dm.SetKeyFields("mr001,mr002");
    EXPECT_EQ(dm.KeyFields(), "MR001,MR002");
    dm.SetKeyFields("MR002");
    EXPECT_EQ(dm.KeyFields(), "MR002");
}

struct SelectCase {
    const char* select;
    const char* columns;
};

class MainSelectTest : public ::testing::TestWithParam<SelectCase> {};

TEST_P(MainSelectTest, KeepsTheColumnsAfterTheFirst) {
    TdmClassifications dm(nullptr);
    dm.SetMainSelect(GetParam().select);
    EXPECT_EQ(dm.SelectColumns, GetParam().columns);
}

// The columns after the first are kept from the text between SELECT and FROM. In the second case
// they are upper-cased and "as" is dropped ("B.Y NAME"). A single column leaves an empty string.
INSTANTIATE_TEST_SUITE_P(
    Texts, MainSelectTest,
    ::testing::Values(SelectCase{"SELECT CMSMR.MR001, CMSMR.MR002, CMSMR.MR003 FROM CMSMR",
                                 "CMSMR.MR002, CMSMR.MR003"},
                      SelectCase{"select a.x, b.y as Name, c.z As Other from t", "B.Y NAME, C.Z OTHER"},
                      SelectCase{"SELECT MR001 FROM CMSMR", ""}));

// Only the money thousands setting is stored, as False. The other three have no stored value and
// default to true.
TEST_F(BaseDataModuleTest, TheUsersNumberSettingsComeFromTheServerAndDefaultToTrue) {
    const auto session = Connected();
    TdmClassifications& dm = *session->dm;
    session->broker->CallService(
        "SetUserDefine",
        Variant::ArrayOf({"ZEDuvo65", "QV", "PTCI08", "NumberFieldsSetting/MoneyFieldThousand", "False"}));
    dm.LoadNumberSettings();
    EXPECT_FALSE(dm.MoneyThousands);
    EXPECT_TRUE(dm.MoneyAutoZero);
    EXPECT_TRUE(dm.QuantityThousands);
    EXPECT_TRUE(dm.QuantityAutoZero);
}

// "2=UDF51" registers two decimals for UDF51. Text with a thousands separator is parsed and
// rounded to 1234.57. The display follows QuantityThousands, while the edit format has no
// separator.
TEST_F(BaseDataModuleTest, RegisteredQuantityDecimalsFormatTheFieldAndItsEntries) {
    const auto session = Connected();
    TdmClassifications& dm = *session->dm;
    dm.QuantityDecimals().Add("2=UDF51");
    RunQuery(dm.cdsMain, "MR002='DIR'", "MR001,MR002");
    session->host.state = esEdit;
    dm.cdsMain->Edit();
    dm.F("UDF51")->SetText("1,234.567");
    EXPECT_EQ(dm.F("UDF51")->AsFloat(), 1234.57) << "rounded to the registered decimals";
    EXPECT_EQ(dm.F("UDF51")->DisplayText(), "1,234.57");
    dm.QuantityThousands = false;
    EXPECT_EQ(dm.F("UDF51")->DisplayText(), "1234.57");
    EXPECT_EQ(static_cast<platform::TNumericField*>(dm.F("UDF51"))->EditFormat(), "##0.##");
    dm.cdsMain->Cancel();
}

// The NUMFD row yields "UDF51=5.2", and loading twice still gives one line. With
// NumberFieldSetText bound, 999 is accepted, while 1,000 is refused: the value becomes 0 and one
// dialog contains the DesignText checked.
TEST_F(BaseDataModuleTest, DigitDefinitionsFromTheServerLimitWhatANumberFieldTakes) {
    Execute("INSERT INTO NUMFD (FD001, FD002, FD003, FD004) VALUES ('CMSMR', 'UDF51', 5, 2)");
    const auto session = Connected();
    TdmClassifications& dm = *session->dm;
    dm.LoadNumberDefinitions("CMSMR");
    dm.LoadNumberDefinitions("CMSMR");
    EXPECT_EQ(dm.DigitDefinitions().Text(), "UDF51=5.2\r\n");
    dm.BindFieldHandler(*dm.F("UDF51"), "NumberFieldSetText");
    session->host.state = esEdit;
    dm.cdsMain->Edit();
    dm.F("UDF51")->SetText("999");
    EXPECT_EQ(dm.F("UDF51")->AsFloat(), 999);
    dm.F("UDF51")->SetText("1,000");
    EXPECT_EQ(dm.F("UDF51")->AsFloat(), 0);
    ASSERT_EQ(ui().Dialogs().size(), 1u);
    EXPECT_NE(ui().Dialogs()[0].dialog.text.find(platform::DesignText("超过上限")), std::string::npos);
    dm.cdsMain->Cancel();
}

// RMB gets four digit settings from the server, and an unknown code gets -1 for each. A code
// containing quotes is matched as a plain value, so it finds nothing and also gets -1s.
TEST_F(BaseDataModuleTest, CurrencyDigitsComeFromTheServerAndACodeStaysALiteral) {
    const auto session = Connected();
    TdmClassifications& dm = *session->dm;
    EXPECT_EQ(dm.CurrencyDigits("RMB").digits, (std::array<int, 4>{4, 2, 4, 2}));
    EXPECT_EQ(dm.CurrencyDigits("XYZ").digits, (std::array<int, 4>{-1, -1, -1, -1}));
    EXPECT_EQ(dm.CurrencyDigits("X' OR '1'='1").digits, (std::array<int, 4>{-1, -1, -1, -1}));
}

// The target line names cdsMain:UDF51 as a money field, and ApplyCompanyCurrency sets its edit
// format. With MoneyAutoZero on, 2.005 displays as "2.01".
TEST_F(BaseDataModuleTest, CurrencyTargetsTakeTheDigitsOfTheCurrency) {
    const auto session = Connected();
    TdmClassifications& dm = *session->dm;
    dm.CurrencyTargets().Add("SYS003||cdtMoney=cdsMain:UDF51");
    dm.ApplyCompanyCurrency();
    EXPECT_EQ(static_cast<platform::TNumericField*>(dm.F("UDF51"))->EditFormat(), "##0.##");
    RunQuery(dm.cdsMain, "MR002='DIR'", "MR001,MR002");
    session->host.state = esEdit;
    dm.cdsMain->Edit();
    dm.F("UDF51")->SetAsFloat(2.005);
    dm.MoneyAutoZero = true;
    EXPECT_EQ(dm.F("UDF51")->DisplayText(), "2.01");
    dm.cdsMain->Cancel();
}

}  // namespace
}  // namespace framework::testing
