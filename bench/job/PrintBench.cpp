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
#include "server/storage/Database.h"
#include "server/storage/Query.h"
#include "server/storage/ServerConfig.h"
#include "server/storage/TransactionGuard.h"
#include "tests/support/TestEnv.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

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

constexpr const char* kCompany = "ZEDuvo65";
constexpr const char* kUser = "QV";
constexpr const char* kKinds = "123456789ABCDEF";
constexpr int kRows = 100000;

// CMSMR holding `rows` rows: the fifteen kinds in turn, six-digit codes, Chinese names.
void FillPrintedRows(const std::string& dataFolder, int rows) {
    const auto backend = server::OpenSqliteBackend(dataFolder);
    const auto company = backend->OpenCompany(kCompany);
    server::TransactionGuard transaction(*company);
    server::ExecuteWrite(*company, "DELETE FROM CMSMR");
    const auto insert = company->Prepare(
        "INSERT INTO CMSMR (MR001, MR002, MR003, MR004, MR005, COMPANY, CREATOR, USR_GROUP, CREATE_DATE, "
        "FLAG) VALUES (?, ?, ?, ?, ?, 'ZEDuvo65', 'QV', 'DS', '20240209101500000', 1)");
    for (int i = 0; i < rows; ++i) {
        char code[12];
        std::snprintf(code, sizeof code, "%06d", i / 15);
        const std::u16string number = std::u16string(u"分类") + std::u16string(code, code + 6);
        server::BindAll(*insert, {std::string(1, kKinds[i % 15]), std::string(code), Variant(number),
                                  Variant(u"交易对象" + number + u"全称"), "remark"});
        insert->Step();
        insert->Reset();
    }
    transaction.Commit();
}

// The demo installation with its rows, made in a child process so that neither counts towards this
// process's peak, and served in this process.
class PrintSetup {
  public:
    PrintSetup() : root_(dir_.file("demo")) {
        std::fflush(nullptr);
        const pid_t child = ::fork();
        if (child < 0) throw std::runtime_error("fork failed");
        if (child == 0) {
            int status = 1;
            try {
                const std::string command =
                    std::string("'") + QVR_QVTOOL_FILE + "' demo-init '" + root_ + "' > /dev/null";
                if (std::system(command.c_str()) == 0) {
                    FillPrintedRows(root_ + "/server/Data/", kRows);
                    status = 0;
                }
            } catch (const std::exception& error) {
                std::fprintf(stderr, "bench_print: %s\n", error.what());
            }
            std::fflush(nullptr);
            ::_exit(status);
        }
        int status = 0;
        if (::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
            throw std::runtime_error("cannot make the demo installation in " + root_);
        registry_ = std::make_unique<testsupport::ScopedEnv>("QVR_REGISTRY", root_ + "/registry.ini");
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
    std::string ExportFolder() const { return root_ + "/client/c_data/" + kUser; }

  private:
    testsupport::TempDir dir_;
    std::string root_;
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
