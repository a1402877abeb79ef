// Quick locate against a raw baseline: a whole forward search over 100,000 fetched rows that finds
// nothing (the dataset's rows read for display, each column text folded and compared), versus a plain
// loop of substring tests over the same column texts already in memory. Plain rules and smart
// matching (pinyin initials, traditional and full-width forms) each.
#include "framework/query/QvSearch.h"
#include "framework/query/QvSearchMatch.h"
#include "platform/core/CodePage.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/vcl/wwDBGrid.h"

#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace platform;

constexpr int kRows = 100000;

std::string Gb(const char* utf8) {
    return WideToMultiByte(kCodePageGb, Utf8ToWide(utf8)).value();
}

// The searched texts occur in no row, so the search reads every row: Chinese (the common case) or
// letters, which the column texts are upper-cased for.
const std::string& Missing(bool letters = false) {
    static const std::string chinese = Gb("无此客户");
    static const std::string latin = "Nowhere";
    return letters ? latin : chinese;
}

/// 100,000 rows of classification-like names ("直销渠道 17", "Ｓｈｅｎｚｈｅｎ 42"), a grid over them and the
/// locate component searching that grid; built once.
struct Rows {
    Rows() {
        dataSet = std::make_unique<TClientDataSet>(nullptr);
        dataSet->FieldDefs()->Add("CODE", ftString, 8);
        dataSet->FieldDefs()->Add("NAME", ftString, 30);
        dataSet->CreateDataSet();
        const std::array<std::string, 8> names = {Gb("直销渠道"),     Gb("经销商"),   Gb("電商平台"),
                                                  Gb("生产厂商"),     Gb("华东地区"), Gb("Ｓｈｅｎｚｈｅｎ"),
                                                  Gb("进出口贸易商"), "Retail"};
        TField* code = dataSet->FieldByName("CODE");
        TField* name = dataSet->FieldByName("NAME");
        for (int i = 0; i < kRows; ++i) {
            dataSet->Append();
            code->SetAsString("C" + std::to_string(i));
            name->SetAsString(names[i % names.size()] + " " + std::to_string(i % 997));
            dataSet->Post();
        }
        dataSet->First();
        source = std::make_unique<TDataSource>(nullptr);
        source->SetDataSet(dataSet.get());
        grid = std::make_unique<TwwDBGrid>(nullptr);
        grid->SetDataSource(source.get());
        search = std::make_unique<framework::TqvSearchDialog>(nullptr);
        search->SetSearchGrid(grid.get());
        for (dataSet->First(); !dataSet->Eof(); dataSet->Next()) texts.push_back(name->DisplayText());
        dataSet->First();
    }

    std::unique_ptr<TClientDataSet> dataSet;
    std::unique_ptr<TDataSource> source;
    std::unique_ptr<TwwDBGrid> grid;
    std::unique_ptr<framework::TqvSearchDialog> search;
    /// The column texts as the grid shows them, for the baseline.
    std::vector<std::string> texts;
};

Rows& Shared() {
    static Rows rows;
    return rows;
}

void BM_LocateWholeForwardSearch(benchmark::State& state) {
    Rows& rows = Shared();
    framework::TSearchRequest request;
    request.fieldName = "NAME";
    request.text = Missing(state.range(1) != 0);
    request.fromBeginning = true;
    request.rules.smart = state.range(0) != 0;
    // The first smart search loads ICU's transforms and learns the characters: not what is measured.
    rows.search->Locate(request);
    for (auto _ : state) benchmark::DoNotOptimize(rows.search->Locate(request));
    state.counters["rows"] = kRows;
    state.SetItemsProcessed(state.iterations() * kRows);
    state.SetLabel(std::string(request.rules.smart ? "smart" : "plain") +
                   (state.range(1) ? ", letters" : ""));
}
BENCHMARK(BM_LocateWholeForwardSearch)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond);

// The comparison alone: the matcher over the same texts as the baseline, each folded as a search does.
void BM_MatchSameTexts(benchmark::State& state) {
    const Rows& rows = Shared();
    framework::TSearchRules rules;
    rules.smart = state.range(0) != 0;
    SmartTextFolder folder(kCodePageGb);
    framework::TSearchMatcher matcher(Missing(state.range(1) != 0), rules, kCodePageGb, &folder);
    for (const std::string& text : rows.texts) matcher.Matches(text);
    for (auto _ : state) {
        int found = 0;
        for (const std::string& text : rows.texts) found += matcher.Matches(text);
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
    state.SetLabel(std::string(rules.smart ? "smart" : "plain") + (state.range(1) ? ", letters" : ""));
}
BENCHMARK(BM_MatchSameTexts)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond);

// The plain loop: each row's text read as the grid shows it (the cheapest way, without moving the
// cursor) and tested for the substring.
void BM_BaselineReadAndTest(benchmark::State& state) {
    Rows& rows = Shared();
    const TField& name = *rows.dataSet->FieldByName("NAME");
    const std::string& missing = Missing();
    for (auto _ : state) {
        int found = 0;
        for (int row = 0; row < rows.dataSet->RecordCount(); ++row) {
            rows.dataSet->SetActiveRow(row);
            found += rows.grid->FieldText(name).find(missing) != std::string::npos;
        }
        rows.dataSet->SetActiveRow(-1);
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_BaselineReadAndTest)->Unit(benchmark::kMillisecond);

void BM_BaselineSubstringLoop(benchmark::State& state) {
    const Rows& rows = Shared();
    const std::string& missing = Missing();
    for (auto _ : state) {
        int found = 0;
        for (const std::string& text : rows.texts) found += text.find(missing) != std::string::npos;
        benchmark::DoNotOptimize(found);
    }
    state.counters["rows"] = kRows;
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_BaselineSubstringLoop)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
