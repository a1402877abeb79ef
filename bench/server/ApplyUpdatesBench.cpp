// Saving through the remote data module: AS_ApplyUpdates on pvdMain with a delta of 1 and of 1,000
// changed rows (each matched on key and FLAG, checked against the user's rights, FLAG moved on),
// and of as many new rows, against the same UPDATEs through the plain SQLite C API in one
// transaction. Items per second are rows saved per second.

#include "bench/server/BenchCompany.h"
#include "platform/automation/Dispatch.h"
#include "platform/db/ProviderProtocol.h"
#include "server/schema/StandardBackend.h"
#include "server/storage/Database.h"
#include "server/storage/Query.h"
#include "server/storage/TransactionGuard.h"
#include "tests/support/TestEnv.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using platform::Variant;

// Used both as the number of seeded rows and as the larger delta size, so a delta of kRows rows
// touches every seeded row.
constexpr int kRows = 1000;

// "A00042": MR002 holds six characters.
std::string Code(int row) {
    const std::string digits = std::to_string(row);
    // The padding count 5 - digits.size() needs row below 100,000 to stay non-negative; row 42
    // gets three zeros.
    return "A" + std::string(5 - digits.size(), '0') + digits;
}

void Seed(server::Backend& backend) {
    benchserver::SeedBenchSystem(backend);
    const auto company = backend.CreateCompany(benchserver::kBenchCompanyDb);
    server::TransactionGuard companyWrite(*company);
    // All rows go in one transaction committed at the end. Each row starts with MR001 '1', MR003
    // 'x' and FLAG 0, which is the value flags starts from.
    for (int row = 0; row < kRows; ++row)
        server::ExecuteWrite(
            *company, "INSERT INTO CMSMR (MR001, MR002, MR003, FLAG) VALUES ('1', ?, 'x', 0)", {Code(row)});
    companyWrite.Commit();
}

// A module connected to a fresh company database, and the FLAG of every row as the server keeps it.
struct Bench {
    Bench() {
        std::shared_ptr<server::Backend> backend = server::OpenSqliteBackend(dir.path());
        Seed(*backend);
        module = benchserver::ConnectedBenchModule(backend);
        // Opens the same company file the SQLite backend keeps in the temp dir, named after the
        // database plus ".db", so the raw side sees the module's rows.
        if (sqlite3_open((dir.path() + "/" + benchserver::kBenchCompanyDb + ".db").c_str(), &raw) != SQLITE_OK)
            throw std::runtime_error("cannot open the bench database");
        // Waits up to 10 s on locks held by the module's own connections instead of failing with
        // SQLITE_BUSY.
        sqlite3_busy_timeout(raw, 10000);
        // As the server's own connections write.
        sqlite3_exec(raw, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr);
    }
    ~Bench() { sqlite3_close(raw); }

    // Declared first, so the directory exists before the constructor body uses it and is destroyed
    // after every other member.
    testsupport::TempDir dir;
    Variant module;
    // Mirrors each row's stored FLAG, so the next delta's old values carry the FLAG the server
    // will match on.
    std::vector<int> flags = std::vector<int>(kRows, 0);
    sqlite3* raw = nullptr;
};

Variant Names() {
    return Variant::ArrayOf({u"MR001", u"MR002", u"MR003", u"FLAG"});
}

Variant ApplyUpdates(const Variant& module, std::vector<Variant> entries) {
    std::vector<Variant> args = {u"pvdMain",
                                 Variant::ArrayOf({Names(), Variant::ArrayOf(std::move(entries))}), 0, 0};
    return platform::OleCall(module, platform::wire::kApplyUpdates, args);
}

