#include "tests/server/support/BackendCases.h"

#include "server/storage/sqlite/SqliteBackend.h"

namespace servertest {

std::vector<BackendCase> AllBackends() {
    return {{"SQLite", [](const std::string& folder, server::SchemaPlan company, server::SchemaPlan system) {
                 return std::make_unique<server::SqliteBackend>(folder, std::move(company),
                                                                std::move(system));
             }}};
}

void PrintTo(const BackendCase& backend, std::ostream* out) {
    *out << backend.name;
}

std::string BackendName(const testing::TestParamInfo<BackendCase>& info) {
    return info.param.name;
}

}  // namespace servertest
