// The first packet (40 rows, every column) of the classification provider's select over 1,000,000
// rows in CMSMR, once by an indexed condition and once unrestricted: the server's path (guard,
// authorizer, rows read into variants with wide texts) against the same SELECT through the plain
// SQLite C API, which steps the same rows and reads every column's value as the server must. The
// server keeps a client's compiled statement for the next use of the same text under the same rule,
// so the plain case keeps its compiled statement too and resets it for each packet. Compare CPU
// times (the machine may be busy). Target: within 1.3x.

#include "platform/core/Environment.h"
#include "server/schema/CompanySchema.h"
#include "server/schema/StandardBackend.h"
#include "server/sql/ProviderQuery.h"
#include "server/storage/Backend.h"
#include "server/storage/Database.h"
#include "server/storage/Query.h"
#include "server/storage/TransactionGuard.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

constexpr int kRows = 1'000'000;
constexpr int kPacket = 40;
constexpr const char* kCompanyDb = "Bench";
constexpr const char* kKinds = "123456789ABCDEF";
constexpr const char* kIndexedCondition = "CMSMR.MR001 = '5' AND CMSMR.MR002 >= '030000'";
constexpr const char* kOrder = "MR001,MR002";

const server::TableDef& Cmsmr() {
    return *server::FindTable(server::CompanyTables(), "CMSMR");
}

void Fill(server::Database& company) {
    server::TransactionGuard transaction(company);
    const auto insert = company.Prepare(
        "INSERT INTO CMSMR (MR001, MR002, MR003, MR004, MR005, COMPANY, CREATOR, USR_GROUP, CREATE_DATE, "
        "FLAG, UDF51) "
        "VALUES (?, ?, ?, ?, ?, 'QV01', 'DS', 'G1', '20240209101500000', 1, ?)");
    for (int i = 0; i < kRows; ++i) {
        char code[8];
        std::snprintf(code, sizeof code, "%06d", i / 15);
        const std::u16string number = std::u16string(u"分类") + std::u16string(code, code + 6);
        server::BindAll(*insert,
                        {std::string(1, kKinds[i % 15]), std::string(code), platform::Variant(number),
                         platform::Variant(u"交易对象" + number + u"全称"), "remark", i * 0.5});
        insert->Step();
        insert->Reset();
    }
    transaction.Commit();
}

// A million rows take a while to write; they are kept between runs in the temp folder.
struct BenchDatabase {
    BenchDatabase() {
        backend = server::OpenSqliteBackend(folder);
        company = backend->CreateCompany(kCompanyDb);
        if (server::QueryValue(*company, "SELECT COUNT(*) FROM CMSMR")->AsInteger() != kRows) {
            server::TransactionGuard transaction(*company);
            server::ExecuteWrite(*company, "DELETE FROM CMSMR");
            transaction.Commit();
            Fill(*company);
        }
        const std::string file = folder + "/" + kCompanyDb + ".db";
        if (sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
            throw std::runtime_error("cannot open " + file);
    }
    ~BenchDatabase() { sqlite3_close(raw); }

    std::string folder = platform::TempFolder() + "qvr-bench-server";
    std::unique_ptr<server::Backend> backend;
    std::unique_ptr<server::Database> company;
    sqlite3* raw = nullptr;
};

BenchDatabase& Database() {
    static BenchDatabase database;
    return database;
}

void ServerFirstPacket(benchmark::State& state, const char* condition) {
    BenchDatabase& database = Database();
    for (auto _ : state) {
        const auto statement =
            server::PrepareProviderSelect(*database.company, Cmsmr(), condition, kOrder, kCompanyDb);
        int rows = 0;
        while (rows < kPacket && statement->Step()) {
            benchmark::DoNotOptimize(server::ReadRow(*statement));
            ++rows;
        }
        if (rows != kPacket) state.SkipWithError("the packet is not full");
    }
}

void RawFirstPacket(benchmark::State& state, const char* condition) {
    BenchDatabase& database = Database();
    const std::string sql = server::ProviderSelectSql(Cmsmr(), condition, kOrder, kCompanyDb);
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v3(database.raw, sql.c_str(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                           &statement, nullptr) != SQLITE_OK) {
        state.SkipWithError(sqlite3_errmsg(database.raw));
        return;
    }
    const int columns = sqlite3_column_count(statement);
    for (auto _ : state) {
        int rows = 0;
        while (rows < kPacket && sqlite3_step(statement) == SQLITE_ROW) {
            for (int column = 0; column < columns; ++column) {
                switch (sqlite3_column_type(statement, column)) {
                    case SQLITE_INTEGER:
                        benchmark::DoNotOptimize(sqlite3_column_int64(statement, column));
                        break;
                    case SQLITE_FLOAT:
                        benchmark::DoNotOptimize(sqlite3_column_double(statement, column));
                        break;
                    case SQLITE_NULL:
                        break;
                    default:
                        benchmark::DoNotOptimize(sqlite3_column_text(statement, column));
                        benchmark::DoNotOptimize(sqlite3_column_bytes(statement, column));
                }
            }
            ++rows;
        }
        sqlite3_reset(statement);
        if (rows != kPacket) state.SkipWithError("the packet is not full");
    }
    sqlite3_finalize(statement);
}

BENCHMARK_CAPTURE(ServerFirstPacket, Indexed, kIndexedCondition)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(RawFirstPacket, Indexed, kIndexedCondition)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ServerFirstPacket, Unrestricted, "")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(RawFirstPacket, Unrestricted, "")->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
