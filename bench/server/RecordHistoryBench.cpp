// Opening a record's history: GetHistory through the remote data module for one classification of
// 20 entries (each with two changed fields), while the company's history holds 1,000 and
// 1,000,000 entries of other records. The entries of a record are found through the index on the
// table and key, so both sizes should cost the same.

#include "bench/server/BenchCompany.h"
#include "platform/automation/Dispatch.h"
#include "server/schema/StandardBackend.h"
#include "server/storage/Database.h"
#include "server/storage/Query.h"
#include "server/storage/TransactionGuard.h"
#include "tests/support/TestEnv.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace {

using platform::Variant;

constexpr int kRecordEntries = 20;

void Seed(server::Backend& backend, int64_t entries) {
    benchserver::SeedBenchSystem(backend);

    // The history of other records written as the triggers write it, 20 entries a record; then the
    // record read, changed 20 times through the server.
    const auto company = backend.CreateCompany(benchserver::kBenchCompanyDb);
    server::TransactionGuard companyWrite(*company);
    server::ExecuteWrite(
        *company,
        "INSERT INTO HISTORY (TABLE_NAME, KEY_TEXT, \"ACTION\", CHANGED, USER_ID, PROGRAM_ID, "
        "FIELDS) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
        "SELECT 'CMSMR', '1|' || (i / 20), 'U', '20240101000000000', 'U1', 'PTCI08', "
        "'MR003|=old name|=new name|MR004|=old name|=new name|' FROM n",
        {Variant(entries)});
    server::ExecuteWrite(*company,
                         "INSERT INTO CMSMR (MR001, MR002, MR003, MR004) VALUES ('1', 'BENCH', '0', '0')");
    for (int i = 1; i < kRecordEntries; ++i)
        server::ExecuteWrite(*company, "UPDATE CMSMR SET MR003 = ?, MR004 = ? WHERE MR002 = 'BENCH'",
                             {Variant(std::to_string(i)), Variant(std::to_string(i))});
    companyWrite.Commit();
}

// A module connected to a company whose history holds `entries` entries of other records.
struct Installation {
    explicit Installation(int64_t entries) {
        std::shared_ptr<server::Backend> backend = server::OpenSqliteBackend(dir.path());
        Seed(*backend, entries);
        module = benchserver::ConnectedBenchModule(backend);
    }

    testsupport::TempDir dir;
    Variant module;
};

Installation& InstallationOf(int64_t entries) {
    static std::map<int64_t, std::unique_ptr<Installation>> made;
    auto& installation = made[entries];
    if (!installation) installation = std::make_unique<Installation>(entries);
    return *installation;
}

void BM_RecordHistory(benchmark::State& state) {
    Installation& installation = InstallationOf(state.range(0));
    const Variant key = Variant::ArrayOf({u"1", u"BENCH"});
    for (auto _ : state) {
        const Variant entries = platform::OleCall(installation.module, "GetHistory", {key});
        if (entries.HighBound() - entries.LowBound() + 1 != kRecordEntries) {
            state.SkipWithError("the record's entries did not come");
            break;
        }
        benchmark::DoNotOptimize(entries);
    }
}

BENCHMARK(BM_RecordHistory)->Arg(1000)->Arg(1'000'000)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
