// The query result exports, 100,000 rows of 6 columns (codes, names in Chinese, a kind, an integer
// and two quantities with registered decimals, some negative):
//  - BM_ExportWithFormats: the data module's export with formats through the spreadsheet engine
//    (Excel.Application), the rows fetched before, against BM_LibxlsxwriterDirect, the same cells and
//    formats written straight with libxlsxwriter in constant-memory mode; BM_ExportWithFormatsAfterQuery
//    the same export right after a query, fetching the rows as it goes;
//  - BM_ExportToXls: the export without formats (the BIFF8 writer), rows per second;
//  - BM_ExportWithFormatsAndProgress: the same export with the progress window shown in the Qt view
//    (offscreen), whose painting must cost less than 5 % of the export, against
//    BM_ExportWithFormatsInQtView, the export in the same Qt view without the window.
// Every case reports the process's peak RSS; run each in a process of its own for a clean peak
// (bench/export/run).
#include "framework/data/DataModuleHost.h"
#include "framework/data/SingleCD.h"
#include "framework/forms/ShowStatusCF.h"
#include "platform/core/CodePage.h"
#include "platform/core/Variant.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/MemoryProvider.h"
#include "platform/db/SocketConnection.h"
#include "platform/db/wwClientDataSet.h"
#include "platform/qt/QtBackend.h"
#include "platform/qt/QtHost.h"
#include "platform/spreadsheet/SpreadsheetEngine.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/HeadlessBackend.h"
#include "tests/support/TestInstallation.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <xlsxwriter.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace platform;

constexpr int kRows = 100000;

struct Row {
    std::string code, name, kind;
    int32_t quantity;
    double price, amount;
};

const std::vector<Row>& Rows() {
    static const std::vector<Row> rows = [] {
        static const char* const kNames[] = {"直接销售", "授权经销商", "网络电商平台", "进出口贸易商"};
        std::vector<Row> made;
        made.reserve(kRows);
        for (int i = 0; i < kRows; ++i) {
            char code[12];
            std::snprintf(code, sizeof code, "C%06d", i);
            made.push_back({code, kNames[i % 4] + std::to_string(i),
                            std::string(1, static_cast<char>('1' + i % 9)), i % 1000, i * 0.25,
                            (i % 7 == 0 ? -1 : 1) * i * 1.5});
        }
        return made;
    }();
    return rows;
}

double PeakRssMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

std::shared_ptr<MemoryProvider> Provider() {
    auto provider = std::make_shared<MemoryProvider>();
    provider->AddTable("pvdMain",
                       {TFieldDef("CODE", ftString, 10, true), TFieldDef("NAME", ftString, 40),
                        TFieldDef("KIND", ftString, 1), TFieldDef("QTY", ftInteger),
                        TFieldDef("PRICE", ftFloat), TFieldDef("AMOUNT", ftFloat)},
                       {"CODE"});
    for (const Row& row : Rows())
        provider->AddRow("pvdMain", {Variant(Utf8ToWide(row.code)), Variant(Utf8ToWide(row.name)),
                                     Variant(Utf8ToWide(row.kind)), Variant(row.quantity), Variant(row.price),
                                     Variant(row.amount)});
    return provider;
}

// The form's side: no messages (the open question answered No) and, when asked, the progress window.
class BenchHost : public framework::TDataModuleHost {
  public:
    explicit BenchHost(bool progress) : progress_(progress) {}
    framework::TEditState CurrentEditState() const override { return framework::esBrowse; }
    TModalResult ShowHostMessage(const std::string&, TMsgDlgType, TMsgDlgButtons) override { return mrNo; }
    void BeginProgress(const std::string& text, int maximum) override {
        if (!progress_) return;
        window_ = Create<framework::TfrmShowStatus>(nullptr);
        window_->Start(text, 0, maximum);
    }
    void UpdateProgress(int position, int maximum) override {
        if (window_) window_->SetProgress(position, maximum);
    }
    void StepProgress() override {
        if (window_) window_->Step();
    }
    void EndProgress() override {
        if (!window_) return;
        window_->Finish();
        Free(window_);
        window_ = nullptr;
    }

  private:
    bool progress_;
    framework::TfrmShowStatus* window_ = nullptr;
};

// A data module whose result is the 100,000 rows: fetched in packets as a query gives them, or
// (`fetched`) all fetched before the export, so that it measures the export alone.
struct ExportSession {
    explicit ExportSession(bool fetched) {
        connection.SetAppServer(Variant(Provider()));
        module = std::make_unique<framework::TdmSingle>(nullptr);
        module->cdsMain->SetRemoteServer(&connection);
        module->cdsMain->SetProviderName("pvdMain");
        module->cdsMain->SetPacketRecords(1000);
        module->cdsMain->Open();
        if (fetched) module->FetchAll(module->cdsMain);
        module->QuantityDecimals().Add("2=PRICE,AMOUNT");
    }
    TSocketConnection connection{nullptr};
    std::unique_ptr<framework::TdmSingle> module;
};

// A throw-away installation whose client folder takes the files; the Qt view for the progress case.
struct Environment {
    Environment() {
        spreadsheet::RegisterSpreadsheetEngine();
        Application().SetBackend(std::make_unique<HeadlessBackend>());
    }
    testsupport::TestInstallation installation;
};

// Where the export runs: headless, in the Qt view, or in the Qt view with the progress window shown.
enum class View { headless, qt, qtWithProgress };

