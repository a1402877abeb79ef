/*
 * Checks that TranslateTopClause, given the tokens of a statement, drops a numeric TOP n from the
 * select list and appends LIMIT n at the end of the statement, ahead of any trailing semicolon or
 * line comment, while statements without a numeric TOP come back unchanged.
 */
#include "server/sql/TopClause.h"

#include <gtest/gtest.h>

namespace server {
namespace {

TEST(TopClauseTest, TopBecomesALimitAtTheEnd) {
    // Removing TOP leaves its two surrounding spaces. TOP used as a column name, TOP without a
    // number, and TOP inside a string literal are all left as written.
    const std::pair<std::string, std::string> cases[] = {
        {"select top 1 MF001,MF003 from CMSMF CMSMF where MF001='RMB'",
         "select  MF001,MF003 from CMSMF CMSMF where MF001='RMB' LIMIT 1"},
        {"SELECT DISTINCT TOP 5 a FROM t ORDER BY a;", "SELECT DISTINCT  a FROM t ORDER BY a LIMIT 5;"},
        // A trailing comment would swallow a limit written after it.
        {"SELECT TOP 2 a FROM t -- newest first", "SELECT  a FROM t LIMIT 2 -- newest first"},
        {"SELECT TOP 2 a FROM t /* x */ ; -- done", "SELECT  a FROM t /* x */  LIMIT 2; -- done"},
        {"SELECT a FROM t", "SELECT a FROM t"},
        {"SELECT top FROM t", "SELECT top FROM t"},
        {"SELECT TOP x FROM t", "SELECT TOP x FROM t"},
        {"SELECT a FROM t WHERE b = 'SELECT TOP 1'", "SELECT a FROM t WHERE b = 'SELECT TOP 1'"},
    };
    // Streaming the SQL text into the failure message names the case that failed.
    for (const auto& [sql, expected] : cases) EXPECT_EQ(TranslateTopClause(Tokenize(sql)), expected) << sql;
}

}  // namespace
}  // namespace server
