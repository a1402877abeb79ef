// Connecting, and the module's own calls.
#include "server/module/RemoteDataModule.h"

#include "platform/automation/Dispatch.h"
#include "platform/automation/ProgIdFactory.h"
#include "platform/core/DateTime.h"
#include "platform/core/Exceptions.h"
#include "server/module/ServerObjects.h"
#include "server/storage/Utf8Text.h"
#include "tests/server/module/ModuleFixture.h"

#include <gtest/gtest.h>

namespace servertest {
namespace {

using platform::OleCall;
using platform::Variant;

// Adds nothing to ModuleFixture; the suite is instantiated per backend at the end of the file, so
// each test here runs once against every backend in AllBackends.
class RemoteDataModuleTest : public ModuleFixture {};

TEST_P(RemoteDataModuleTest, ConnectChecksUserProgramCompanyAndDatabase) {
    // Each row is program, user, company, database and the code Connect should return. The
    // database name matches regardless of case. User XX gives 1, program PTCI99 gives 2, and a
    // wrong company or database gives 3.
    const std::tuple<const char*, const char*, const char*, const char*, int> cases[] = {
        {"PTCI08", "U1", "QV01", "ZEDuvo65", 0},
        {"PTCI08", "U1", "QV01", "zeduvo65", 0},
        {"PTCI08", "XX", "QV01", "ZEDuvo65", 1},
        {"PTCI99", "U1", "QV01", "ZEDuvo65", 2},
        {"PTCI08", "U1", "QV02", "ZEDuvo65", 3},
        {"PTCI08", "U1", "QV01", "Other", 3},
        // A program the user's permission does not grant: no line at all, or a blank text.
        {"PTCI08", "NONE", "QV01", "ZEDuvo65", 4},
        {"NOTABLE", "U1", "QV01", "ZEDuvo65", 4},
    };
    // A fresh module per row keeps one refused Connect from affecting the next row. The streamed
    // fields name the failing row.
    for (const auto& [program, user, company, database, expected] : cases)
        EXPECT_EQ(Connect(NewModule(), program, user, company, database), expected)
            << program << " " << user << " " << company << " " << database;
}

// A network connection's module serves the user who logged in, in his companies, and nobody else.
TEST_P(RemoteDataModuleTest, AModuleBoundToALoggedInUserRefusesOtherUsersAndCompanies) {
    // The login the daemon checked: a password and the companies granted.
    Write(*system_, "INSERT INTO USER_LOGINS (USER_ID, PASSWORD_HASH, DISABLED) VALUES ('U1', 'hash', 'N')");
    // Only QV01 is granted to U1, matching the company list the bound module is given below.
    Write(*system_, "INSERT INTO USER_COMPANIES (USER_ID, COMPANY_ID) VALUES ('U1', 'QV01')");
    // Builds a new module on each call, bound to user U1 and kCompanyId. A refused call on one
    // module therefore cannot leave state for the next assertion.
    const auto bound = [this] {
        return Variant(
            std::make_shared<server::RemoteDataModule>(shared_, server::NetworkUser{"U1", {kCompanyId}}));
    };
    EXPECT_EQ(Connect(bound(), "PTCI08", "U1", kCompanyId, kCompanyDb), 0);
    // A bound module throws EOleError for another user instead of returning a refusal code as the
    // unbound module in the case table does.
    EXPECT_THROW(Connect(bound(), "PTCI08", "VIEW", kCompanyId, kCompanyDb), platform::EOleError);
    // QV02 is made to exist with the same database name. The throw that follows then comes from
    // the binding, not from an unknown company, which gave 3 in the case table.
    Write(*system_, "INSERT INTO COMPANIES (COMPANY_ID, DB_NAME) VALUES ('QV02', 'ZEDuvo65')");
    EXPECT_THROW(Connect(bound(), "PTCI08", "U1", "QV02", kCompanyDb), platform::EOleError);

    // The binding also holds for the lookup calls: UserPrograms and CompanyDatabase refuse both
    // another user and a company outside the bound list.
    EXPECT_THROW(OleCall(bound(), "UserPrograms", {u"VIEW", u"QV01"}), platform::EOleError);
    EXPECT_THROW(OleCall(bound(), "UserPrograms", {u"U1", u"QV02"}), platform::EOleError);
    EXPECT_THROW(OleCall(bound(), "CompanyDatabase", {u"U1", u"QV02"}), platform::EOleError);
}

TEST_P(RemoteDataModuleTest, UserProgramsListsTheProgramsWithRightsByTheirNames) {
    // The three name columns are stored in the order MB002, MB011, MB012. UserPrograms returns
    // them as id, MB002, MB012, MB011, so element 3 is the English text, not element 1.
    Write(
        *company_,
        "INSERT INTO ADMMB (MB001, MB002, MB011, MB012) VALUES ('PTCI08', '交易对象分类', 'Partner classes', "
        "'交易對象分類')");
    const Variant programs = OleCall(NewModule(), "UserPrograms", {u"U1", u"QV01"});
    // HighBound 0 means exactly one row: PTCI08 is U1's only program at this point.
    ASSERT_EQ(programs.HighBound(), 0);
    EXPECT_EQ(programs[0][0].AsWideString(), u"PTCI08");
    EXPECT_EQ(programs[0][1].AsWideString(), u"交易对象分类");
    EXPECT_EQ(programs[0][2].AsWideString(), u"交易對象分類");
    EXPECT_EQ(programs[0][3].AsWideString(), u"Partner classes");
    // A known user with no granted program gets an empty array (HighBound -1). An unknown user at
    // the next line throws instead.
    EXPECT_EQ(OleCall(NewModule(), "UserPrograms", {u"NONE", u"QV01"}).HighBound(), -1);
    EXPECT_THROW(OleCall(NewModule(), "UserPrograms", {u"NOBODY", u"QV01"}), platform::EOleError);

    // The launcher lists what Connect accepts: a group's permission counts, a blank text does not.
    Write(*system_,
          "INSERT INTO GROUP_PERMISSIONS (GROUP_ID, PROGRAM_ID, POWER_DATA) VALUES ('G1', 'NOTABLE', 'X')");
    // VIEW's own permission on NOTABLE is a single space, which counts as no right.
    Write(*system_,
          "INSERT INTO USER_PERMISSIONS (USER_ID, PROGRAM_ID, POWER_DATA) VALUES ('VIEW', 'NOTABLE', ' ')");
    // NONE now has NOTABLE through the permission of group G1, although NONE has no user line for
    // it.
    const Variant noneNow = OleCall(NewModule(), "UserPrograms", {u"NONE", u"QV01"});
    ASSERT_EQ(noneNow.HighBound(), 0);
    EXPECT_EQ(noneNow[0][0].AsWideString(), u"NOTABLE");
    EXPECT_EQ(Connect(NewModule(), "NOTABLE", "NONE", kCompanyId, kCompanyDb), 0);
    // VIEW's blank NOTABLE text adds nothing, so its list still has one row. Connect refuses
    // NOTABLE for VIEW with 4 at the next line.
    EXPECT_EQ(OleCall(NewModule(), "UserPrograms", {u"VIEW", u"QV01"}).HighBound(), 0) << "PTCI08 only";
    EXPECT_EQ(Connect(NewModule(), "NOTABLE", "VIEW", kCompanyId, kCompanyDb), 4);
    // CompanyDatabase maps a company id to its database name. An unknown company such as QV09
    // throws rather than returning an empty string.
    EXPECT_EQ(OleCall(NewModule(), "CompanyDatabase", {u"U1", u"QV01"}).AsWideString(), u"ZEDuvo65");
    EXPECT_THROW(OleCall(NewModule(), "CompanyDatabase", {u"U1", u"QV09"}), platform::EOleError);
}

TEST_P(RemoteDataModuleTest, NothingButConnectWorksBeforeASuccessfulConnect) {
    const Variant module = NewModule();
    // A refused Connect (code 1) leaves the module unconnected. Every call listed next must then
    // fail.
    ASSERT_EQ(Connect(module, "PTCI08", "XX", kCompanyId, kCompanyDb), 1);
    // Arguments are shaped like real requests so that the only reason left to fail is the missing
    // connection.
    const std::pair<const char*, std::vector<Variant>> calls[] = {
        {"AS_DataRequest", {u"pvdMain", Variant()}},
        {"AS_GetRecords", {u"pvdMain", 40, 0, 3}},
        {"AS_ApplyUpdates", {u"pvdMain", Delta({}), 0, 0}},
        {"AS_GetRecords", {u"pvdConSave", -1, 0, 3}},
        {"SvrData", {}},
        {"Whatis", {"TODAY"}},
        {"GetRecCount", {}},
        {"SetTopRow", {10}},
        {"GetFormat", {"QV01", "PTCI08"}},
        {"LoadTable", {Variant::ArrayOf({"U1", "PTCI08"})}},
        {"GetMessage", {"E", "000001"}},
        {"GetSysInfo", {"QV01"}},
        {"SimpleSQL", {Variant::ArrayOf({"SELECT 1", "", kCompanyDb, "N"})}},
        {"CheckValue", {"CMSMR", "01", kCompanyDb, Variant::ArrayOf({"1", "A"}), Variant()}},
    };
    // A call that returns normally is reported as a failure. A call that throws must carry "not
    // connected" in its message, not some argument error.
    for (auto [name, args] : calls) {
        try {
            OleCall(module, name, args);
            ADD_FAILURE() << name << " ran without a connection";
        } catch (const platform::EOleError& error) {
            EXPECT_NE(error.Message().find("not connected"), std::string::npos)
                << name << ": " << error.Message();
        }
    }
}

// Starts from a working connection to show that a refused second Connect drops it rather than
// keeping the old session.
TEST_P(RemoteDataModuleTest, ARefusedReconnectDisconnects) {
    const Variant module = Connected();
    EXPECT_NO_THROW(OleCall(module, "SvrData"));
    EXPECT_EQ(Connect(module, "PTCI08", "XX", kCompanyId, kCompanyDb), 1);
    EXPECT_THROW(OleCall(module, "SvrData"), platform::EOleError);
}

TEST_P(RemoteDataModuleTest, SvrDataDescribesTheUserAndProgram) {
    // SvrData is read as UTF-8 text of CRLF-terminated KEY=VALUE lines for user OWNER. Each line
    // is checked only for presence, so order and extra lines are free.
    const std::string lines = server::Utf8Of(OleCall(Connected("OWNER"), "SvrData"));
    for (const char* line : {"USER_GROUP=G2\r\n", "GROUP_LIST='G2','G3'\r\n", "MAX_RECORD=100\r\n",
                             "M11_TABLE=CMSMR\r\n", "M11_KEY=MR001,MR002\r\n", "BaseLimited=N\r\n"})
        EXPECT_NE(lines.find(line), std::string::npos) << line;
}

TEST_P(RemoteDataModuleTest, WhatIsAnswersTodayAndTheSqlDialect) {
    const Variant module = Connected();
    const Variant today = OleCall(module, "Whatis", {"TODAY"});
    EXPECT_EQ(today.Type(), platform::varOleStr);
    // TODAY is a string in yyyymmdd form for the current date, not a date variant.
    EXPECT_EQ(today.AsString(), platform::FormatDateTime("yyyymmdd", platform::Date()));
    // The method name matches regardless of case: Whatis and WhatIs both work. SQLTYPE answers the
    // integer 1, and an unknown key such as VERSION throws.
    EXPECT_EQ(OleCall(module, "WhatIs", {"SQLTYPE"}).AsInteger(), 1);
    EXPECT_THROW(OleCall(module, "WhatIs", {"VERSION"}), platform::EOleError);
}

TEST_P(RemoteDataModuleTest, GetFormatServesOnlyTheConnectedCompany) {
    Write(*system_,
          "INSERT INTO FORM_LAYOUTS (COMPANY_ID, PROGRAM_ID, DOCUMENT) VALUES ('QV01', 'PTCI08', ?)",
          {u"<MT_User/>"});
    const Variant module = Connected();
    // The stored layout comes back for the connected company and program. A program with no layout
    // gives an empty string, while another company throws.
    EXPECT_EQ(OleCall(module, "GetFormat", {"QV01", "PTCI08"}).AsString(), "<MT_User/>");
    EXPECT_EQ(OleCall(module, "GetFormat", {"QV01", "PTCI09"}).AsString(), "");
    EXPECT_THROW(OleCall(module, "GetFormat", {"QV02", "PTCI08"}), platform::EOleError);
}

TEST_P(RemoteDataModuleTest, AProgramWithoutAMainTableHasNoMainProvider) {
    Write(*system_,
          "INSERT INTO USER_PERMISSIONS (USER_ID, PROGRAM_ID, POWER_DATA) VALUES ('U1', 'NOTABLE', 'X')");
    const Variant module = NewModule();
    // NOTABLE is granted to U1 so that Connect succeeds. The calls that need the main table then
    // fail, and so does a provider name the module does not know.
    ASSERT_EQ(Connect(module, "NOTABLE", "U1", kCompanyId, kCompanyDb), 0);
    EXPECT_THROW(OleCall(module, "AS_DataRequest", {u"pvdMain", Variant()}), platform::EOleError);
    EXPECT_THROW(OleCall(module, "GetRecCount"), platform::EOleError);
    EXPECT_THROW(OleCall(module, "AS_DataRequest", {u"pvdOther", Variant()}), platform::EOleError);
}

TEST_P(RemoteDataModuleTest, TheFactoryCreatesAModulePerConnectionAndTheLookupServer) {
    server::RegisterServerObjects(shared_);
    const Variant first = platform::CreateOleObject("verar01i.class1");
    // ProgIDs resolve regardless of case, and ClassName reports the registered spelling. Each
    // CreateOleObject gives a distinct module.
    const Variant second = platform::CreateOleObject("VERAR01I.Class1");
    EXPECT_EQ(first.AsDispatch()->ClassName(), "VERAR01I.Class1");
    EXPECT_NE(first.AsDispatch(), second.AsDispatch());
    ASSERT_EQ(Connect(first, "PTCI08", "U1", kCompanyId, kCompanyDb), 0);
    // Connecting the first module does not connect the second, since each module keeps its own
    // connection.
    EXPECT_THROW(OleCall(second, "SvrData"), platform::EOleError);
    // The second ProgID creates the lookup server rather than a data module.
    EXPECT_EQ(platform::CreateOleObject("Z2OdavevA.Class1").AsDispatch()->ClassName(), "Z2OdavevA.Class1");
    server::UnregisterServerObjects();
    // UnregisterServerObjects removes the ProgIDs that RegisterServerObjects added.
    EXPECT_FALSE(platform::IsProgIdRegistered("VERAR01I.Class1"));
}

// BackendName gives each instantiation a readable name in the test output.
INSTANTIATE_TEST_SUITE_P(Backends, RemoteDataModuleTest, testing::ValuesIn(AllBackends()), BackendName);

}  // namespace
}  // namespace servertest
