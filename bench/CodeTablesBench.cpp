// The GB/BIG5 table converter, and the code pages' own conversion from wide text, each against raw
// iconv(3) over the same 10 MB of mixed text in one call, with a complete generated "Language" table.
// Many common GB characters have no BIG5 code, so the raw baselines drop them (//IGNORE): that is the
// fastest iconv can go over such text.
#include <benchmark/benchmark.h>

#include <iconv.h>

#include <bit>
#include <cerrno>
#include <random>
#include <stdexcept>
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

const std::u16string& MixedWideText() {
    static const std::u16string text =
        platform::MultiByteToWide(platform::kCodePageGb, MixedGbText()).value();
    return text;
}

/// The whole input through one iconv descriptor, as a program that needs no fallback would convert it.
std::string RawIconv(const char* to, const char* from, std::string_view input) {
    const iconv_t descriptor = iconv_open(to, from);
    if (descriptor == reinterpret_cast<iconv_t>(-1))
        throw std::runtime_error(std::string("iconv_open ") + to);
    std::string output(2 * input.size() + 16, '\0');
    char* in = const_cast<char*>(input.data());
    size_t inLeft = input.size();
    char* out = output.data();
    size_t outLeft = output.size();
    // With //IGNORE, glibc converts everything it can and then reports EILSEQ for what it dropped.
    while (iconv(descriptor, &in, &inLeft, &out, &outLeft) == static_cast<size_t>(-1) && inLeft > 0) {
        if (errno != EILSEQ) break;
    }
    output.resize(output.size() - outLeft);
    iconv_close(descriptor);
    return output;
}

std::string_view BytesOf(std::u16string_view wide) {
    return {reinterpret_cast<const char*>(wide.data()), wide.size() * sizeof(char16_t)};
}

const char* WideEncoding() {
    return std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";
}

void BM_TableGbToBig5(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(framework::GBToBig5Text(MixedGbText()));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * MixedGbText().size()));
}

void BM_RawIconvGbToBig5(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(RawIconv("CP950//IGNORE", "CP936", MixedGbText()));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * MixedGbText().size()));
}

void BM_TableBig5ToGb(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(framework::Big5ToGBText(MixedBig5Text()));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * MixedBig5Text().size()));
}

void BM_RawIconvBig5ToGb(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(RawIconv("CP936//IGNORE", "CP950", MixedBig5Text()));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * MixedBig5Text().size()));
}

// The wide text to a code page given as the argument: to BIG5, each character it lacks becomes '?'
// (or its linked pair) in place; back to GB, every character has its code.
void BM_WideToMultiByte(benchmark::State& state) {
    const auto codePage = static_cast<unsigned>(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(platform::WideToMultiByte(codePage, MixedWideText()));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * MixedGbText().size()));
}

void BM_RawIconvWideTo(benchmark::State& state) {
    const std::string target = "CP" + std::to_string(state.range(0)) + "//IGNORE";
    for (auto _ : state)
        benchmark::DoNotOptimize(RawIconv(target.c_str(), WideEncoding(), BytesOf(MixedWideText())));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * MixedGbText().size()));
}

BENCHMARK(BM_TableGbToBig5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawIconvGbToBig5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TableBig5ToGb)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawIconvBig5ToGb)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WideToMultiByte)
    ->Arg(platform::kCodePageBig5)
    ->Arg(platform::kCodePageGb)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawIconvWideTo)
    ->Arg(platform::kCodePageBig5)
    ->Arg(platform::kCodePageGb)
    ->Unit(benchmark::kMillisecond);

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
