// The client dataset against raw baselines:
//  - opening costs one packet whatever the provider holds (1,000 vs 1,000,000 rows), next to the bare
//    provider call;
//  - FindKey on an index is a binary search (compare std::lower_bound on sorted strings), Locate a
//    scan (compare std::find);
//  - appending and posting rows, then building the delta: rows per second and memory per row.
#include "platform/db/ClientDataSet.h"
#include "platform/db/Field.h"
#include "platform/db/MemoryProvider.h"
#include "platform/db/ProviderProtocol.h"
#include "platform/db/SocketConnection.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace platform;

// Gives each i its own key: i % 100000 as five zero-padded digits after A, then i / 100000
// appended when it is nonzero. For example, 42 gives A00042 and 999999 gives A999999, at most
// seven characters. Below 100,000 the string order follows i; above it, it does not: A000001 (i =
// 100000) sorts between A00000 and A00001.
std::string Code(int i) {
    char code[8];
    std::snprintf(code, sizeof code, "A%05d", i % 100000);
    return std::string(code) + (i >= 100000 ? std::to_string(i / 100000) : "");
}

/// A provider "pvdMain" of `rows` rows (key CODE), built once per size.
std::shared_ptr<MemoryProvider> Provider(int rows) {
    // Cached per row count for the whole process, so the million-row table is built once and
    // shared by every benchmark that asks for that size. built[rows] creates an empty pointer on
    // first use, which is then filled in place.
    static std::map<int, std::shared_ptr<MemoryProvider>> built;
    auto& provider = built[rows];
    if (provider) return provider;
    provider = std::make_shared<MemoryProvider>();
    provider->AddTable("pvdMain",
                       {TFieldDef("CODE", ftString, 8, true), TFieldDef("NAME", ftString, 20),
                        TFieldDef("QTY", ftInteger), TFieldDef("PRICE", ftFloat)},
                       {"CODE"});
    for (int i = 0; i < rows; ++i) {
        const std::string code = Code(i);
        // The ASCII code is widened character by character into UTF-16; QTY is i and PRICE is i *
        // 0.5.
        provider->AddRow("pvdMain", {Variant(std::u16string(code.begin(), code.end())), Variant(u"item name"),
                                     Variant(i), Variant(i * 0.5)});
    }
    return provider;
}

/// A client dataset on the provider, not yet open.
struct Client {
    // Only wires the dataset to the provider through the connection; each benchmark sets its own
    // options before calling Open.
    explicit Client(int rows) {
        connection.SetAppServer(Variant(Provider(rows)));
        dataSet.SetRemoteServer(&connection);
        dataSet.SetProviderName("pvdMain");
    }
    // The connection is declared first, so it is destroyed after the dataset that holds a pointer
    // to it.
    TSocketConnection connection{nullptr};
    TClientDataSet dataSet{nullptr};
};

// ---- (a) time to the first packet

