/*
 * Checks server::GetFormat, which returns the stored layout document for one company and program
 * from the system database. The document comes back byte for byte. A missing program or a
 * different company yields an empty string rather than an error.
 */
#include "server/services/FormLayouts.h"

#include "tests/server/support/ServerFixture.h"

#include <gtest/gtest.h>

namespace servertest {
namespace {

class FormLayoutsTest : public ServerFixture {};

TEST_P(FormLayoutsTest, TheDocumentOfTheCompanysProgram) {
    const std::string document = "<MT_User CompanyID=\"QV01\" ProgID=\"PTCI08\"><Components/></MT_User>";
    Write(*system_, "INSERT INTO FORM_LAYOUTS (COMPANY_ID, PROGRAM_ID, DOCUMENT) VALUES (?, 'PTCI08', ?)",
          {kCompanyId, document});
    EXPECT_EQ(server::GetFormat(*system_, kCompanyId, "PTCI08"), document);
    EXPECT_EQ(server::GetFormat(*system_, kCompanyId, "PTCI09"), "");
    EXPECT_EQ(server::GetFormat(*system_, "QV02", "PTCI08"), "");
}

INSTANTIATE_TEST_SUITE_P(Backends, FormLayoutsTest, testing::ValuesIn(AllBackends()), BackendName);

}  // namespace
}  // namespace servertest