void ModuleChanges(benchmark::State& state) {
    Bench bench;
    const int rows = static_cast<int>(state.range(0));
    for (auto _ : state) {
        std::vector<Variant> entries;
        for (int row = 0; row < rows; ++row) {
            // Entries are [kind, old values, new values, empty]. Here kind is 0 for a change and 1
            // for a new row, as in ModuleInserts. The empty Variants in the new values leave MR001
            // and MR002 as they are. FLAG wraps at 1000, so 999 becomes 0.
            const double read = bench.flags[row];
            bench.flags[row] = (bench.flags[row] + 1) % 1000;
            entries.push_back(Variant::ArrayOf(
                {0, Variant::ArrayOf({"1", Code(row), u"x", read}),
                 Variant::ArrayOf({Variant(), Variant(), u"y", double(bench.flags[row])}), Variant()}));
        }
        if (!ApplyUpdates(bench.module, std::move(entries))[platform::wire::kResultCommitted].AsBoolean())
            state.SkipWithError("the delta was refused");
    }
    state.SetItemsProcessed(state.iterations() * rows);
}

void ModuleInserts(benchmark::State& state) {
    Bench bench;
    const int rows = static_cast<int>(state.range(0));
    for (auto _ : state) {
        std::vector<Variant> entries;
        for (int row = 0; row < rows; ++row)
            entries.push_back(Variant::ArrayOf(
                {1, Variant(), Variant::ArrayOf({"2", Code(row), u"新分类", 1.0}), Variant()}));
        if (!ApplyUpdates(bench.module, std::move(entries))[platform::wire::kResultCommitted].AsBoolean())
            state.SkipWithError("the delta was refused");
        // The cleanup is not timed and goes straight to the file, so the next iteration inserts
        // the same keys without a clash.
        state.PauseTiming();
        sqlite3_exec(bench.raw, "DELETE FROM CMSMR WHERE MR001 = '2'", nullptr, nullptr, nullptr);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * rows);
}

void RawChanges(benchmark::State& state) {
    Bench bench;
    const int rows = static_cast<int>(state.range(0));
    for (auto _ : state) {
        // BEGIN IMMEDIATE takes the write lock up front, and all rows of an iteration commit as
        // one transaction, like one delta.
        sqlite3_exec(bench.raw, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_stmt* update = nullptr;
        // FLAG IS ? matches the FLAG read before, as the module's delta matches key and FLAG.
        sqlite3_prepare_v2(
            bench.raw, "UPDATE CMSMR SET MR003 = ?, FLAG = ? WHERE MR001 = '1' AND MR002 = ? AND FLAG IS ?",
            -1, &update, nullptr);
        for (int row = 0; row < rows; ++row) {
            const std::string code = Code(row);
            const int read = bench.flags[row];
            bench.flags[row] = (read + 1) % 1000;
            sqlite3_bind_text(update, 1, "y", -1, SQLITE_STATIC);
            sqlite3_bind_double(update, 2, bench.flags[row]);
            // The literal can be bound SQLITE_STATIC. The code string dies with the loop body, so
            // it is bound SQLITE_TRANSIENT and copied.
            sqlite3_bind_text(update, 3, code.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_double(update, 4, read);
            // Exactly one changed row shows that key and FLAG still matched; 0 means the mirrored
            // FLAG no longer equals the stored one.
            if (sqlite3_step(update) != SQLITE_DONE || sqlite3_changes(bench.raw) != 1)
                state.SkipWithError("a row was not updated");
            // Reset lets the statement, prepared once per iteration, run again with the next row's
            // bindings.
            sqlite3_reset(update);
        }
        sqlite3_finalize(update);
        sqlite3_exec(bench.raw, "COMMIT", nullptr, nullptr, nullptr);
    }
    state.SetItemsProcessed(state.iterations() * rows);
}

// Arg 1 shows a save's fixed cost and kRows the cost per row; ModuleChanges and RawChanges update
// the same rows.
BENCHMARK(ModuleChanges)->Arg(1)->Arg(kRows)->Unit(benchmark::kMicrosecond);
BENCHMARK(RawChanges)->Arg(1)->Arg(kRows)->Unit(benchmark::kMicrosecond);
BENCHMARK(ModuleInserts)->Arg(1)->Arg(kRows)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
