// The classification job as the shell runs it: PTCI08C.so loaded with dlopen, its controller driven
// in the shell's order (GetController, Manager, Initialize, SetVisible) against a demo installation
// served in this process, with the headless UI.
//
//  - OpenJob/<rows>: from GetController to the form shown, with CMSMR holding 100 and 1,000,000 rows.
//    Opening reads one packet only, so both should cost the same. Counters: rows the grid holds after
//    opening, the process's peak RSS and how much the opens added to it (run each size in a process
//    of its own for a clean peak: see bench/job/run).
//  - OpenJob/<rows>/<colours>: the same with colour management off (0) and on (1) for the user: with
//    it on, the colour rows of the demo's colour rules come packet by packet beside the main rows, so
//    the open should cost at most a fifth more, whatever the table holds.
//  - RecomputeUserField: a new record's short name changed again and again while a user-defined
//    field is computed from it by the server (the --showcase installation's UDF51, a count over
//    CMSMR); the time per iteration is the time per change.
//  - AddCodes/<codes>: 100 and 1,000 codes added through the keyboard as a user does (F5, then per
//    code: the kind's letter, Enter, the code, Enter, the short name, Enter, Enter, and Enter on the
//    remark saves and the form goes on with the next record). Items per second are codes saved per
//    second; the two sizes show that the rate holds. AddCodesWithoutHistory/1000: the same in a
//    company without the record history (its triggers dropped), which every
//    save writes otherwise; with it the rate should keep 0.9 of this.
//  - QueryContains/FirstPacket: over 1,000,000 rows, the query command with a 包含 (contains)
//    condition on the short name MR003, from F6 to the first packet in the grid's dataset (the query
//    dialog confirmed, the clause built, the server's guard and select, the packet read into the
//    dataset). QueryContains/Command: what the user waits for, F6 to the first screen with input
//    possible (the command returned). QueryContains/Counted: F6 to the record counter's count, which
//    the loop asks for after the first screen (a scan of the table for such a condition).
//    QueryContains/Sqlite3: the same SELECT's first packet through the plain SQLite C API, on a
//    connection of its own to the same database file. The form's cases time the process's CPU (the
//    server runs in it); compare them with the CPU column of the plain case. Target: the first packet
//    within 1.3x, the first screen within 1.2x.
//
// The installations are made in a child process (qvtool demo-init, then CMSMR filled in one
// transaction), so that neither the demo data nor the million rows count towards this process's peak.

#include "bench/job/DemoInstallation.h"
#include "bench/job/JobHost.h"
#include "module/DLLController.h"
#include "platform/core/DesignText.h"
#include "platform/core/Variant.h"
#include "platform/db/DataSet.h"
#include "platform/db/Field.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Control.h"
#include "platform/vcl/DBGrid.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/HeadlessBackend.h"
#include "platform/vcl/StatusBar.h"
#include "platform/vcl/Keys.h"
#include "platform/vcl/StringAlignGrid.h"
#include "platform/vcl/UserInput.h"
#include "server/module/ServerObjects.h"
#include "server/schema/CompanySchema.h"
#include "server/schema/StandardBackend.h"
#include "server/sql/ProviderQuery.h"
#include "server/storage/Backend.h"
#include "server/storage/Database.h"
#include "server/storage/Query.h"
#include "server/storage/ServerConfig.h"
#include "server/storage/TableDef.h"
#include "server/storage/TransactionGuard.h"
#include "tests/support/TestEnv.h"

#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>

namespace {

using platform::Variant;

constexpr const char* kCompany = bench::kDemoCompany;
constexpr const char* kUser = "QV";
constexpr const char* kKinds = bench::kDemoKinds;

// ---- the installation

// One installation per size (showcase, history), made the first time it is asked for.
using bench::DemoInstallation;

DemoInstallation& InstallationOf(int rows, bool showcase = false, bool history = true) {
    static std::map<std::tuple<int, bool, bool>, std::unique_ptr<DemoInstallation>> made;
    auto& installation = made[{rows, showcase, history}];
    if (!installation) installation = std::make_unique<DemoInstallation>(rows, showcase, history);
    return *installation;
}

// Colour management switched on or off for the user in every program, as the options dialog does.
void SetColourManagement(server::Backend& backend, bool on) {
    const auto system = backend.OpenSystem();
    server::TransactionGuard transaction(*system);
    server::ExecuteWrite(*system,
                         "DELETE FROM USER_SETTINGS WHERE USER_ID = ? AND SETTING = 'InputSettings003' "
                         "AND ITEM = 'IsColorManage'",
                         {kUser});
    server::ExecuteWrite(*system,
                         "INSERT INTO USER_SETTINGS (COMPANY_ID, USER_ID, PROGRAM_ID, SETTING, ITEM, VALUE) "
                         "VALUES (?, ?, '********************', 'InputSettings003', 'IsColorManage', ?)",
                         {kCompany, kUser, on ? "True" : "False"});
    transaction.Commit();
}

// The installation made current and its server registered at "127.0.0.1" for one benchmark.
class ServedInstallation {
  public:
    explicit ServedInstallation(const DemoInstallation& installation)
        : registry_("QVR_REGISTRY", installation.RegistryFile()),
          backend_(server::OpenConfiguredBackend(server::LoadServerConfig())) {
        server::RegisterServerObjects(backend_);
    }
    ~ServedInstallation() { server::UnregisterServerObjects(); }
    ServedInstallation(const ServedInstallation&) = delete;
    ServedInstallation& operator=(const ServedInstallation&) = delete;

