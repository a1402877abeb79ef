// The shell's service calls through the module: each works on the connected company and user only.
#include "server/module/ServiceCalls.h"

#include "platform/automation/Dispatch.h"
#include "platform/core/Exceptions.h"
#include "platform/db/ProviderProtocol.h"
#include "server/module/ValidationCalls.h"
#include "server/storage/Utf8Text.h"
#include "tests/server/module/ModuleFixture.h"

#include <gtest/gtest.h>

namespace servertest {
namespace {

using platform::OleCall;
using platform::Variant;

class ServiceCallsTest : public ModuleFixture {
  protected:
    // Each test starts with the module connected as U1 and one CMSMR row of kind 1, code A01 and
    // the text 北京, which later checks read back.
    ServiceCallsTest() : module_(Connected("U1")) { AddRow("1", "A01", "北京"); }

    Variant Call(const char* name, std::vector<Variant> args) { return OleCall(module_, name, args); }

    Variant module_;
};

TEST_P(ServiceCallsTest, MessagesComeInTheLanguageOfTheCodePage) {
    Write(*system_,
          "INSERT INTO MESSAGES (KIND, CODE, LANGUAGE, TEXT) VALUES ('E', '000008', 'GB', ?), "
          "('E', '000008', 'BIG5', ?), ('E', '000008', 'EN', 'Saving failed!')",
          {u"保存失败!", u"保存失敗!"});
    // With no code page the GB text comes back; 950 picks the BIG5 row, and "437" given as text
    // picks the EN row.
    EXPECT_EQ(Call("GetMessage", {"E", "000008"}).AsWideString(), u"保存失败!");
    EXPECT_EQ(Call("GetMessage", {"E", "000008", 950}).AsWideString(), u"保存失敗!");
    EXPECT_EQ(Call("GetMessage", {"E", "000008", "437"}).AsString(), "Saving failed!");
    // An unknown code yields an empty string, not an error.
    EXPECT_EQ(Call("GetMessage", {"E", "999999"}).AsString(), "");
}

TEST_P(ServiceCallsTest, SystemParametersOnlyOfTheConnectedCompany) {
    Write(*system_, "INSERT INTO SYSTEM_PARAMETERS (COMPANY_ID, NAME, VALUE) VALUES ('QV01', 'SYS001', '1')");
    const Variant parameters = Call("GetSysInfo", {"QV01"});
    // The result is two-dimensional: the first index picks the name (0) or the value (1), the
    // second picks the parameter.
    EXPECT_EQ(parameters.GetElement({0, 0}).AsString(), "SYS001");
    EXPECT_EQ(parameters.GetElement({1, 0}).AsString(), "1");
    EXPECT_THROW(Call("GetSysInfo", {"QV02"}), platform::EOleError);
}

TEST_P(ServiceCallsTest, SimpleSqlReadsTheConnectedDatabaseOnly) {
    // Both spellings of the call are accepted, and $$CMSMR reads the same table as CMSMR.
    for (const char* name : {"SimpleSQL", "SimpleSql"}) {
        const Variant rows =
            Call(name, {Variant::ArrayOf({"SELECT MR002 FROM $$CMSMR", "MR002", kCompanyDb, "N"})});
        EXPECT_EQ(rows[0][0].AsString(), "A01");
    }
    // Another database name throws, as does any statement that is not a read, such as a DELETE.
    EXPECT_THROW(Call("SimpleSQL", {Variant::ArrayOf({"SELECT MR002 FROM CMSMR", "", "Other", "N"})}),
                 platform::EOleError);
    EXPECT_THROW(Call("SimpleSQL", {Variant::ArrayOf({"DELETE FROM CMSMR", "", kCompanyDb, "N"})}),
                 platform::EOleError);
}

// Saved schemes are one user's rows and tokens the server's own: no client SQL reads them, however
// it names them, while the company's shared tables stay readable.
TEST_P(ServiceCallsTest, ClientSqlNeverReachesRowsOfOneUserOrTheServersOwn) {
    Write(*company_,
          "INSERT INTO DOCUS (NCONDITION, CREATOR, PROGRAMME, VCONDITION) VALUES ('mine', 'VIEW', 'PTCI08', "
          "'x')");
    // The refused forms reach DOCUS directly, through the $$ prefix, a subquery, a join and a WITH
    // clause, plus the server's APPLY_TOKENS and ROW_COUNTS tables.
    const char* refused[] = {
        "SELECT NCONDITION, CREATOR, VCONDITION FROM DOCUS",
        "SELECT * FROM $$DOCUS",
        "SELECT MR002 FROM CMSMR WHERE MR002 IN (SELECT NCONDITION FROM DOCUS)",
        "SELECT MR002 FROM CMSMR, DOCUS",
        "WITH D AS (SELECT * FROM DOCUS) SELECT * FROM D",
        "SELECT * FROM APPLY_TOKENS",
        "SELECT * FROM ROW_COUNTS",
    };
    for (const char* sql : refused)
        EXPECT_THROW(Call("SimpleSQL", {Variant::ArrayOf({sql, "", kCompanyDb, "N"})}), platform::EOleError)
            << sql;
    // The same rule holds for lookups and for a pvdMain condition that hides a DOCUS subquery.
    EXPECT_THROW(Call("GetLookupData", {"DOCUS", "", "", kCompanyDb}), platform::EOleError);
    EXPECT_THROW(OleCall(module_, platform::wire::kDataRequest,
                         {u"pvdMain", Variant::ArrayOf({u"MR002 IN (SELECT NCONDITION FROM DOCUS)", u""})}),
                 platform::EOleError);
    // A shared table such as ADMMB stays readable; it holds no rows here, so the count is 0.
    EXPECT_EQ(Call("SimpleSQL", {Variant::ArrayOf({"SELECT COUNT(*) FROM ADMMB", "", kCompanyDb, "N"})})[0][0]
                  .AsInteger(),
              0);
}

TEST_P(ServiceCallsTest, TransactionSqlWritesAttachmentsButNoErpTable) {
    Write(*company_,
          "INSERT INTO ATTACH (Parent, CompanyID, KeyValues, SeqNo) VALUES ('PTCI08', 'QV01', '1||A01', 1)");
    // Wraps statement texts as the TransactionSQL request expects: an array of statements and an
    // empty second element.
    const auto statements = [](std::vector<Variant> texts) {
        return Variant::ArrayOf({Variant::ArrayOf(std::move(texts)), ""});
    };
    // A single scoped attachment delete, even with a leading space, goes through and returns 1.
    EXPECT_EQ(Call("TransactionSQL",
                   {statements({" DELETE FROM ATTACH WHERE Parent = 'PTCI08' AND KeyValues = '1||A01'"})})
                  .AsInteger(),
              1);
    // Rows of the ERP tables change only through the providers, where rights and FLAG are checked.
    EXPECT_THROW(Call("TransactionSQL", {statements({"DELETE FROM ATTACH", "DELETE FROM CMSMR"})}),
                 platform::EOleError);
    EXPECT_THROW(Call("TransactionSQL", {statements({"UPDATE $$CMSMR SET MR003 = 'x'"})}),
                 platform::EOleError);
    // The CMSMR row added by the fixture is unchanged after the refused statements.
    EXPECT_EQ(Stored("1", "A01"), "北京/1");
}

// What the framework sends after deleting a record needs the right to delete: a user who may only
// browse cannot empty the attachments, nor add to them; and nobody reaches another program's.
TEST_P(ServiceCallsTest, TransactionSqlNeedsTheRightsOfItsStatements) {
    // Three attachments: two of PTCI08 and one of another program with the same key values.
    Write(*company_,
          "INSERT INTO ATTACH (Parent, CompanyID, KeyValues, SeqNo) VALUES ('PTCI08', 'QV01', '1||A01', 1), "
          "('PTCI08', 'QV01', '1||A02', 1), ('OTHER', 'QV01', '1||A01', 1)");
    const auto request = [](const char* sql) { return Variant::ArrayOf({Variant::ArrayOf({sql}), ""}); };
    // The runs of spaces inside the DELETE must not stop it being recognised; U1 runs it
    // successfully below.
    const char* remove =
        " DELETE FROM ATTACH  WHERE Parent = 'PTCI08'        AND CompanyID = 'QV01'        "
        "AND KeyValues = '1||A01' ";
    const char* add =
        "INSERT INTO ATTACH (Parent, CompanyID, KeyValues, SeqNo) VALUES ('PTCI08', 'QV01', 'k', 1)";
    const auto count = [this] { return Texts(*company_, "SELECT COUNT(*) FROM ATTACH")[0][0]; };

    // VIEW may neither remove nor add, CLERK may add but not remove, and an unscoped DELETE would
    // also hit OTHER's row, so every call here throws and the count stays 3.
    EXPECT_THROW(OleCall(Connected("VIEW"), "TransactionSQL", {request(remove)}), platform::EOleError);
    EXPECT_THROW(OleCall(Connected("VIEW"), "TransactionSQL", {request(add)}), platform::EOleError);
    EXPECT_THROW(OleCall(Connected("CLERK"), "TransactionSQL", {request(remove)}), platform::EOleError);
    EXPECT_THROW(OleCall(module_, "TransactionSQL", {request("DELETE FROM ATTACH")}), platform::EOleError);
    EXPECT_EQ(count(), "3");

    // CLERK's insert takes the count to 4 and U1's delete brings it back to 3.
    EXPECT_EQ(OleCall(Connected("CLERK"), "TransactionSQL", {request(add)}).AsInteger(), 1);
    EXPECT_EQ(OleCall(module_, "TransactionSQL", {request(remove)}).AsInteger(), 1);
    EXPECT_EQ(count(), "3");
}

TEST_P(ServiceCallsTest, UserSettingsOnlyOfTheConnectedUser) {
    // The setting path "InputSettings002/IsKeepOnAdd" is stored so that reading the section
    // returns it as nested XML elements.
    EXPECT_EQ(Call("SetUserDefine",
                   {Variant::ArrayOf({"QV01", "U1", "PTCI08", "InputSettings002/IsKeepOnAdd", "True"})})
                  .AsString(),
              "");
    EXPECT_EQ(
        Call("GetUserDefine", {Variant::ArrayOf({"QV01", "U1", "PTCI08", "InputSettings002"})}).AsString(),
        "<InputSettings002><IsKeepOnAdd>True</IsKeepOnAdd></InputSettings002>");
    // A section never written comes back as an empty variant rather than an error.
    EXPECT_TRUE(Call("GetUserDefine", {Variant::ArrayOf({"QV01", "U1", "PTCI08", "Other"})}).IsEmpty());
    // Naming another user or another company throws.
    EXPECT_THROW(Call("GetUserDefine", {Variant::ArrayOf({"QV01", "CLERK", "PTCI08", "InputSettings002"})}),
                 platform::EOleError);
    EXPECT_THROW(Call("SetUserDefine", {Variant::ArrayOf({"QV02", "U1", "PTCI08", "A/B", "x"})}),
                 platform::EOleError);
}

TEST_P(ServiceCallsTest, ValidationAnswersThroughItsResultArgument) {
    // The arguments are table, a code, database, key values and a result slot; the call writes
    // into the args vector, as the QueryData and QueryMaxSeq checks below read back.
    std::vector<Variant> check = {"CMSMR", "01", kCompanyDb, Variant::ArrayOf({"1", "A01"}), Variant()};
    EXPECT_TRUE(OleCall(module_, "CheckValue", check).AsBoolean());
    check[3] = Variant::ArrayOf({"1", "A99"});
    // The key 1/A99 has no row, so the answer is false without an error.
    EXPECT_FALSE(OleCall(module_, "CheckValue", check).AsBoolean());
    check[2] = "Other";
    EXPECT_THROW(OleCall(module_, "CheckValue", check), platform::EOleError);

    Write(*company_, "INSERT INTO NUMFD (FD001, FD002, FD003, FD004) VALUES ('PTCI08', 'UDF51', 12, 2)");
    std::vector<Variant> query = {"NUMFD", "01", kCompanyDb, Variant::ArrayOf({"PTCI08"}), Variant()};
    EXPECT_TRUE(OleCall(module_, "QueryData", query).AsBoolean());
    // The found row lands in query[4]; its first column is FD002's value.
    EXPECT_EQ(query[4][0][0].AsString(), "UDF51");

    std::vector<Variant> serial = {
        "CMSMR", "MR001,MR002", Variant::ArrayOf({"1", Variant()}), "", "PTCI08", kCompanyDb, Variant()};
    Write(*company_, "INSERT INTO CMSMR (MR001, MR002) VALUES ('1', '000041')");
    EXPECT_TRUE(OleCall(module_, "QueryMaxSeq", serial).AsBoolean());
    // With 000041 stored under kind 1, the next number comes back as 000042, written into
    // serial[6] and keeping the six-digit width.
    EXPECT_EQ(serial[6].AsString(), "000042");
}

class UserDefinedValuesTest : public ServiceCallsTest {
  protected:
    /// A definition of PTCI08 whose value query is `identifier`.
    void Define(const std::string& line, const std::string& identifier, const char* enabled = "Y") {
        // The ADMTK row is added only when PTCI08 has none, so Define can be called many times in
        // one test.
        Write(*company_,
              "INSERT INTO ADMTK (TK001, TK003) SELECT 'PTCI08', 'Y' "
              "WHERE NOT EXISTS (SELECT 1 FROM ADMTK WHERE TK001 = 'PTCI08')");
        // Each definition is a row keyed by program and line, with the enabled flag in TL010 and
        // the value query in TL013; Define puts PTCI08 in both TL001 and TL003.
        Write(*company_,
              "INSERT INTO ADMTL (TL001, TL002, TL003, TL005, TL006, TL010, TL011, TL013) "
              "VALUES ('PTCI08', ?, 'PTCI08', 'Z01', 'UDF01', ?, 1, ?)",
              {server::WideTextOf(line), server::WideTextOf(enabled), server::WideTextOf(identifier)});
    }

