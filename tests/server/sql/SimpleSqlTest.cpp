/*
 * Tests RunSimpleSql, which runs one client SELECT against the company database. It returns a
 * Variant array of rows, each an array of values ordered as the fields list names them, or as the
 * query does when that list is empty. Framework-style reads with $$, a company qualifier, TOP, a
 * closing comment or a trailing semicolon succeed. Writes, schema changes, several statements and
 * unknown tables are refused, and the CMSMR row is checked afterwards.
 */
#include "server/sql/SimpleSql.h"

#include "server/storage/StorageErrors.h"
#include "server/storage/Utf8Text.h"
#include "tests/server/support/ServerFixture.h"

#include <gtest/gtest.h>

namespace servertest {
namespace {

using platform::Variant;
using Rows = std::vector<std::vector<std::string>>;

class SimpleSqlTest : public ServerFixture {
  protected:
    SimpleSqlTest() {
        Write(
            *company_,
            "INSERT INTO ADMMB (MB001, MB002, MB011, MB012, MB013) VALUES ('PTCI08', '交易对象分类录入作业', "
            "'Trading partner classes', '交易對象分類錄入作業', '分类')");
        Write(*company_, "INSERT INTO ADMNH (NH001, NH003) VALUES ('PTCI08', '<colormanager/>')");
        Write(*company_, "INSERT INTO CMSMF (MF001, MF003, MF004, MF005, MF006) VALUES ('RMB', 4, 2, 4, 2)");
        Write(*company_, "INSERT INTO CMSMF (MF001, MF003, MF004, MF005, MF006) VALUES ('USD', 4, 2, 6, 2)");
        // Form B is inserted before Form A, so the query's ORDER BY is visible in the answer.
        Write(*company_,
              "INSERT INTO WARRANT (NT001, NT002) VALUES ('PTCI08', 'Form B'), ('PTCI08', 'Form A')");
        Write(*company_, "INSERT INTO ADMTK (TK001, TK003) VALUES ('T1', 'Y')");
        // TL011 is 2 for the first row and 1 for the second, so ORDER BY TL011 reverses the insert
        // order.
        Write(*company_,
              "INSERT INTO ADMTL (TL001, TL002, TL003, TL005, TL006, TL010, TL011, TL012, TL013) VALUES "
              "('T1', '1', 'PTCI08', 'Z01', 'UDF01', 'Y', 2, '', 'Q1'), "
              "('T1', '2', 'PTCI08', 'Z01', 'UDF02', 'Y', 1, 'CMSMR.MR003;', 'Q2')");
        Write(*company_, "INSERT INTO CMSMR (MR001, MR002, MR003) VALUES ('1', 'A01', 'kept')");
    }

    // The fields are comma-separated names picked from the result; an empty list keeps the query's
    // own columns.
    Variant Run(std::string_view sql, std::string_view fields = "") {
        return server::RunSimpleSql(*company_, sql, fields, kCompanyDb);
    }

