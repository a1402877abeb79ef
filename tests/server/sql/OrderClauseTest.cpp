/*
 * Checks OrderByClause, which turns a client's sort text for a table into an ORDER BY of quoted,
 * known columns with explicit directions. Blank text falls back to the key columns, and anything
 * other than a comma-separated list of the table's own columns is refused.
 */
#include "server/sql/OrderClause.h"

#include "server/schema/CompanySchema.h"
#include "server/storage/StorageErrors.h"

#include <gtest/gtest.h>

namespace server {
namespace {

// The CMSMR definition from the server's schema; the column names are checked against it.
const TableDef& Cmsmr() {
    return *FindTable(CompanyTables(), "CMSMR");
}

TEST(OrderClauseTest, ColumnsWithDirectionsBecomeTheOrder) {
    // Blank text gives the key order MR001, MR002 with no direction. A lower-case column is
    // written in the schema's case, and table and database prefixes are dropped.
    const std::pair<std::string, std::string> cases[] = {
        {"", " ORDER BY \"MR001\", \"MR002\""},
        {"  ", " ORDER BY \"MR001\", \"MR002\""},
        {"MR001,MR002", " ORDER BY \"MR001\" ASC, \"MR002\" ASC"},
        {"CMSMR.MR002 asc,CMSMR.MR001 desc", " ORDER BY \"MR002\" ASC, \"MR001\" DESC"},
        {"mr003 DESC", " ORDER BY \"MR003\" DESC"},
        {"ZEDuvo65..CMSMR.MR004", " ORDER BY \"MR004\" ASC"},
        {"\"MR005\"", " ORDER BY \"MR005\" ASC"},
    };
    for (const auto& [order, expected] : cases)
        EXPECT_EQ(OrderByClause(order, Cmsmr(), "ZEDuvo65"), expected) << order;
}

TEST(OrderClauseTest, AnythingButColumnNamesIsRefused) {
    // The refused cases are expressions, numbers, collations, a column the table lacks, another
    // table's column, empty list items, two directions, and an unclosed string.
    const char* const cases[] = {
        "MR001; DROP TABLE CMSMR",
        "MR001 --",
        "MR001 /* x */",
        "(SELECT MB001 FROM ADMMB)",
        "MR001 COLLATE NOCASE",
        "1",
        "random()",
        "CASE WHEN 1 THEN MR001 END",
        "MR099",
        "ADMMB.MB001",
        "MR001,",
        "MR001 ASC DESC",
        "MR001 ASC, , MR002",
        "Other..CMSMR.MR001",
        "MR001 'x",
    };
    for (const char* order : cases)
        EXPECT_THROW(OrderByClause(order, Cmsmr(), "ZEDuvo65"), ERequestRefused) << order;
}

}  // namespace
}  // namespace server
