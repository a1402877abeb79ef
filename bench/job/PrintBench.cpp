// The query result printed as a list against its export, as a user does both in the job: PTCI08C.so
// loaded with dlopen and opened headless on CMSMR of 100,000 rows, with the Qt print backend without
// windows (as helm runs a script), so the list goes to a PDF file in the user's export folder. Every
// row is fetched before the timing, so both cases walk the same rows held in the grid's dataset.
//
//  - PrintList/100000: 打印 (miPrint), from the click to the question whether to open the PDF file.
//  - ExportList/100000: the baseline, the export with formats (miTable2Excel) of the same rows to an
//    .xlsx file, from the click to the question whether to open it.
//
// The time is the process's CPU time (the server runs in this process). Counter: the process's peak
// RSS; run each case in a process of its own (bench/run does) for a clean peak.
#include "bench/job/DemoInstallation.h"
#include "bench/job/JobHost.h"
#include "module/DLLController.h"
#include "platform/core/Variant.h"
#include "platform/db/ClientDataSet.h"
#include "platform/qt/QtPrinting.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/DBGrid.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/HeadlessBackend.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/Printing.h"
#include "server/module/ServerObjects.h"
#include "server/schema/StandardBackend.h"
#include "server/storage/Backend.h"
#include "server/storage/ServerConfig.h"
#include "tests/support/TestEnv.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace {

using platform::Variant;

constexpr const char* kCompany = bench::kDemoCompany;
constexpr const char* kUser = "QV";
constexpr int kRows = 100000;

// The demo installation with its rows (made in a child process, so that neither counts towards this
// process's peak), served in this process.
class PrintSetup {
  public:
    PrintSetup() : installation_(kRows) {
        registry_ = std::make_unique<testsupport::ScopedEnv>("QVR_REGISTRY", installation_.RegistryFile());
        backend_ = server::OpenConfiguredBackend(server::LoadServerConfig());
        server::RegisterServerObjects(backend_);
        auto ui = std::make_unique<platform::HeadlessBackend>();
        ui_ = ui.get();
        platform::Application().SetBackend(std::move(ui));
    }
    ~PrintSetup() { server::UnregisterServerObjects(); }
    PrintSetup(const PrintSetup&) = delete;
    PrintSetup& operator=(const PrintSetup&) = delete;

    platform::HeadlessBackend& Ui() { return *ui_; }
    /// Where the job writes the user's files.
    std::string ExportFolder() const { return installation_.Root() + "/client/c_data/" + kUser; }

  private:
    bench::DemoInstallation installation_;
    std::unique_ptr<testsupport::ScopedEnv> registry_;
    std::shared_ptr<server::Backend> backend_;
    platform::HeadlessBackend* ui_ = nullptr;
};

PrintSetup& ThePrintSetup() {
    static PrintSetup setup;
    return setup;
}

double PeakRssMiB() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// The files in the export folder; they are removed after each click.
int FilesWritten(const std::string& folder) {
    std::error_code error;
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        files += entry.is_regular_file() ? 1 : 0;
    }
    return files;
}

// The Qt print backend without windows, as helm installs it for a script, ready to write: its first
// PDF makes the GUI application.
class PrintBackendForRun {
  public:
    PrintBackendForRun() : previous_(platform::InstallQtPrinting(false)) {
        testsupport::TempDir scratch;
        platform::CurrentPrintBackend().WritePdf(platform::PrintDocument{}, scratch.file("first.pdf"));
    }
    ~PrintBackendForRun() { platform::SetPrintBackend(std::move(previous_)); }
    PrintBackendForRun(const PrintBackendForRun&) = delete;
    PrintBackendForRun& operator=(const PrintBackendForRun&) = delete;

  private:
    std::unique_ptr<platform::PrintBackend> previous_;
};

// Arg: the rows. The job opened, every row fetched; each iteration clicks `item` and answers No to
// the question whether to open the file it wrote.
void ClickOverEveryRow(benchmark::State& state, const char* item) {
    PrintSetup& setup = ThePrintSetup();
    std::unique_ptr<module::TDLLBaseController> controller(bench::ModuleEntry()());
    controller->Manager = bench::NewManager(kUser, kCompany);
    if (controller->Initialize(Variant::ArrayOf({kUser, kCompany, kCompany, 0, ""})) != 0) {
        state.SkipWithError("the job did not open");
        return;
    }
    controller->SetVisible(-1);
    auto* form =
        dynamic_cast<platform::TCustomForm*>(platform::Application().FindWindow(controller->GetHandle()));
    const auto* grid = form ? dynamic_cast<platform::TCustomDBGrid*>(form->FindComponent("gdHead")) : nullptr;
    auto* rows = grid ? dynamic_cast<platform::TClientDataSet*>(grid->DataSet()) : nullptr;
    auto* menuItem = form ? dynamic_cast<platform::TMenuItem*>(form->FindComponent(item)) : nullptr;
    if (!rows || !menuItem) {
        state.SkipWithError("the job has no grid or no such command");
        return;
    }
    while (!rows->AllRowsFetched() && rows->GetNextPacket() > 0) {
    }
    if (rows->RecordCount() != state.range(0)) {
        state.SkipWithError("not every row is in the grid");
        return;
    }
    // For a print, the print backend and the offscreen GUI application it makes for the PDF writer,
    // for this run only (Qt cannot end that application once the program exits), before the timing.
    std::optional<PrintBackendForRun> printing;
    if (std::string_view(item) == "miPrint") printing.emplace();
    const std::string folder = setup.ExportFolder();
    for (auto _ : state) {
        setup.Ui().AnswerNextDialog(platform::mrNo);
        menuItem->Click();
        state.PauseTiming();
        const bool written = setup.Ui().PendingAnswers() == 0 && FilesWritten(folder) == 1;
        std::error_code error;
        std::filesystem::remove_all(folder, error);
        state.ResumeTiming();
        if (!written) {
            state.SkipWithError("no file was written, or the job asked something else");
            break;
        }
    }
    state.counters["peak_rss_MiB"] = PeakRssMiB();
    controller.reset();
    platform::Application().ProcessMessages();
}

void BM_PrintList(benchmark::State& state) {
    ClickOverEveryRow(state, "miPrint");
}
BENCHMARK(BM_PrintList)->Arg(kRows)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->Iterations(1);

void BM_ExportList(benchmark::State& state) {
    ClickOverEveryRow(state, "miTable2Excel");
}
BENCHMARK(BM_ExportList)->Arg(kRows)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
