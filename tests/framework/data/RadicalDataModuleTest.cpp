// The root data module against the demo server: connecting, the audit columns and the FLAG save
// counter, duplicate keys, refused rows, key conditions and the server's date.
#include "framework/data/DataSetQueries.h"
#include "framework/data/RadicalCD.h"
#include "framework/kernel/Revision.h"
#include "platform/automation/Dispatch.h"
#include "platform/core/DateTime.h"
#include "platform/core/DesignText.h"
#include "platform/core/Exceptions.h"
#include "platform/core/UserDefinedCharacters.h"
#include "platform/db/SocketConnection.h"
#include "tests/framework/data/DataModuleFixture.h"
#include "tests/platform/db/DbTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

namespace framework::testing {
namespace {

using namespace platform::literals;
using platform::Variant;
using ::testing::HasSubstr;
using ::testing::MatchesRegex;

// Builds on DataModuleTest and its demo server, reusing its sessions and its helpers for rows and
// dialogs.
class RadicalDataModuleTest : public DataModuleTest {
  protected:
    /// Re-queries the session's main dataset for one classification code.
    static void OpenCode(JobSession& session, const std::string& code) {
        // The code is pasted into the condition between quotes, so callers pass only plain codes.
        // Exactly one row must match.
        RunQuery(session.dm->cdsMain, "MR002='" + code + "'", "MR001,MR002");
        ASSERT_EQ(session.dm->cdsMain->RecordCount(), 1) << code;
    }

