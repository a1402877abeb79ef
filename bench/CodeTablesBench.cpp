// The GB/BIG5 table converter against a plain iconv code-page conversion (936 -> wide -> 950 and back)
// of the same 10 MB of mixed text, with a complete generated "Language" table.
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "framework/language/CodeTables.h"
#include "platform/core/CodePage.h"
#include "tests/support/TestInstallation.h"
#include "tools/LanguageTable.h"

namespace {

constexpr size_t kTextBytes = 10 << 20;

/// ASCII words and runs of common GB2312 characters (lead bytes 0xB0-0xD6), as business texts mix them.
const std::string& MixedGbText() {
    static const std::string text = [] {
        std::mt19937 random(20240505);
        const auto between = [&random](int low, int high) {
            return low + static_cast<int>(random() % (high - low + 1));
        };
        std::string mixed;
        mixed.reserve(kTextBytes + 32);
        while (mixed.size() < kTextBytes) {
            if (between(0, 2) == 0) {
                for (int n = between(3, 8); n > 0; --n) mixed += static_cast<char>(between('a', 'z'));
                mixed += ' ';
            } else {
                for (int n = between(1, 6); n > 0; --n) {
                    mixed += static_cast<char>(between(0xB0, 0xD6));
                    mixed += static_cast<char>(between(0xA1, 0xFE));
                }
            }
        }
        return mixed;
    }();
    return text;
}

const std::string& MixedBig5Text() {
    static const std::string text = framework::GBToBig5Text(MixedGbText());
    return text;
}

std::string IconvConvert(const std::string& text, unsigned from, unsigned to) {
    return platform::WideToMultiByte(to, platform::MultiByteToWide(from, text).value()).value();
}

void BM_TableGbToBig5(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(framework::GBToBig5Text(MixedGbText()));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * MixedGbText().size()));
}

void BM_IconvGbToBig5(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(IconvConvert(MixedGbText(), 936, 950));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * MixedGbText().size()));
}

void BM_TableBig5ToGb(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(framework::Big5ToGBText(MixedBig5Text()));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * MixedBig5Text().size()));
}

void BM_IconvBig5ToGb(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(IconvConvert(MixedBig5Text(), 950, 936));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * MixedBig5Text().size()));
}

BENCHMARK(BM_TableGbToBig5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IconvGbToBig5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TableBig5ToGb)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IconvBig5ToGb)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // A private installation whose table the converter loads once, before any timing.
    const testsupport::TestInstallation install;
    install.writeFile("client/Language", tools::GenerateLanguageTable());
    framework::LoadCodeTables();

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
