/*
 * Tests server::CheckValue against rows the fixture writes for each backend. Kind 06 on ADMMB
 * returns a program's fields at fixed array slots. Kind 01 answers whether a key is present,
 * except on F2LINK, where it returns the linked table and window number. A missing row gives ok
 * false, while an unknown table, a wrong kind or a malformed key throws ERequestRefused. Every
 * check runs as user U1.
 */
#include "server/services/ValueChecks.h"

#include "server/storage/StorageErrors.h"
#include "server/storage/Utf8Text.h"
#include "tests/server/support/ServerFixture.h"

#include <gtest/gtest.h>

namespace servertest {
namespace {

using platform::Variant;

class ValueChecksTest : public ServerFixture {
  protected:
    // Seeds one row in each table the tests read. The Chinese texts check that values come back as
    // the same UTF-8.
    ValueChecksTest() {
        Write(*company_,
              "INSERT INTO ADMMB (MB001, MB002, MB003, MB009, MB011) VALUES "
              "('PTCI08', '交易对象分类录入作业', 'PTCI08V', 'Y', 'Classification entry')");
        Write(*company_, "INSERT INTO CMSMR (MR001, MR002) VALUES ('1', 'A01')");
        Write(*company_,
              "INSERT INTO DOCUS (NCONDITION, CREATOR, PROGRAMME) VALUES ('方案一', 'U1', 'PTCI08')");
        Write(
            *company_,
            "INSERT INTO F2LINK (LK001, LK002, LK003, LK004, LK005) VALUES ('1', 'CMSMR', '1', 'CMS02', 3)");
    }

    // Always passes the fixture's company database and user U1, so DOCUS keys naming another
    // creator stand for another user's rows.
    server::ServiceAnswer Check(const char* table, const char* kind, const Variant& parameters) {
        return server::CheckValue(*company_, table, kind, parameters, kCompanyDb, "U1");
    }
};

TEST_P(ValueChecksTest, ProgramInformationPlacesNameKeyFlagAndEnglishName) {
    // The parameters are the program code followed by the company database name.
    const auto answer = Check("ADMMB", "06", Variant::ArrayOf({"PTCI08", kCompanyDb}));
    ASSERT_TRUE(answer.ok);
    // A high bound of 9 means ten slots. The test expects MB002 in slot 0, MB003 in slot 1, MB009
    // in slot 7 and MB011 in slot 9.
    ASSERT_EQ(answer.result.HighBound(), 9);
    EXPECT_EQ(server::Utf8Of(answer.result[0]), "交易对象分类录入作业");
    EXPECT_EQ(server::Utf8Of(answer.result[1]), "PTCI08V");
    EXPECT_EQ(server::Utf8Of(answer.result[7]), "Y");
    EXPECT_EQ(server::Utf8Of(answer.result[9]), "Classification entry");
    // Slot 2 has no value in the fixture's row, yet it is still expected as a string rather than
    // an empty Variant.
    EXPECT_EQ(answer.result[2].Type(), platform::varOleStr);  // unset columns read as empty texts

    // An unknown program gives ok false instead of a throw; only malformed requests throw.
    EXPECT_FALSE(Check("ADMMB", "06", Variant::ArrayOf({"NOPROG", kCompanyDb})).ok);
}

TEST_P(ValueChecksTest, KindOneTellsWhetherTheKeyIsTaken) {
    // Each case is a table, a key and whether ok is expected. Both the $$ prefix and the company
    // qualifier reach CMSMR. The key with an embedded quote is matched as plain text, so it finds
    // no row.
    const std::tuple<const char*, Variant, bool> cases[] = {
        {"CMSMR", Variant::ArrayOf({"1", "A01"}), true},
        {"CMSMR", Variant::ArrayOf({"2", "A01"}), false},
        {"$$CMSMR", Variant::ArrayOf({"1", "A01"}), true},
        {"ZEDuvo65..CMSMR", Variant::ArrayOf({"1", "A01"}), true},
        {"CMSMR", Variant::ArrayOf({"1", "A01' OR '1'='1"}), false},
        {"DOCUS", Variant::ArrayOf({Variant(u"方案一"), "U1", "PTCI08"}), true},
        {"DOCUS", Variant::ArrayOf({Variant(u"方案二"), "U1", "PTCI08"}), false},
    };
    // A key that is not taken returns ok false; it must not throw, unlike the cases in the refusal
    // test.
    for (const auto& [table, key, taken] : cases) EXPECT_EQ(Check(table, "01", key).ok, taken) << table;
}

TEST_P(ValueChecksTest, LookupLinksAnswerTheirTableAndWindow) {
    // The key is LK001 to LK003. Slot 0 holds LK004 as text, and slot 1 holds LK005 as an integer
    // (3 here).
    const auto answer = Check("F2LINK", "01", Variant::ArrayOf({"1", "CMSMR", "1"}));
    ASSERT_TRUE(answer.ok);
    EXPECT_EQ(server::Utf8Of(answer.result[0]), "CMS02");
    EXPECT_EQ(answer.result[1].AsInteger(), 3);
}

TEST_P(ValueChecksTest, UnknownTablesKindsAndMalformedKeysAreRefused) {
    // The cases cover an unknown table, another creator's DOCUS key, server-only and engine
    // tables, a name with a second statement, another database's qualifier, kind 06 on a table
    // other than ADMMB, an unknown kind, keys with too few or too many parts, and a scalar in
    // place of an array.
    const std::tuple<const char*, const char*, Variant> cases[] = {
        {"QVRMA", "01", Variant::ArrayOf({"U1"})},
        // Another user's schemes, and the server's own rows.
        {"DOCUS", "01", Variant::ArrayOf({Variant(u"方案一"), "U2", "PTCI08"})},
        {"APPLY_TOKENS", "01", Variant::ArrayOf({"x"})},
        {"sqlite_schema", "01", Variant::ArrayOf({"x"})},
        {"CMSMR; DROP TABLE CMSMR", "01", Variant::ArrayOf({"1", "A01"})},
        {"Other..CMSMR", "01", Variant::ArrayOf({"1", "A01"})},
        {"CMSMR", "06", Variant::ArrayOf({"1", "A01"})},
        {"CMSMR", "99", Variant::ArrayOf({"1", "A01"})},
        {"CMSMR", "01", Variant::ArrayOf({"1"})},
        {"CMSMR", "01", Variant::ArrayOf({"1", "A01", "extra"})},
        {"CMSMR", "01", Variant("1")},
    };
    // Every case must throw ERequestRefused; a false ok answer does not count.
    for (const auto& [table, kind, parameters] : cases)
        EXPECT_THROW(Check(table, kind, parameters), server::ERequestRefused) << table << " " << kind;
}

// Runs every test once for each backend in AllBackends, labelled by BackendName.
INSTANTIATE_TEST_SUITE_P(Backends, ValueChecksTest, testing::ValuesIn(AllBackends()), BackendName);

}  // namespace
}  // namespace servertest
