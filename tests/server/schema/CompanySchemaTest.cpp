/*
 * Checks the company schema: the column order and key of the CMSMR definition, which tables
 * clients may reach by SQL, the text lengths and keys each backend enforces, and the migration
 * that turns older audit dates into time stamps. InsertClassification writes one CMSMR row
 * straight through the company connection, so storage errors reach the test directly. Each
 * parameterized test runs once per backend; the schema-list tests need no database.
 */
#include "server/schema/CompanySchema.h"

#include "server/schema/SchemaPlans.h"
#include "server/storage/StorageErrors.h"
#include "tests/server/support/ServerFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace servertest {
namespace {

using platform::Variant;

class CompanySchemaTest : public ServerFixture {
  protected:
    void InsertClassification(const Variant& kind, const Variant& code, const char* column = "MR003",
                              const Variant& value = Variant()) {
        // Kind, code and value are bound as parameters; only the column name is spliced into the
        // text.
        Write(*company_, std::string("INSERT INTO CMSMR (MR001, MR002, ") + column + ") VALUES (?, ?, ?)",
              {kind, code, value});
    }
};

TEST(CompanyTablesTest, TheJobsTableHasTheJobsFieldsInTheirOrder) {
    // Twelve fixed columns come first, then two blocks of six text and six numeric user fields:
    // UDF01–06 with UDF51–56, then UDF07–12 with UDF57–62.
    std::vector<std::string> expected = {"MR001",       "MR002",    "MR003",     "MR004",
                                         "MR005",       "COMPANY",  "CREATOR",   "USR_GROUP",
                                         "CREATE_DATE", "MODIFIER", "MODI_DATE", "FLAG"};
    for (const auto& [texts, numbers] : {std::pair{1, 51}, std::pair{7, 57}}) {
        for (int i = 0; i < 6; ++i)
            expected.push_back((texts + i < 10 ? "UDF0" : "UDF") + std::to_string(texts + i));
        for (int i = 0; i < 6; ++i) expected.push_back("UDF" + std::to_string(numbers + i));
    }
    // The lowercase name still finds the table.
    const server::TableDef* cmsmr = server::FindTable(server::CompanyTables(), "cmsmr");
    ASSERT_NE(cmsmr, nullptr);
    std::vector<std::string> names;
    for (const server::ColumnDef& column : cmsmr->columns) names.push_back(column.name);
    EXPECT_EQ(names, expected);
    EXPECT_EQ(cmsmr->primaryKey, (std::vector<std::string>{"MR001", "MR002"}));
}

// Rows keyed by a user are his alone: such a table is out of the clients' SQL, and ClientTable and
// ClientTableNames know only the tables that say they are shared.
TEST(CompanyTablesTest, TablesOfOneUsersRowsAreOutOfTheClientsReach) {
    for (const server::TableDef& table : server::CompanyTables()) {
        // A table is keyed by user when any primary key column is CREATOR, USER_ID or UserID.
        const bool keyedByUser = std::ranges::any_of(table.primaryKey, [](const std::string& column) {
            return column == "CREATOR" || column == "USER_ID" || column == "UserID";
        });
        if (keyedByUser) {
            EXPECT_NE(table.reach, server::ClientReach::Company) << table.name;
        }
        if (table.reach == server::ClientReach::OwnRows) {
            EXPECT_NE(std::ranges::find(table.primaryKey, table.ownerColumn), table.primaryKey.end())
                << table.name << ": the owner is part of the key";
        }
        const bool named =
            std::ranges::find(server::ClientTableNames(), table.name) != server::ClientTableNames().end();
        // Membership of ClientTableNames must match Company reach exactly, and ClientTable must
        // agree with that list.
        EXPECT_EQ(named, table.reach == server::ClientReach::Company) << table.name;
        EXPECT_EQ(server::ClientTable(table.name) != nullptr, named) << table.name;
    }
    for (const char* name : {"DOCUS", "APPLY_TOKENS", "ROW_COUNTS"})
        EXPECT_EQ(server::ClientTable(name), nullptr) << name;
    EXPECT_NE(server::ClientTable("cmsmr"), nullptr);
}

TEST_P(CompanySchemaTest, TextSizesBoundTheCharacters) {
    // MR003 takes 10 characters whether Latin or Chinese, so the bound counts characters, not
    // bytes; MR004 stops at 50, MR005 refuses 256, and CREATE_DATE takes 17 characters but not 18.
    const std::tuple<const char*, Variant, bool> cases[] = {
        {"MR003", Variant("0123456789"), true},
        {"MR003", Variant("01234567890"), false},
        {"MR003", Variant(u"渠道渠道渠道渠道渠道"), true},
        {"MR004", Variant(std::string(50, 'x')), true},
        {"MR004", Variant(std::string(51, 'x')), false},
        {"MR005", Variant(std::string(256, 'x')), false},
        {"UDF01", Variant(std::string(255, 'x')), true},
        {"CREATE_DATE", Variant("20240101123059123"), true},
        {"CREATE_DATE", Variant("202401011230591234"), false},
    };
    int code = 0;
    for (const auto& [column, value, accepted] : cases) {
        SCOPED_TRACE(column);
        // Each case gets its own code, so a rejected row does not turn the next case into a
        // duplicate key.
        const std::string key = std::to_string(++code);
        if (accepted)
            EXPECT_NO_THROW(InsertClassification("1", key, column, value));
        else
            EXPECT_THROW(InsertClassification("1", key, column, value), server::EStorageError);
    }
}

TEST_P(CompanySchemaTest, KindAndCodeAreTheKey) {
    InsertClassification("1", "A01");
    InsertClassification("2", "A01");
    EXPECT_THROW(InsertClassification("1", "A01"), server::EStorageError);
    EXPECT_THROW(InsertClassification("12", "A02"), server::EStorageError);  // the kind is one character
    // Neither key column may be null.
    EXPECT_THROW(InsertClassification(Variant::Null(), "A03"), server::EStorageError);
    EXPECT_THROW(InsertClassification("1", Variant::Null()), server::EStorageError);
}

// Audit dates are time stamps; a database whose server stamped the date alone gets midnight of that
// date, while other dates (a scheme's saving date) stay as they are.
TEST_P(CompanySchemaTest, AnOlderDatabasesAuditDatesBecomeTimeStamps) {
    testsupport::TempDir older;
    server::SchemaPlan before = server::CompanySchemaPlan();
    // Dropping the steps from version 7 on creates a database as the older schema left it.
    std::erase_if(before.steps, [](const server::MigrationStep& step) { return step.version >= 7; });
    {
        // The inner scope closes the older backend before the full plan reopens the same path and
        // runs the later steps.
        const auto backend = GetParam().open(older.path(), before, server::SystemSchemaPlan());
        const auto company = backend->CreateCompany(kCompanyDb);
        Write(*company,
              "INSERT INTO CMSMR (MR001, MR002, CREATE_DATE, MODI_DATE) VALUES ('1', 'A', '20240105', NULL), "
              "('1', 'B', '20240105', '20240106'), ('1', 'C', '20240105093000000', '20240106101500250')");
        Write(*company, "INSERT INTO ADMMB (MB001, CREATE_DATE) VALUES ('PTCI08', '20230101')");
        Write(*company,
              "INSERT INTO DOCUS (NCONDITION, CREATOR, PROGRAMME, CREATE_DATE) VALUES ('s', 'QV', 'P', "
              "'20240105')");
    }
    const auto backend =
        GetParam().open(older.path(), server::CompanySchemaPlan(), server::SystemSchemaPlan());
    const auto company = backend->OpenCompany(kCompanyDb);
    // An eight-character date gains nine zeros (20240105 becomes 20240105000000000), full stamps
    // stay as they are, and NULL stays NULL.
    EXPECT_EQ(Texts(*company, "SELECT MR002, CREATE_DATE, MODI_DATE FROM CMSMR ORDER BY MR002"),
              (std::vector<std::vector<std::string>>{{"A", "20240105000000000", "<null>"},
                                                     {"B", "20240105000000000", "20240106000000000"},
                                                     {"C", "20240105093000000", "20240106101500250"}}));
    EXPECT_EQ(Texts(*company, "SELECT CREATE_DATE FROM ADMMB"),
              (std::vector<std::vector<std::string>>{{"20230101000000000"}}));
    // The scheme's date in DOCUS keeps its eight characters, since it is no audit date.
    EXPECT_EQ(Texts(*company, "SELECT CREATE_DATE FROM DOCUS"),
              (std::vector<std::vector<std::string>>{{"20240105"}}));
}

INSTANTIATE_TEST_SUITE_P(Backends, CompanySchemaTest, testing::ValuesIn(AllBackends()), BackendName);

}  // namespace
}  // namespace servertest
