#pragma once
// A server's storage in a private folder with the real schema: the system database and one
// registered company, "QV01" with the database "ZEDuvo65".

#include "server/storage/Database.h"
#include "server/storage/Query.h"
#include "tests/server/support/BackendCases.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace servertest {

inline constexpr const char* kCompanyId = "QV01";
inline constexpr const char* kCompanyDb = "ZEDuvo65";

class ServerFixture : public testing::TestWithParam<BackendCase> {
  protected:
    ServerFixture();

    /// Runs the server's own write statement in a transaction of its own.
    static void Write(server::Database& database, std::string_view sql,
                      const std::vector<platform::Variant>& parameters = {});
    /// The rows of a query, every value as UTF-8 text ("<null>" for NULL), for easy comparison.
    static std::vector<std::vector<std::string>> Texts(server::Database& database, std::string_view sql,
                                                       const std::vector<platform::Variant>& parameters = {});

    testsupport::TempDir dir_;
    std::unique_ptr<server::Backend> backend_;
    std::unique_ptr<server::Database> system_;
    std::unique_ptr<server::Database> company_;
};

}  // namespace servertest