    // Joins every alert log of the demo client whose file name starts with "Alert_PTCI08_", in
    // directory order. A file that cannot be read adds nothing.
    std::string AlertLogText() {
        std::string text;
        for (const auto& entry : std::filesystem::directory_iterator(dir_.file("demo/client/Log")))
            if (entry.path().filename().string().starts_with("Alert_PTCI08_"))
                text += testsupport::readFile(entry.path().string()).value_or("");
        return text;
    }
};

// A ConnectAnswer of 0 means the login was accepted, and the MIDAS connection then points at the
// local address. The lookup connection exists only when kCurrentRevision is nonzero, and then it
// shares MIDAS's port.
TEST_F(RadicalDataModuleTest, ConnectsBothServerObjectsInProcessAndTakesTheServerData) {
    const auto session = Connected();
    TdmClassifications& dm = *session->dm;
    EXPECT_EQ(dm.ConnectAnswer(), 0);
    EXPECT_EQ(dm.MIDAS->Address(), platform::TSocketConnection::kLocalAddress);
    EXPECT_TRUE(dm.IsLocalServer());
    ASSERT_TRUE(dm.AppServer.IsDispatch());
    EXPECT_EQ(dm.AppServer.AsDispatch()->ClassName(), "VERAR01I.Class1");
    if (kCurrentRevision) {
        ASSERT_TRUE(dm.scLookUpData->Connected());
        EXPECT_EQ(dm.scLookUpData->AppServer().AsDispatch()->ClassName(), TdmRadical::kLookupServerProgId);
        EXPECT_EQ(dm.scLookUpData->Port(), dm.MIDAS->Port());
    } else {
        EXPECT_FALSE(dm.scLookUpData->Connected()) << "the earlier revision has no lookup server";
    }
    // The server data comes from the login. M11_TABLE names the queried table, and USER_GROUP is
    // the value later stamped into USR_GROUP.
    EXPECT_EQ(session->broker->ServerValue("M11_TABLE"), "CMSMR");
    EXPECT_EQ(session->broker->ServerValue("USER_GROUP"), "ADMIN");
    EXPECT_TRUE(dm.cdsMain->Active());
}

TEST_F(RadicalDataModuleTest, ALoginTheServerRefusesLeavesTheModuleDisconnected) {
    JobSession session("NOBODY");
    // Server data is seeded before Connect, so the last check proves that a refused login clears
    // it.
    session.broker->ServerData().SetText("MAX_RECORD=40\r\nM11_TABLE=CMSMR");
    EXPECT_FALSE(session.Connect());
    // A refused login still records an answer, and that answer is nonzero.
    ASSERT_TRUE(session.dm->ConnectAnswer().has_value());
    EXPECT_NE(*session.dm->ConnectAnswer(), 0);
    EXPECT_TRUE(session.dm->AppServer.IsEmpty());
    EXPECT_FALSE(session.dm->MIDAS->Connected());
    EXPECT_FALSE(session.dm->cdsMain->Active());
    EXPECT_EQ(session.broker->ServerData().Count(), 0) << "no server data of an earlier login survives";
}

// The server refuses a program the user's permission does not grant with an answer of its own, which
// the form tells the user as an empty permission.
TEST_F(RadicalDataModuleTest, AProgramThePermissionDoesNotGrantIsRefusedAsSuch) {
    // Empties the permission data of VIEWER. The refusal then carries kNoRightAnswer and not just
    // any nonzero answer.
    demo_.ExecuteSystem("UPDATE USER_PERMISSIONS SET POWER_DATA = '' WHERE USER_ID = 'VIEWER'");
    JobSession session("VIEWER");
    EXPECT_FALSE(session.Connect());
    EXPECT_EQ(session.dm->ConnectAnswer(), TdmRadical::kNoRightAnswer);
    EXPECT_FALSE(session.dm->cdsMain->Active());
}

TEST_F(RadicalDataModuleTest, ANewRowGetsItsAuditColumnsAndFlagMinusOneThenOneWhenSaved) {
    const auto session = Connected();
    TdmClassifications& dm = *session->dm;
    // Today must hold the server's date as eight characters before the append, because CREATE_DATE
    // starts with it.
    dm.RefreshToday();
    ASSERT_EQ(dm.Today.size(), 8u);
    // The host's state tells the module that a row is being inserted. Append fills the audit
    // columns, and FLAG -1 marks a row not yet saved.
    session->host.state = esInsert;
    dm.cdsMain->Append();
    EXPECT_EQ(dm.F("FLAG")->AsFloat(), -1);
    EXPECT_EQ(dm.F("COMPANY")->AsString(), "ZEDuvo65");
    EXPECT_EQ(dm.F("CREATOR")->AsString(), "QV");
    EXPECT_EQ(dm.F("USR_GROUP")->AsString(), "ADMIN");
    // A time stamp of the server's date, as the server stamps it when it applies the row.
    EXPECT_THAT(dm.F("CREATE_DATE")->AsString(), MatchesRegex(dm.Today + "[0-9]{9}"));
    EXPECT_EQ(dm.F("MR001")->AsString(), "1") << "the job's own default";
    EXPECT_FALSE(dm.F("MR003")->IsNull()) << "null texts are filled in";
    EXPECT_FALSE(dm.F("UDF51")->IsNull()) << "null numbers are filled in";

    dm.F("MR002")->SetAsString("NEW1");
    dm.F("MR003")->SetAsString("new");
    // Applying turns FLAG from -1 into 1. Stored gives MR003 and FLAG joined by "/", here "new/1".
    ASSERT_TRUE(dm.ApplyDataSet(dm.cdsMain));
    EXPECT_EQ(dm.F("FLAG")->AsFloat(), 1);
    EXPECT_EQ(Stored("1", "NEW1"), "new/1");
}

// stored is the FLAG before the edit, whileEditing is the FLAG once Edit begins, and saved is its
// text after applying.
struct FlagCase {
    double stored;
    double whileEditing;
    const char* saved;
};

class FlagProtocolTest : public RadicalDataModuleTest, public ::testing::WithParamInterface<FlagCase> {};

// Edit sets FLAG to minus (stored + 1) modulo 1000, and applying makes it positive. For example 1
// gives -2 then 2, 5 gives -6 then 6, and 999 wraps to 0 both while editing and when saved.
TEST_P(FlagProtocolTest, AChangeCountsOneSaveModuloAThousand) {
    AddRow("1", "FLG", "before", GetParam().stored);
    const auto session = Connected();
    TdmClassifications& dm = *session->dm;
    OpenCode(*session, "FLG");
    dm.RefreshToday();
    session->host.state = esEdit;
    dm.cdsMain->Edit();
    EXPECT_EQ(dm.F("FLAG")->AsFloat(), GetParam().whileEditing);
    EXPECT_EQ(dm.F("MODIFIER")->AsString(), "QV");
    EXPECT_THAT(dm.F("MODI_DATE")->AsString(), MatchesRegex(dm.Today + "[0-9]{9}"));
    dm.F("MR003")->SetAsString("after");
    dm.cdsMain->Post();
    ASSERT_TRUE(dm.ApplyDataSet(dm.cdsMain));
    EXPECT_EQ(dm.F("FLAG")->AsString(), GetParam().saved);
    EXPECT_EQ(Stored("1", "FLG"), std::string("after/") + GetParam().saved);
}

INSTANTIATE_TEST_SUITE_P(Saves, FlagProtocolTest,
                         ::testing::Values(FlagCase{1, -2, "2"}, FlagCase{5, -6, "6"},
                                           FlagCase{999, 0, "0"}));

// A second Edit before applying finds FLAG already at -6 and does not count again. MODI_DATE keeps
// the first Today (20240101) rather than 20240202, and the stored row shows one save: "second/6".
TEST_F(RadicalDataModuleTest, ARowEditedTwiceBeforeApplyingKeepsItsFirstFlagAndAuditValues) {
    AddRow("1", "TWC", "before", 5);
    const auto session = Connected();
    TdmClassifications& dm = *session->dm;
    OpenCode(*session, "TWC");
    session->host.state = esEdit;
    dm.Today = "20240101";
    dm.cdsMain->Edit();
    dm.F("MR003")->SetAsString("first");
    dm.cdsMain->Post();
    dm.Today = "20240202";
    dm.cdsMain->Edit();
    EXPECT_EQ(dm.F("FLAG")->AsFloat(), -6);
    EXPECT_THAT(dm.F("MODI_DATE")->AsString(), MatchesRegex("20240101[0-9]{9}"));
    dm.F("MR003")->SetAsString("second");
    dm.cdsMain->Post();
    ASSERT_TRUE(dm.ApplyDataSet(dm.cdsMain));
    EXPECT_EQ(Stored("1", "TWC"), "second/6");
}

TEST_F(RadicalDataModuleTest, CharactersGbLacksInARowOtherProgramsWroteAreCarriedAndSavedBack) {
    AddRow("1", "KOR", "before", 5);
    // The text is written straight to the database with characters that code page 936 cannot hold,
    // bypassing the client.
    Execute("UPDATE CMSMR SET MR003 = ? WHERE MR002 = 'KOR'", {platform::Variant(u"한국어 ß 😀")});
    const auto session = Connected();
    TdmClassifications& dm = *session->dm;
    OpenCode(*session, "KOR");
    // Each carried by a pair linked to it, which the screen shows as the character.
    EXPECT_EQ(platform::ShownText(936, dm.F("MR003")->AsString()), u"한국어 ß 😀");
    session->host.state = esEdit;
    dm.cdsMain->Edit();
    dm.F("MR004")->SetAsString("changed");
    dm.cdsMain->Post();
    // The row's old values find it: the characters go back as themselves, not as "?".
    ASSERT_TRUE(dm.ApplyDataSet(dm.cdsMain));
    // Only MR004 was changed, yet MR003 comes back unchanged, so the carried pairs must survive
    // the round trip.
    EXPECT_EQ(Stored("1", "KOR"), "한국어 ß 😀/6");
}

// Typing an existing key aborts after exactly one error dialog. The dialog holds the expected text
// and the field name, and the field stays empty. A free key afterwards adds no dialog.
TEST_F(RadicalDataModuleTest, AKeyThatExistsIsRefusedWithMessage000002AndTheEntryEndsSilently) {
    const auto session = Connected();
    TdmClassifications& dm = *session->dm;
    session->host.state = esInsert;
    dm.cdsMain->Append();
    EXPECT_THROW(dm.F("MR002")->SetAsString("DIR"), platform::EAbort);
    ASSERT_EQ(ui().Dialogs().size(), 1u);
    EXPECT_EQ(ui().Dialogs()[0].dialog.type, platform::mtError);
    EXPECT_THAT(ui().Dialogs()[0].dialog.text, HasSubstr("已存在，不可重复"_gb));
    EXPECT_THAT(ui().Dialogs()[0].dialog.text, HasSubstr("MR002"));
    EXPECT_EQ(dm.F("MR002")->AsString(), "") << "the refused key is not taken";

    dm.F("MR002")->SetAsString("FREE1");
    EXPECT_EQ(ui().Dialogs().size(), 1u);
}

// answer is the reply given to the warning dialog, and aborts says whether the check must then
// throw.
struct WarningCase {
    platform::TModalResult answer;
    bool aborts;
};

class DuplicateWarningTest : public RadicalDataModuleTest,
                             public ::testing::WithParamInterface<WarningCase> {};

TEST_P(DuplicateWarningTest, AWarningLetsTheUserKeepTheKeyOnlyWithOk) {
    const auto session = Connected();
    TdmClassifications& dm = *session->dm;
    session->host.state = esInsert;
    dm.cdsMain->Append();
    // Clearing OnValidate lets "DIR" be set without the automatic check, so only the explicit
    // check below raises a dialog.
    dm.F("MR002")->OnValidate = platform::TMethod();
    dm.F("MR002")->SetAsString("DIR");
    ui().AnswerNextDialog(GetParam().answer);
    // Mode "W" makes the check warn with an mtWarning dialog. OK returns false without aborting,
    // and Cancel throws EAbort.
    const auto check = [&] { return dm.CheckDuplicateKey(dm.F("MR002"), "CMSMR", "W", "MR001,MR002", "01"); };
    if (GetParam().aborts) {
        EXPECT_THROW(check(), platform::EAbort);
    } else {
        EXPECT_FALSE(check());
    }
    ASSERT_EQ(ui().Dialogs().size(), 1u);
    EXPECT_EQ(ui().Dialogs()[0].dialog.type, platform::mtWarning);
}

INSTANTIATE_TEST_SUITE_P(Answers, DuplicateWarningTest,
                         ::testing::Values(WarningCase{platform::mrOk, false},
                                           WarningCase{platform::mrCancel, true}));

// Changing a row with the shell's values may name the row's own code: that is no duplicate of itself.
TEST_F(RadicalDataModuleTest, ARowBeingChangedIsNoDuplicateOfItsOwnKey) {
    const auto session = Connected();
    TdmClassifications& dm = *session->dm;
    OpenCode(*session, "DIR");
    session->host.state = esEdit;
    dm.cdsMain->Edit();
    // Setting the row's own code raises no dialog. A different existing code (DLR) still aborts
    // and adds one dialog.
    dm.F("MR002")->SetAsString("DIR");
    EXPECT_TRUE(ui().Dialogs().empty());
    EXPECT_THROW(dm.F("MR002")->SetAsString("DLR"), platform::EAbort) << "another row's key still is one";
    EXPECT_EQ(ui().Dialogs().size(), 1u);
}

// A key typed with blanks around it or in full width is the code itself, and meets its duplicate.
TEST_F(RadicalDataModuleTest, KeyCodesAreTakenNormalised) {
    const auto session = Connected();
    TdmClassifications& dm = *session->dm;
    // TranslateFields installs the text handlers that normalise what is typed into key codes.
    dm.TranslateFields();
    session->host.state = esInsert;
    dm.cdsMain->Append();
    // Both the full-width form and the blank-padded form of DIR meet the existing DIR and abort.
    EXPECT_THROW(dm.F("MR002")->SetText("\xA3\xC4\xA3\xC9\xA3\xD2"), platform::EAbort);  // ＤＩＲ
    EXPECT_THROW(dm.F("MR002")->SetText(" DIR "), platform::EAbort);
    // A leading blank and a trailing two-byte sequence are dropped, so the code is stored as
    // "N01". MR003, which is not a key, keeps its blanks.
    dm.F("MR002")->SetText(" N01\xA1\xA1");
    EXPECT_EQ(dm.F("MR002")->AsString(), "N01");
    dm.F("MR003")->SetText(" as is ");
    EXPECT_EQ(dm.F("MR003")->AsString(), " as is ");
}

// A FLAG no save counter holds (written by some other program) neither overflows the client nor
// passes the server: the save is refused with the reason.
TEST_F(RadicalDataModuleTest, AFlagBeyondItsRangeIsRefusedWithoutOverflow) {
    // A FLAG of 1e300 makes Edit restart the count at -1 instead of computing -(1e300 + 1).
    // Applying is refused with one host message naming FLAG, and the row keeps "1E300".
    AddRow("1", "BIG", "before", 1e300);
    const auto session = Connected();
    TdmClassifications& dm = *session->dm;
    OpenCode(*session, "BIG");
    session->host.state = esEdit;
    dm.cdsMain->Edit();
    EXPECT_EQ(dm.F("FLAG")->AsFloat(), -1) << "the count starts again";
    dm.F("MR003")->SetAsString("after");
    dm.cdsMain->Post();
    EXPECT_FALSE(dm.ApplyDataSet(dm.cdsMain));
    ASSERT_EQ(session->host.messages.size(), 1u);
    EXPECT_THAT(session->host.messages[0], HasSubstr("FLAG"));
    EXPECT_EQ(Stored("1", "BIG"), "before/1E300");
}

TEST_F(RadicalDataModuleTest, AFreeKeyOrARowNotBeingEditedPassesTheCheck) {
    const auto session = Connected();
    TdmClassifications& dm = *session->dm;
    // While the dataset is only browsing, the check returns true. A free key while inserting also
    // passes, with no dialog.
    EXPECT_TRUE(dm.CheckDuplicateKey(dm.F("MR002"), "CMSMR", "E", "MR001,MR002", "01")) << "browsing";
    session->host.state = esInsert;
    dm.cdsMain->Append();
    dm.F("MR002")->SetAsString("FREE2");
    EXPECT_TRUE(dm.CheckDuplicateKey(dm.F("MR002"), "CMSMR", "E", "MR001,MR002", "01"));
    EXPECT_TRUE(ui().Dialogs().empty());
}

// Both sessions open DIR, and CLERK saves first, taking FLAG from 1 to 2. My apply then fails with
// one message and keeps my edit pending (ChangeCount 1, FLAG -2). The database holds theirs, and
// the alert log gets its Context and PreviousError sections.
TEST_F(RadicalDataModuleTest, AChangeAnotherUserSavedFirstIsReportedAndTheEditIsKeptForARetry) {
    const auto mine = Connected();
    const auto theirs = Connected("CLERK");
    OpenCode(*mine, "DIR");
    OpenCode(*theirs, "DIR");

    theirs->host.state = esEdit;
    theirs->dm->cdsMain->Edit();
    theirs->dm->F("MR003")->SetAsString("theirs");
    theirs->dm->cdsMain->Post();
    ASSERT_TRUE(theirs->dm->ApplyDataSet(theirs->dm->cdsMain));

    TdmClassifications& dm = *mine->dm;
    mine->host.state = esEdit;
    dm.cdsMain->Edit();
    dm.F("MR003")->SetAsString("mine");
    dm.cdsMain->Post();
    EXPECT_FALSE(dm.ApplyDataSet(dm.cdsMain));

    ASSERT_EQ(mine->host.messages.size(), 1u);
    EXPECT_THAT(mine->host.messages[0], HasSubstr("其他用户修改"_gb));
    EXPECT_EQ(dm.F("MR003")->AsString(), "mine");
    EXPECT_EQ(dm.cdsMain->ChangeCount(), 1);
    EXPECT_EQ(dm.F("FLAG")->AsFloat(), -2) << "still a change not applied";
    EXPECT_EQ(Stored("1", "DIR"), "theirs/2");
    const std::string log = AlertLogText();
    EXPECT_THAT(log, HasSubstr("Context :"));
    EXPECT_THAT(log, HasSubstr("PreviousError :"));
}

TEST_F(RadicalDataModuleTest, TheAuditColumnsAreLabelledAndShowTheirDatesStyled) {
    const auto session = Connected();
    TdmClassifications& dm = *session->dm;
    // The audit columns get display labels, and both date columns share the single
    // DateTimeFieldGetText handler.
    EXPECT_EQ(dm.F("COMPANY")->DisplayLabel(), "公司编号"_gb);
    EXPECT_EQ(dm.F("FLAG")->DisplayLabel(), "标识"_gb);
    EXPECT_EQ(dm.F("CREATE_DATE")->OnGetText, dm.FieldHandler("DateTimeFieldGetText"));
    EXPECT_EQ(dm.F("MODI_DATE")->OnGetText, dm.FieldHandler("DateTimeFieldGetText"));

    // Hiding the audit fields leaves CREATOR editable and leaves the data column MR003 visible.
    dm.ShowMainAuditFields(false);
    EXPECT_FALSE(dm.F("CREATOR")->Visible());
    EXPECT_FALSE(dm.F("CREATOR")->ReadOnly());
    EXPECT_TRUE(dm.F("MR003")->Visible());
}

TEST_F(RadicalDataModuleTest, TranslatedFieldsConvertTheirStringsThroughTheCodeConverter) {
    const auto session = Connected();
    TdmClassifications& dm = *session->dm;
    // Text columns get DOGetText and DOSetText. CREATE_DATE keeps its date handler, and the
    // numeric FLAG gets no text handler.
    dm.TranslateFields();
    EXPECT_EQ(dm.F("MR003")->OnGetText, dm.FieldHandler("DOGetText"));
    EXPECT_EQ(dm.F("MR003")->OnSetText, dm.FieldHandler("DOSetText"));
    EXPECT_EQ(dm.F("CREATE_DATE")->OnGetText, dm.FieldHandler("DateTimeFieldGetText")) << "kept its own";
    EXPECT_FALSE(dm.F("FLAG")->OnGetText);
}

TEST_F(RadicalDataModuleTest, TodayFallsBackToTheLocalDateWhenTheServerCannotSay) {
    // With no AppServer, Today stays empty. Once the "Mute" automation object is the server, Today
    // falls back to the clock, here overridden to 7 March 2004, which gives "20040307".
    TdmClassifications dm(nullptr);
    dm.RefreshToday();
    EXPECT_EQ(dm.Today, "") << "no server, no date";
    dm.AppServer = Variant(std::make_shared<platform::AutomationObject>("Mute"));
    const platform::ScopedClockOverride clock(platform::EncodeDate(2004, 3, 7));
    dm.RefreshToday();
    EXPECT_EQ(dm.Today, "20040307");
}

// ---- key conditions

struct KeyCase {
    // A comma list of dataset fields, some already carrying a prefix with a dot.
    const char* fields;
    // The prefix put before names that have no dot.
    const char* qualifier;
    // Names that replace the fields in order; empty means the fields' own names.
    const char* qualified;
    const char* expected;
};

class KeyConditionTest : public ::testing::TestWithParam<KeyCase> {};

// The row is CODE A01, NAME O'Brien, QTY 12 and PRICE 2.5. condition starts as "stale", so each
// case proves it is overwritten, not appended to.
TEST_P(KeyConditionTest, SelectsTheCurrentRowWithSafeLiterals) {
    TdmClassifications dm(nullptr);
    auto dataSet = dbtest::MakeLocalDataSet();
    dataSet->CreateDataSet();
    dataSet->Append();
    dataSet->FieldByName("CODE")->SetAsString("A01");
    dataSet->FieldByName("NAME")->SetAsString("O'Brien");
    dataSet->FieldByName("QTY")->SetAsInteger(12);
    dataSet->FieldByName("PRICE")->SetAsFloat(2.5);
    dataSet->Post();
    std::string condition = "stale";
    dm.BuildKeyCondition(dataSet.get(), GetParam().fields, condition, GetParam().qualifier,
                         GetParam().qualified);
    EXPECT_EQ(condition, GetParam().expected);
}

// Names with a dot keep their prefix. Replacement names are taken only by fields found in the
// dataset, so MISSING is skipped and NAME takes Q.R. Numbers go unquoted, quotes are doubled, and
// an empty list gives "".
INSTANTIATE_TEST_SUITE_P(
    Cases, KeyConditionTest,
    ::testing::Values(KeyCase{"CODE,NAME", "CMSMR", "", "CMSMR.CODE='A01' and CMSMR.NAME='O''Brien'"},
                      KeyCase{"T.CODE,NAME", "", "", "T.CODE='A01' and NAME='O''Brien'"},
                      KeyCase{"CODE,NAME", "M", "X.C1,N1", "X.C1='A01' and M.N1='O''Brien'"},
                      KeyCase{"MISSING,NAME", "", "Q.R,S", "Q.R='O''Brien'"},
                      KeyCase{"QTY,PRICE", "T", "", "T.QTY=12 and T.PRICE=2.5"}, KeyCase{"", "T", "", ""}));

// The embedded quote is doubled, so NAME stays one literal. QTY uses its value 5 and not its
// OnGetText text. A cleared field becomes "QTY IS NULL".
TEST(KeyConditionSafety, AValueCannotEndItsLiteralNorANumberCarryText) {
    TdmClassifications dm(nullptr);
    auto dataSet = dbtest::MakeLocalDataSet();
    dataSet->CreateDataSet();
    dataSet->Append();
    dataSet->FieldByName("NAME")->SetAsString("x' OR 1=1");
    dataSet->FieldByName("QTY")->SetAsInteger(5);
    dataSet->FieldByName("QTY")->OnGetText = [](platform::TField*, std::string& text, bool) {
        text = "1 OR 1=1";
    };
    dataSet->Post();
    std::string condition;
    dm.BuildKeyCondition(dataSet.get(), "NAME,QTY", condition, "", "");
    EXPECT_EQ(condition, "NAME='x'' OR 1=1' and QTY=5");

    dataSet->Edit();
    dataSet->FieldByName("QTY")->Clear();
    dataSet->Post();
    dm.BuildKeyCondition(dataSet.get(), "QTY", condition, "", "");
    EXPECT_EQ(condition, "QTY IS NULL");
}

}  // namespace
}  // namespace framework::testing