void BM_OpenFirstPacket(benchmark::State& state) {
    Client client(static_cast<int>(state.range(0)));
    // With 1,000-row packets, Open fetches one packet, so the time should not grow with the
    // provider's size. The Close in each iteration makes the next Open fetch again.
    client.dataSet.SetPacketRecords(1000);
    for (auto _ : state) {
        client.dataSet.Open();
        benchmark::DoNotOptimize(client.dataSet.RecordCount());
        client.dataSet.Close();
    }
    state.counters["provider_rows"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_OpenFirstPacket)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

void BM_BaselineProviderCall(benchmark::State& state) {
    const Variant server(Provider(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        // The provider call alone, asking for 1,000 records with metadata and reset, at the same
        // two sizes as BM_OpenFirstPacket. The arguments are rebuilt inside the timed loop.
        std::vector<Variant> args{Variant(u"pvdMain"), Variant(1000), Variant(0),
                                  Variant(wire::kWithMetaData | wire::kReset)};
        benchmark::DoNotOptimize(OleCall(server, wire::kGetRecords, args));
    }
}
BENCHMARK(BM_BaselineProviderCall)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

// ---- (b) searching fetched rows

/// Keys to search for, spread over the table.
std::vector<std::string> Probes(int rows) {
    // A fixed seed gives every benchmark of the same size the same 256 keys. Picks lie in
    // 0..rows-1, so each probe names an existing row, and rows must be at least 1.
    std::mt19937 random(42);
    std::uniform_int_distribution<int> pick(0, rows - 1);
    std::vector<std::string> probes(256);
    for (auto& probe : probes) probe = Code(pick(random));
    return probes;
}

void BM_FindKey(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    Client client(rows);
    // The index is set before Open; probes then cycle through the 256 keys as next % 256.
    client.dataSet.SetIndexFieldNames("CODE");
    client.dataSet.Open();
    const std::vector<std::string> probes = Probes(rows);
    size_t next = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(client.dataSet.FindKey({Variant(probes[next++ % probes.size()])}));
    state.SetComplexityN(rows);
}
// Runs at 1,000, 10,000 and 100,000 rows and fits the times to log N through SetComplexityN.
BENCHMARK(BM_FindKey)->RangeMultiplier(10)->Range(1000, 100000)->Complexity(benchmark::oLogN);

void BM_Locate(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    Client client(rows);
    // With no index set, Locate is timed as a scan, and its times are fitted to N over the same
    // three sizes.
    client.dataSet.Open();
    const std::vector<std::string> probes = Probes(rows);
    size_t next = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(client.dataSet.Locate("CODE", Variant(probes[next++ % probes.size()]), {}));
    state.SetComplexityN(rows);
}
BENCHMARK(BM_Locate)->RangeMultiplier(10)->Range(1000, 100000)->Complexity(benchmark::oN);

void BM_BaselineLowerBound(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    std::vector<std::string> codes;
    for (int i = 0; i < rows; ++i) codes.push_back(Code(i));
    // The codes below 100,000 are already in order. The sort runs before timing and only
    // guarantees lower_bound's sorted input.
    std::sort(codes.begin(), codes.end());
    const std::vector<std::string> probes = Probes(rows);
    size_t next = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            std::lower_bound(codes.begin(), codes.end(), probes[next++ % probes.size()]));
}
BENCHMARK(BM_BaselineLowerBound)->Arg(100000);

void BM_BaselineFind(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    std::vector<std::string> codes;
    for (int i = 0; i < rows; ++i) codes.push_back(Code(i));
    const std::vector<std::string> probes = Probes(rows);
    size_t next = 0;
    // The codes stay in insertion order; with uniform probes, std::find compares about half of the
    // 100,000 codes on average.
    for (auto _ : state)
        benchmark::DoNotOptimize(std::find(codes.begin(), codes.end(), probes[next++ % probes.size()]));
}
BENCHMARK(BM_BaselineFind)->Arg(100000);

// ---- (c) appending in memory and building the delta

void BM_AppendPostAndBuildDelta(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    size_t rowBytes = 0;
    size_t deltaBytes = 0;
    for (auto _ : state) {
        // uordblks is glibc's count of heap bytes in use. Differences taken around the rows and
        // around Delta give bytes per row: for example, a rise of 30,000,000 over 100,000 rows is
        // 300 bytes.
        const size_t before = mallinfo2().uordblks;
        // Built inside the loop, so each iteration starts empty and its destruction is timed too.
        TClientDataSet dataSet(nullptr);
        dataSet.FieldDefs()->Add("CODE", ftString, 8, true);
        dataSet.FieldDefs()->Add("NAME", ftString, 20);
        dataSet.FieldDefs()->Add("QTY", ftInteger);
        dataSet.FieldDefs()->Add("PRICE", ftFloat);
        dataSet.CreateDataSet();
        // The field pointers are looked up once and reused for every appended row.
        TField* code = dataSet.FieldByName("CODE");
        TField* name = dataSet.FieldByName("NAME");
        TField* qty = dataSet.FieldByName("QTY");
        TField* price = dataSet.FieldByName("PRICE");
        for (int i = 0; i < rows; ++i) {
            dataSet.Append();
            code->SetAsString(Code(i));
            name->SetAsString("item name");
            qty->SetAsInteger(i);
            price->SetAsFloat(i * 0.5);
            dataSet.Post();
        }
        const size_t withRows = mallinfo2().uordblks;
        const Variant delta = dataSet.Delta();
        benchmark::DoNotOptimize(delta);
        // Only the last iteration's figures reach the counters.
        rowBytes = (withRows - before) / static_cast<size_t>(rows);
        deltaBytes = (mallinfo2().uordblks - withRows) / static_cast<size_t>(rows);
    }
    state.SetItemsProcessed(state.iterations() * rows);
    // The peak is reached with the rows and their delta both alive.
    state.counters["row_bytes"] = static_cast<double>(rowBytes);
    state.counters["delta_bytes"] = static_cast<double>(deltaBytes);
    state.counters["peak_bytes_per_row"] = static_cast<double>(rowBytes + deltaBytes);
}
BENCHMARK(BM_AppendPostAndBuildDelta)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_BaselineVectorOfRows(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    for (auto _ : state) {
        // The same four values per row in plain vectors, with no reserve, so vector growth and the
        // table's destruction at the end of each iteration are both timed.
        std::vector<std::vector<Variant>> table;
        for (int i = 0; i < rows; ++i)
            table.push_back({Variant(Code(i)), Variant("item name"), Variant(i), Variant(i * 0.5)});
        benchmark::DoNotOptimize(table.data());
    }
    state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_BaselineVectorOfRows)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
