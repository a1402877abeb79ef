/*
 * Checks server::GetSysInfo, which returns a company's system parameters as a two-dimensional
 * array. The first index is 0 for names and 1 for values, and the second index runs over the
 * parameters. Rows are ordered by name, NULL values come back as empty text, and other companies'
 * rows are excluded. A company with no parameters gets an empty Variant.
 */
#include "server/services/SystemParameters.h"

#include "server/storage/Utf8Text.h"
#include "tests/server/support/ServerFixture.h"

#include <gtest/gtest.h>

namespace servertest {
namespace {

class SystemParametersTest : public ServerFixture {};

TEST_P(SystemParametersTest, NamesAndValuesOfTheCompanyInTwoRows) {
    Write(*system_, "INSERT INTO COMPANIES (COMPANY_ID, DB_NAME) VALUES ('QV02', 'Other')");
    Write(*system_,
          "INSERT INTO SYSTEM_PARAMETERS (COMPANY_ID, NAME, VALUE) VALUES "
          "('QV01', 'SYS002', '/'), ('QV01', 'SYS001', '1'), ('QV01', 'SYS088', NULL), ('QV02', 'SYS001', "
          "'3')");
    const platform::Variant answer = server::GetSysInfo(*system_, kCompanyId);
    ASSERT_EQ(answer.DimCount(), 2);
    // HighBound(1) is 1 for the two rows of names and values. HighBound(2) is 2 for QV01's three
    // parameters, with QV02's row excluded.
    ASSERT_EQ(answer.HighBound(1), 1);
    ASSERT_EQ(answer.HighBound(2), 2);
    const std::pair<std::string, std::string> expected[] = {{"SYS001", "1"}, {"SYS002", "/"}, {"SYS088", ""}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(server::Utf8Of(answer.GetElement({0, i})), expected[i].first);
        EXPECT_EQ(server::Utf8Of(answer.GetElement({1, i})), expected[i].second);
    }
}

TEST_P(SystemParametersTest, ACompanyWithoutParametersGetsNothing) {
    EXPECT_TRUE(server::GetSysInfo(*system_, kCompanyId).IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Backends, SystemParametersTest, testing::ValuesIn(AllBackends()), BackendName);

}  // namespace
}  // namespace servertest