    server::Backend& Backend() { return *backend_; }

  private:
    testsupport::ScopedEnv registry_;
    std::shared_ptr<server::Backend> backend_;
};

// ---- the shell's side

platform::HeadlessBackend& Ui() {
    static platform::HeadlessBackend* const backend = [] {
        auto made = std::make_unique<platform::HeadlessBackend>();
        platform::HeadlessBackend* kept = made.get();
        platform::Application().SetBackend(std::move(made));
        return kept;
    }();
    return *backend;
}

module::GetControllerFunction ModuleEntry() {
    return bench::ModuleEntry();
}

Variant NewManager() {
    return bench::NewManager(kUser, kCompany);
}

// GetController, Manager, Initialize, SetVisible: what the shell does to open the job modelessly.
std::unique_ptr<module::TDLLBaseController> OpenJob(const Variant& manager) {
    std::unique_ptr<module::TDLLBaseController> controller(ModuleEntry()());
    controller->Manager = manager;
    if (controller->Initialize(Variant::ArrayOf({kUser, kCompany, kCompany, 0, ""})) != 0) return nullptr;
    controller->SetVisible(-1);
    return controller;
}

platform::TCustomForm* FormOf(module::TDLLBaseController& controller) {
    return dynamic_cast<platform::TCustomForm*>(platform::Application().FindWindow(controller.GetHandle()));
}

using bench::ProcessCpuClock;

int64_t PeakRssKiB() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// ---- opening

void BM_OpenJob(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    DemoInstallation& installation = InstallationOf(rows);
    Ui();
    ModuleEntry();
    ServedInstallation served(installation);
    const bool colours = state.range(1) != 0;
    SetColourManagement(served.Backend(), colours);
    // The library calls this function more than once; the peak before the first open is the base.
    static const int64_t peakBefore = PeakRssKiB();
    int fetched = -1;
    for (auto _ : state) {
        state.PauseTiming();
        const Variant manager = NewManager();
        state.ResumeTiming();

        auto controller = OpenJob(manager);

        state.PauseTiming();
        platform::TCustomForm* form = controller ? FormOf(*controller) : nullptr;
        if (!form || !form->Visible()) {
            state.SkipWithError("the job did not open");
            break;
        }
        const auto* grid = dynamic_cast<platform::TCustomDBGrid*>(form->FindComponent("gdHead"));
        fetched = grid && grid->DataSet() ? grid->DataSet()->RecordCount() : -1;
        const auto* colourButton =
            dynamic_cast<const platform::TControl*>(form->FindComponent("ColorButton"));
        if (colours && !(colourButton && colourButton->Visible())) {
            state.SkipWithError("colour management did not come on");
            break;
        }
        controller.reset();
        platform::Application().ProcessMessages();
        state.ResumeTiming();
    }
    state.counters["rows_fetched"] = fetched;
    state.counters["peak_rss_MiB"] = static_cast<double>(PeakRssKiB()) / 1024.0;
    state.counters["rss_added_MiB"] = static_cast<double>(PeakRssKiB() - peakBefore) / 1024.0;
}

// ---- user-defined fields

void BM_RecomputeUserField(benchmark::State& state) {
    DemoInstallation& installation = InstallationOf(100, true);
    platform::HeadlessBackend& ui = Ui();
    ServedInstallation served(installation);
    auto controller = OpenJob(NewManager());
    platform::TCustomForm* form = controller ? FormOf(*controller) : nullptr;
    const auto* grid = form ? dynamic_cast<platform::TCustomDBGrid*>(form->FindComponent("gdHead")) : nullptr;
    platform::TDataSet* main = grid ? grid->DataSet() : nullptr;
    if (!main) {
        state.SkipWithError("the job did not open");
        return;
    }
    const size_t dialogsBefore = ui.Dialogs().size();
    platform::PressKey(platform::VK_F5);
    platform::TField* name = main->FieldByName("MR003");
    platform::TField* count = main->FieldByName("UDF51");
    // Codes of the installation share their short name with the fourteen other kinds' same code.
    const std::string names[] = {platform::DesignText("分类000001"), platform::DesignText("分类000002")};
    int change = 0;
    for (auto _ : state) name->SetAsString(names[++change % 2]);
    name->SetAsString("A");
    const int none = count->AsInteger();
    name->SetAsString(names[0]);
    if (none != 0 || count->AsInteger() != 15 || ui.Dialogs().size() != dialogsBefore)
        state.SkipWithError("the user-defined field was not computed quietly");
    platform::PressKey(platform::VK_ESCAPE);
    controller.reset();
    platform::Application().ProcessMessages();
}

// ---- adding

// "Q" and five base-36 digits: codes no installation holds, unique across iterations.
std::string NewCode(int serial) {
    static constexpr char kDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::string code = "Q00000";
    for (int position = 5; position > 0 && serial > 0; --position, serial /= 36)
        code[position] = kDigits[serial % 36];
    return code;
}

// Arg: the codes per iteration, in a company that keeps the record history or not.
void AddCodes(benchmark::State& state, bool history) {
    DemoInstallation& installation = InstallationOf(100, false, history);
    platform::HeadlessBackend& ui = Ui();
    ServedInstallation served(installation);
    const auto company = served.Backend().OpenCompany(kCompany);
    const std::string shortName = platform::DesignText("分类");
    // The library calls this function more than once; codes go on from where the last call stopped.
    static int serial = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const size_t dialogsBefore = ui.Dialogs().size();
        auto controller = OpenJob(NewManager());
        if (!controller || !FormOf(*controller)) {
            state.SkipWithError("the job did not open");
            break;
        }
        const int first = serial;
        const int codes = static_cast<int>(state.range(0));
        state.ResumeTiming();

        platform::PressKey(platform::VK_F5);
        for (int i = 0; i < codes; ++i, ++serial) {
            const std::string code = NewCode(serial);
            platform::TypeText(std::string_view(&kKinds[serial % 9], 1));
            platform::PressKey(platform::VK_RETURN);
            platform::TypeText(code);
            platform::PressKey(platform::VK_RETURN);
            platform::TypeText(shortName + code);
            platform::PressKey(platform::VK_RETURN);  // the full name takes the short one
            platform::PressKey(platform::VK_RETURN);
            platform::PressKey(platform::VK_RETURN);  // on the remark: saves, and the next record starts
        }

        state.PauseTiming();
        const auto saved =
            server::QueryValue(*company, "SELECT COUNT(*) FROM CMSMR WHERE MR002 >= ? AND MR002 <= ?",
                               {NewCode(first), NewCode(serial - 1)});
        const bool clean = ui.Dialogs().size() == dialogsBefore;
        controller.reset();
        platform::Application().ProcessMessages();
        if (!saved || saved->AsInteger() != codes || !clean) {
            state.SkipWithError(clean ? "not every code was saved" : "the job showed a message");
            break;
        }
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_AddCodes(benchmark::State& state) {
    AddCodes(state, true);
}

void BM_AddCodesWithoutHistory(benchmark::State& state) {
    AddCodes(state, false);
}

// ---- querying

constexpr int kQueryRows = 1'000'000;
// Short names read "分类" and the code: this matches the codes 012300 to 012399 of every kind.
constexpr const char* kContains = "分类0123";
constexpr int kPacket = 40;

// How far BM_QueryContainsForm times the query command.
enum QueryContainsSpan : int64_t { kToFirstPacket, kToFirstScreen, kToCount };

void BM_QueryContainsForm(benchmark::State& state) {
    const auto span = static_cast<QueryContainsSpan>(state.range(0));
    DemoInstallation& installation = InstallationOf(kQueryRows);
    platform::HeadlessBackend& ui = Ui();
    ServedInstallation served(installation);
    auto controller = OpenJob(NewManager());
    platform::TCustomForm* form = controller ? FormOf(*controller) : nullptr;
    const auto* grid = form ? dynamic_cast<platform::TCustomDBGrid*>(form->FindComponent("gdHead")) : nullptr;
    if (!grid || !grid->DataSet()) {
        state.SkipWithError("the job did not open");
        return;
    }
    const std::string field = platform::DesignText("简称");
    const std::string contains = platform::DesignText("包含");
    const std::string value = platform::DesignText(kContains);
    // What the user enters in the dialog: the short name, 包含 and the text; then OK.
    const auto enter = [&](platform::TCustomForm& dialog) {
        auto* conditions = dynamic_cast<platform::TStringAlignGrid*>(dialog.FindComponent("sg1"));
        auto* ok = dynamic_cast<platform::TControl*>(dialog.FindComponent("BBOK"));
        if (!conditions || !ok) return dialog.SetModalResult(platform::mrCancel);
        conditions->SetCells(0, 1, field);
        conditions->SetCells(1, 1, contains);
        conditions->SetCells(2, 1, value);
        platform::ClickControl(*ok);
    };
    // The first packet is in the dataset when it opens, before the form's own handlers run. The time
    // is the process's CPU time (the server runs in it): on a busy machine the wall clock would
    // measure the other processes too.
    using Clock = ProcessCpuClock;
    Clock::time_point opened;
    platform::TDataSet& dataSet = *grid->DataSet();
    const platform::TDataSetNotifyEvent formHandler = dataSet.AfterOpen;
    dataSet.AfterOpen = [&opened, formHandler](platform::TDataSet* opening) {
        opened = Clock::now();
        formHandler(opening);
    };
    const auto* status = dynamic_cast<platform::TStatusBar*>(form->FindComponent("Status"));
    const auto counter = [status] { return status ? status->Panels()->Items(3)->Text() : std::string(); };
    // The count that comes after the first screen (an open leaves one to come too).
    platform::Application().ProcessMessages();
    for (auto _ : state) {
        ui.AddModalStep(enter);
        const Clock::time_point start = Clock::now();
        platform::PressKey(platform::VK_F6);
        const Clock::time_point shown = Clock::now();
        const bool counting = counter().ends_with("/...");
        platform::Application().ProcessMessages();
        const Clock::time_point counted = Clock::now();
        const Clock::time_point end = span == kToFirstPacket ? opened : span == kToFirstScreen ? shown : counted;
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        if (dataSet.RecordCount() != kPacket) {
            state.SkipWithError("the first packet is not in the grid");
            break;
        }
        if (!counting || counter().ends_with("/...")) {
            state.SkipWithError("the counter did not count after the first screen");
            break;
        }
    }
    dataSet.AfterOpen = formHandler;
    controller.reset();
    platform::Application().ProcessMessages();
}

void BM_QueryContainsSqlite3(benchmark::State& state) {
    DemoInstallation& installation = InstallationOf(kQueryRows);
    const server::TableDef& table = *server::FindTable(server::CompanyTables(), "CMSMR");
    const std::string condition = " (CMSMR.MR003 like '%" + std::string(kContains) + "%' ) ";
    const std::string sql = server::ProviderSelectSql(table, condition, "MR001,MR002", kCompany);
    sqlite3* raw = nullptr;
    if (sqlite3_open_v2(installation.CompanyFile().c_str(), &raw, SQLITE_OPEN_READONLY, nullptr) !=
        SQLITE_OK) {
        state.SkipWithError("cannot open the company database");
        sqlite3_close(raw);
        return;
    }
    for (auto _ : state) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(raw, sql.c_str(), static_cast<int>(sql.size()), &statement, nullptr);
        const int columns = sqlite3_column_count(statement);
        int rows = 0;
        while (rows < kPacket && sqlite3_step(statement) == SQLITE_ROW) {
            for (int column = 0; column < columns; ++column) {
                benchmark::DoNotOptimize(sqlite3_column_text(statement, column));
                benchmark::DoNotOptimize(sqlite3_column_bytes(statement, column));
            }
            ++rows;
        }
        sqlite3_finalize(statement);
        if (rows != kPacket) {
            state.SkipWithError("the packet is not full");
            break;
        }
    }
    sqlite3_close(raw);
}

// The CPU column counts every thread of the process: the server serves the open in it too.
BENCHMARK(BM_OpenJob)
    ->Args({100, 0})
    ->Args({1'000'000, 0})
    ->Args({1'000'000, 1})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK(BM_RecomputeUserField)->Unit(benchmark::kMillisecond)->UseRealTime();
// 100 next to 1,000: the rate must not fall as the codes add up.
BENCHMARK(BM_AddCodes)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
// The same without the record history, which every save writes otherwise.
BENCHMARK(BM_AddCodesWithoutHistory)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_QueryContainsForm)
    ->Name("QueryContains/FirstPacket")
    ->Arg(kToFirstPacket)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
BENCHMARK(BM_QueryContainsForm)
    ->Name("QueryContains/Command")
    ->Arg(kToFirstScreen)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
BENCHMARK(BM_QueryContainsForm)
    ->Name("QueryContains/Counted")
    ->Arg(kToCount)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
BENCHMARK(BM_QueryContainsSqlite3)
    ->Name("QueryContains/Sqlite3")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