    // The answer's rows with their values as UTF-8 texts.
    static Rows Texts(const Variant& answer) {
        Rows rows;
        // An empty answer, which means no row, gives no rows rather than an error.
        if (answer.IsEmpty()) return rows;
        // Loops over the array's own bounds instead of assuming they start at 0. Numbers come back
        // as decimal text, for example MF003 as "4".
        for (int r = answer.LowBound(); r <= answer.HighBound(); ++r) {
            std::vector<std::string>& row = rows.emplace_back();
            const Variant& values = answer[r];
            for (int c = values.LowBound(); c <= values.HighBound(); ++c)
                row.push_back(server::Utf8Of(values[c]));
        }
        return rows;
    }
};

// The texts the framework sends, with the columns it asks for.
TEST_P(SimpleSqlTest, TheFrameworksReadsAnswerTheListedFields) {
    // Fields "mb001, MB002" match regardless of case and spacing, and they reorder the selected
    // columns. Fields "NT002" keeps one of the two selected columns.
    const std::tuple<std::string, std::string, Rows> cases[] = {
        {"SELECT MB002,MB011,MB012,MB013 FROM ADMMB WHERE MB001='PTCI08'",
         "MB002,MB011,MB012,MB013",
         {{"交易对象分类录入作业", "Trading partner classes", "交易對象分類錄入作業", "分类"}}},
        {"SELECT NH003 FROM $$ADMNH WHERE NH001 = 'PTCI08'", "NH003", {{"<colormanager/>"}}},
        {"select top 1 MF001,MF003,MF004,MF005,MF006 from $$CMSMF CMSMF where MF001='USD'",
         "MF001,MF003,MF004,MF005,MF006",
         {{"USD", "4", "2", "6", "2"}}},
        {"select NT001,NT002 from WARRANT where UPPER(NT001) like '%PTCI08%' order by NT002",
         "NT002",
         {{"Form A"}, {"Form B"}}},
        {" SELECT TL006,TL013,TL012 FROM $$ADMTK ADMTK  LEFT JOIN $$ADMTL ADMTL ON TK001 = TL001 AND TL010 = "
         "'Y'  "
         "WHERE  1=1  AND TK003 = 'Y' AND TL005 = 'Z01' AND TL003 = 'PTCI08' ORDER BY TL011 ",
         "TL006,TL013,TL012",
         {{"UDF02", "Q2", "CMSMR.MR003;"}, {"UDF01", "Q1", ""}}},
        {"SELECT MB002, MB001 FROM ZEDuvo65..ADMMB", "mb001, MB002", {{"PTCI08", "交易对象分类录入作业"}}},
        {"SELECT MR001, MR002 FROM CMSMR -- a closing note", "", {{"1", "A01"}}},
        {"SELECT MR002 FROM CMSMR;", "", {{"A01"}}},
    };
    for (const auto& [sql, fields, expected] : cases) EXPECT_EQ(Texts(Run(sql, fields)), expected) << sql;
}

TEST_P(SimpleSqlTest, NoRowGivesEmpty) {
    // No matching row gives an empty Variant, not an array with no elements.
    EXPECT_TRUE(Run("SELECT MB002 FROM ADMMB WHERE MB001 = 'NONE'", "MB002").IsEmpty());
}

TEST_P(SimpleSqlTest, AFieldTheResultLacksIsRefused) {
    // A listed field the result lacks is refused, not answered as blank.
    EXPECT_THROW(Run("SELECT MB002 FROM ADMMB", "MB002,MB099"), server::ERequestRefused);
}

TEST_P(SimpleSqlTest, AnythingButOneReadIsRefused) {
    const std::string cases[] = {
        "DELETE FROM CMSMR",
        "UPDATE CMSMR SET MR003 = 'x'",
        "INSERT INTO CMSMR (MR001, MR002) VALUES ('9', 'Z')",
        "SELECT 1; DROP TABLE CMSMR",
        "SELECT MR002 FROM CMSMR; SELECT MB002 FROM ADMMB",
        "SELECT 1; -- then\n DELETE FROM CMSMR",
        "DROP TABLE CMSMR",
        "CREATE TABLE X (A TEXT)",
        "ALTER TABLE CMSMR ADD COLUMN X TEXT",
        "PRAGMA table_info(CMSMR)",
        "PRAGMA writable_schema = 1",
        "ATTACH DATABASE '/tmp/evil.db' AS evil",
        "DETACH DATABASE main",
        "BEGIN",
        "VACUUM",
        "WITH x AS (SELECT 1) DELETE FROM CMSMR",
        "SELECT * FROM sqlite_schema",
        "SELECT * FROM Other..CMSMR",
        "SELECT * FROM QVRMA",
        "SELECT load_extension('evil')",
        "SELECT randomblob(1000000000)",
        "SELECT * FROM CMSMR WHERE MR003 = 'open",
        "",
        "-- only a comment",
        std::string("SELECT 1\0; DROP TABLE CMSMR", 27),
    };
    for (const std::string& sql : cases) EXPECT_THROW(Run(sql), server::ERequestRefused) << sql;
    // The row still reads 'kept' after all the refusals, so none of the writes ran.
    EXPECT_EQ(Texts(Run("SELECT MR003 FROM CMSMR")), (Rows{{"kept"}}));
}

INSTANTIATE_TEST_SUITE_P(Backends, SimpleSqlTest, testing::ValuesIn(AllBackends()), BackendName);

}  // namespace
}  // namespace servertest
