/*
 * Checks server::GetLookupData, which returns code-first rows of a lookup table from the company
 * database, narrowed by a window argument and a text filter. The Rows helper joins each row's
 * cells with | so that a whole answer compares as a list of strings. Tables without a lookup,
 * including text that is not a table name at all, are refused with ERequestRefused.
 */
#include "server/services/LookupData.h"

#include "server/storage/StorageErrors.h"
#include "server/storage/Utf8Text.h"
#include "tests/server/support/ServerFixture.h"

#include <gtest/gtest.h>

namespace servertest {
namespace {

using platform::Variant;

class LookupDataTest : public ServerFixture {
  protected:
    LookupDataTest() {
        // The last row has a NULL name, which comes back as an empty cell. It also has an
        // underscore in its code, to test that _ in the filter matches only itself.
        Write(*company_,
              "INSERT INTO CMSMR (MR001, MR002, MR003) VALUES ('1', 'A01', '华东'), ('1', 'B02', '华南'), "
              "('2', 'A01', '批发'), ('A', 'X_1', NULL)");
        Write(*company_, "INSERT INTO CMSMF (MF001, MF002) VALUES ('RMB', '人民币'), ('USD', 'US Dollar')");
    }

    /// Every row as its texts joined by "|".
    std::vector<std::string> Rows(const char* table, const char* window, const char* filter) {
        const Variant rows = server::GetLookupData(*company_, table, window, filter, kCompanyDb);
        std::vector<std::string> texts;
        for (int i = rows.LowBound(); i <= rows.HighBound(); ++i) {
            std::string line;
            for (int j = rows[i].LowBound(); j <= rows[i].HighBound(); ++j)
                line += (j ? "|" : "") + server::Utf8Of(rows[i][j]);
            texts.push_back(line);
        }
        return texts;
    }
};

TEST_P(LookupDataTest, RowsComeCodeFirstFilteredByCodeOrName) {
    using Lines = std::vector<std::string>;
    // Each row is code, name, then the first key column, and rows come back sorted by code.
    // Filters match code or name without regard to case, as a0 and dollar show. A $$ prefix on the
    // table name is accepted. _ and % in the filter are literal characters, not SQL wildcards, so
    // % matches nothing; the quoted OR filter likewise matches nothing. CMSMF rows carry only two
    // cells.
    const std::tuple<const char*, const char*, const char*, Lines> cases[] = {
        {"CMSMR", "", "", {"A01|华东|1", "A01|批发|2", "B02|华南|1", "X_1||A"}},
        {"CMSMR", "1", "", {"A01|华东|1", "B02|华南|1"}},
        {"CMSMR", "10", "", {"X_1||A"}},
        {"CMSMR", "99", "a0", {"A01|华东|1", "A01|批发|2"}},
        {"$$CMSMR", "", "华南", {"B02|华南|1"}},
        {"CMSMR", "", "_", {"X_1||A"}},
        {"CMSMR", "", "%", {}},
        {"CMSMR", "", "' OR '1'='1", {}},
        {"CMSMF", "", "dollar", {"USD|US Dollar"}},
    };
    for (const auto& [table, window, filter, expected] : cases)
        EXPECT_EQ(Rows(table, window, filter), expected)
            << table << " window " << window << " filter " << filter;
}

TEST_P(LookupDataTest, TablesWithoutALookupAreRefused) {
    // The last name is refused as a whole rather than split at the semicolon.
    for (const char* table : {"DOCUS", "QVRMA", "CMSMR; DROP TABLE CMSMR"})
        EXPECT_THROW(server::GetLookupData(*company_, table, "", "", kCompanyDb), server::ERequestRefused)
            << table;
}

INSTANTIATE_TEST_SUITE_P(Backends, LookupDataTest, testing::ValuesIn(AllBackends()), BackendName);

}  // namespace
}  // namespace servertest