    Variant Ask(const std::string& identifier, Variant sources, const char* database = kCompanyDb) {
        // QueryUDFData takes one array: identifier, an empty text, database, "N" and the source
        // values.
        return Call(
            "QueryUDFData",
            {Variant::ArrayOf({server::WideTextOf(identifier), "", database, "N", std::move(sources)})});
    }
};

TEST_P(UserDefinedValuesTest, BuiltInQueriesGiveAFixedTextOrAKeyedColumn) {
    int line = 0;
    for (const char* identifier :
         {"=N", "CMSMR.MR003", "cmsmr.mr003", "CMSMR", "CMSMR.NOSUCH", "QVRMA.MA001"})
        Define(std::to_string(++line), identifier);
    // "=N" yields the fixed text after the equals sign; "TABLE.COLUMN" reads that column of the
    // row whose key the sources give, in any letter case.
    EXPECT_EQ(Ask("=N", Variant())[0][0].AsString(), "N");
    EXPECT_EQ(Ask("CMSMR.MR003", Variant::ArrayOf({"1", "A01"}))[0][0].AsWideString(), u"北京");
    // A single source, the kind alone, is enough for the keyed column to find the row.
    EXPECT_EQ(Ask("cmsmr.mr003", Variant::ArrayOf({"1"}))[0][0].AsWideString(), u"北京");
    // Sources that match no row give an empty result rather than an error.
    EXPECT_TRUE(Ask("CMSMR.MR003", Variant::ArrayOf({"1", "A99"})).IsEmpty());
    // A table with no column, an unknown column and a table outside the client's tables are all
    // refused.
    for (const char* refused : {"CMSMR", "CMSMR.NOSUCH", "QVRMA.MA001"})
        EXPECT_THROW(Ask(refused, Variant()), platform::EOleError) << refused;
    // Three sources for the two-column key throw, as does a database other than the company's.
    EXPECT_THROW(Ask("CMSMR.MR003", Variant::ArrayOf({"1", "A01", "x"})), platform::EOleError);
    EXPECT_THROW(Ask("=N", Variant(), "Other"), platform::EOleError);
}

TEST_P(UserDefinedValuesTest, OnlyValueQueriesAnAdministratorStoredForTheProgramRun) {
    Define("0001", "=stored");
    Define("0002", "=disabled", "N");
    Write(*company_,
          "INSERT INTO ADMTL (TL001, TL002, TL003, TL005, TL006, TL010, TL011, TL013) "
          "VALUES ('PTCI08', '0003', 'OTHER1', 'Z01', 'UDF01', 'Y', 1, '=elsewhere')");
    EXPECT_EQ(Ask("=stored", Variant())[0][0].AsString(), "stored");
    // Text never stored, a disabled line, a line stored under another program in TL003, an empty
    // identifier and a quote-breaking identifier are all refused.
    for (const char* refused : {"=client text", "=disabled", "=elsewhere", "", "CMSMR.MR003\" FROM CMSMR --"})
        EXPECT_THROW(Ask(refused, Variant()), platform::EOleError) << refused;
}

TEST_P(UserDefinedValuesTest, AStoredSelectTakesTheSourceValuesAsItsParameters) {
    Define("0001", "SAMENAME");
    Define("0002", "WRITES");
    Define("0003", "TWOSTATEMENTS");
    // ADMTQ holds named statements: TQ001 is the name a definition refers to and TQ003 the SQL.
    Write(*company_,
          "INSERT INTO ADMTQ (TQ001, TQ003) VALUES "
          "('SAMENAME', 'SELECT COUNT(*) FROM CMSMR WHERE MR003 = ? AND MR001 = ?'), "
          "('WRITES', 'DELETE FROM CMSMR'), ('TWOSTATEMENTS', 'SELECT 1; DELETE FROM CMSMR')");
    // The sources fill the placeholders in order, so 北京 and kind 1 count the fixture's row.
    EXPECT_EQ(Ask("SAMENAME", Variant::ArrayOf({u"北京", "1"}))[0][0].AsInteger(), 1);
    EXPECT_EQ(Ask("SAMENAME", Variant::ArrayOf({u"北京' OR '1'='1", "1"}))[0][0].AsInteger(), 0)
        << "values are bound, never spliced";
    // Three values for two placeholders throw, and stored statements that write, or that hold a
    // second statement, are refused.
    EXPECT_THROW(Ask("SAMENAME", Variant::ArrayOf({"a", "b", "c"})), platform::EOleError);
    EXPECT_THROW(Ask("WRITES", Variant()), platform::EOleError);
    EXPECT_THROW(Ask("TWOSTATEMENTS", Variant()), platform::EOleError);
    // The stored DELETEs never ran: the fixture's one row is still there.
    EXPECT_EQ(server::QueryValue(*company_, "SELECT COUNT(*) FROM CMSMR")->AsInteger(), 1);
}

INSTANTIATE_TEST_SUITE_P(Backends, UserDefinedValuesTest, testing::ValuesIn(AllBackends()), BackendName);

INSTANTIATE_TEST_SUITE_P(Backends, ServiceCallsTest, testing::ValuesIn(AllBackends()), BackendName);

}  // namespace
}  // namespace servertest
