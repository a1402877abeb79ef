/*
 * Checks that RemoveCompanyQualifiers, working on tokens from Tokenize, drops $$ marks and the
 * company database prefix. It must leave string literals and column names alone, and refuse other
 * databases or stray $$ marks. It also checks that ResolveTableName reduces one table name to its
 * bare form. No database is opened.
 */
#include "server/sql/CompanyNames.h"

#include "server/storage/StorageErrors.h"

#include <gtest/gtest.h>

namespace server {
namespace {

// Qualifiers naming this database are removed whatever their letter case or quoting; any other
// database name is refused.
constexpr const char* kCompanyDb = "ZEDuvo65";

// Tokenizes first, so the output keeps the input's spacing and quoting apart from the removed
// qualifiers.
std::string Removed(std::string_view sql) {
    return RemoveCompanyQualifiers(Tokenize(sql), kCompanyDb);
}

TEST(CompanyNamesTest, TheCompanysQualifiersGo) {
    // A single dot after the database name is removed too. Quotes around the table name survive,
    // and the same text inside a string literal or after a column dot is left as it is.
    const std::pair<std::string, std::string> cases[] = {
        {"SELECT * FROM $$CMSMR", "SELECT * FROM CMSMR"},
        {"SELECT * FROM $$ADMTK ADMTK JOIN $$ADMTL ADMTL", "SELECT * FROM ADMTK ADMTK JOIN ADMTL ADMTL"},
        {"ZEDuvo65..CMSMR.MR001 = '1'", "CMSMR.MR001 = '1'"},
        {"zeduvo65..CMSMR", "CMSMR"},
        {"\"ZEDuvo65\"..CMSMR", "CMSMR"},
        {"ZEDuvo65.CMSMR", "CMSMR"},
        {"$$\"CMSMR\"", "\"CMSMR\""},
        {"CMSMR.MR001 = 'ZEDuvo65..CMSMR'", "CMSMR.MR001 = 'ZEDuvo65..CMSMR'"},
        {"CMSMR.ZEDuvo65", "CMSMR.ZEDuvo65"},
    };
    for (const auto& [sql, expected] : cases) EXPECT_EQ(Removed(sql), expected) << sql;
}

TEST(CompanyNamesTest, OtherDatabasesAndLooseMarksAreRefused) {
    // A $$ followed by a space, standing alone, or followed by a dot is refused rather than
    // dropped.
    for (const char* sql : {"SELECT * FROM Other..CMSMR", "SELECT * FROM $$ CMSMR", "SELECT $$", "$$.CMSMR",
                            "SELECT * FROM \"Other\"..CMSMR"})
        EXPECT_THROW(Removed(sql), ERequestRefused) << sql;
}

TEST(CompanyNamesTest, TableNamesResolveToTheBareName) {
    const std::pair<std::string, std::string> cases[] = {
        {"CMSMR", "CMSMR"}, {"$$CMSMR", "CMSMR"}, {"ZEDuvo65..CMSMR", "CMSMR"}, {" cmsmr ", "cmsmr"}};
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(ResolveTableName(name, kCompanyDb), expected) << name;
    // Blank text, several tokens, a string literal and a trailing comment are all refused. The
    // surrounding spaces in " cmsmr " are trimmed, but its case is kept.
    for (const char* name : {"", "CMSMR; DROP TABLE CMSMR", "CMSMR x", "Other..CMSMR", "'CMSMR'", "CMSMR--"})
        EXPECT_THROW(ResolveTableName(name, kCompanyDb), ERequestRefused) << name;
}

}  // namespace
}  // namespace server