void ExportWithFormats(benchmark::State& state, View view, bool fetched) {
    Environment environment;
    std::optional<QtApplication> qt;
    static int argc = 1;
    static char program[] = "bench_export";
    static char* argv[] = {program, nullptr};
    if (view != View::headless) {
        qt.emplace(argc, argv);
        InstallQtBackend();
        // The first window of a process loads the fonts and styles; that is the view's start, not
        // the cost of showing progress, so one window is shown before the timing starts.
        BenchHost warmUp(true);
        warmUp.BeginProgress("warm-up", 1);
        warmUp.EndProgress();
    }
    std::unique_ptr<ExportSession> session;
    BenchHost host(view == View::qtWithProgress);
    for (auto _ : state) {
        state.PauseTiming();
        session.reset();
        session = std::make_unique<ExportSession>(fetched);
        session->module->SetFormHost(&host);
        state.ResumeTiming();
        if (!session->module->ExportToExcel(session->module->cdsMain, nullptr, true))
            state.SkipWithError("export failed");
    }
    session.reset();
    Application().SetBackend(std::make_unique<HeadlessBackend>());
    state.counters["rows_per_s"] = benchmark::Counter(kRows, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["peak_rss_MiB"] = PeakRssMiB();
}

// The rows all fetched before: the export against libxlsxwriter alone.
void BM_ExportWithFormats(benchmark::State& state) {
    ExportWithFormats(state, View::headless, true);
}
BENCHMARK(BM_ExportWithFormats)->Unit(benchmark::kMillisecond)->Iterations(3);

// The first packet fetched, as after a query: the export fetches the other 99,000 rows.
void BM_ExportWithFormatsAfterQuery(benchmark::State& state) {
    ExportWithFormats(state, View::headless, false);
}
BENCHMARK(BM_ExportWithFormatsAfterQuery)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ExportWithFormatsAndProgress(benchmark::State& state) {
    ExportWithFormats(state, View::qtWithProgress, true);
}
BENCHMARK(BM_ExportWithFormatsAndProgress)->Unit(benchmark::kMillisecond)->Iterations(3);
// The Qt view running (its threads, a window shown before), no progress window: what the window adds
// to the export is measured against this.
void BM_ExportWithFormatsInQtView(benchmark::State& state) {
    ExportWithFormats(state, View::qt, true);
}
BENCHMARK(BM_ExportWithFormatsInQtView)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same workbook straight through libxlsxwriter: texts in text format, integers "0_ ", the two
// quantities "#,##0.00_ " in the sheet's font, negatives red.
void BM_LibxlsxwriterDirect(benchmark::State& state) {
    testsupport::TempDir dir;
    const std::vector<Row>& rows = Rows();
    for (auto _ : state) {
        lxw_workbook_options options{};
        options.constant_memory = LXW_TRUE;
        lxw_workbook* book = workbook_new_opt(dir.file("direct.xlsx").c_str(), &options);
        lxw_worksheet* sheet = workbook_add_worksheet(book, "PTCI08");
        lxw_format* text = workbook_add_format(book);
        format_set_num_format(text, "@");
        lxw_format* integer = workbook_add_format(book);
        format_set_num_format(integer, "0_ ");
        const auto number = [book](bool negative) {
            lxw_format* format = workbook_add_format(book);
            format_set_num_format(format, "#,##0.00_ ");
            format_set_font_name(format, "Calibri");
            format_set_font_size(format, 11);
            if (negative) format_set_font_color(format, 0xFF0000);
            return format;
        };
        lxw_format* positive = number(false);
        lxw_format* negative = number(true);
        const char* const labels[] = {"CODE", "NAME", "KIND", "QTY", "PRICE", "AMOUNT"};
        for (lxw_col_t column = 0; column < 6; ++column)
            worksheet_write_string(sheet, 0, column, labels[column], text);
        for (size_t i = 0; i < rows.size(); ++i) {
            const Row& row = rows[i];
            const auto at = static_cast<lxw_row_t>(i + 1);
            worksheet_write_string(sheet, at, 0, row.code.c_str(), text);
            worksheet_write_string(sheet, at, 1, row.name.c_str(), text);
            worksheet_write_string(sheet, at, 2, row.kind.c_str(), text);
            worksheet_write_number(sheet, at, 3, row.quantity, integer);
            worksheet_write_number(sheet, at, 4, row.price, row.price < 0 ? negative : positive);
            worksheet_write_number(sheet, at, 5, row.amount, row.amount < 0 ? negative : positive);
        }
        if (workbook_close(book) != LXW_NO_ERROR) state.SkipWithError("libxlsxwriter failed");
    }
    state.counters["rows_per_s"] = benchmark::Counter(kRows, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["peak_rss_MiB"] = PeakRssMiB();
}
BENCHMARK(BM_LibxlsxwriterDirect)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ExportToXls(benchmark::State& state) {
    Environment environment;
    std::unique_ptr<ExportSession> session;
    BenchHost host(false);
    for (auto _ : state) {
        state.PauseTiming();
        session.reset();
        session = std::make_unique<ExportSession>(true);
        session->module->SetFormHost(&host);
        state.ResumeTiming();
        if (!session->module->ExportToXlsFile(session->module->cdsMain, nullptr, false))
            state.SkipWithError("export failed");
    }
    session.reset();
    state.counters["rows_per_s"] = benchmark::Counter(kRows, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["peak_rss_MiB"] = PeakRssMiB();
}
BENCHMARK(BM_ExportToXls)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
