// The spreadsheet import as administrators run it (the shell's mode 14, which qvtool import uses):
// PTCI08C.so loaded with dlopen, its window started without showing, a workbook of 100,000 new
// codes read, checked and applied in batches of 1,000 through the provider.
//
//  - ImportXlsx/100000: add mode, from SetRunMode to the window closed with its report.
//  - ImportXlsx/100000/dry: the same without applying: reading and the check, which the preview
//    waits for before its first screen. Counter: the peak RSS the check added per row, to set
//    against a dataset's (bench_db's bytes per row).
//  - PreviewFirstScreen/100000: the window's preview, from the click on 读取 with the file chosen to
//    the first time the screen may paint (the backend's first round of events): by then the first
//    screen's rows are read and checked; the rest is read and checked after it. Process CPU time.
//  - ImportXml/20000: the XML import of the shell's mode 13 (the window's run mode 11), headless as
//    the shell runs it, of the same codes as a document of 20,000 records, from SetRunMode to the
//    window closed; against ImportXlsx/20000/0, the spreadsheet import of the same records.
//    ImportXml/2000 is the same import small enough to run under callgrind.
//  - ApplyDeltas/100000: the baseline, the same rows as 100 insert deltas of 1,000 rows sent to the
//    remote data module (bench_server_apply's path), without reading or checking anything. The
//    same rows: every column an import stores (the window's new record fills the user-defined
//    columns with '' and 0), read back from an import made once before the timing.
//
// Real time: the server runs in this process either way.
#include "bench/job/JobHost.h"
#include "module/DLLController.h"
#include "platform/automation/Dispatch.h"
#include "platform/core/CodePage.h"
#include "platform/core/Variant.h"
#include "platform/db/ProviderProtocol.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Edit.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/Label.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/UserInput.h"
#include "platform/vcl/HeadlessBackend.h"
#include "server/module/RemoteDataModule.h"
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
#include <xlsxwriter.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using platform::Variant;

constexpr const char* kCompany = "ZEDuvo65";
constexpr const char* kUser = "QV";
constexpr int kRows = 100000;
constexpr int kBatch = 1000;
constexpr int kXmlRecords = 20000;

std::string Code(int row) {
    char code[16];
    std::snprintf(code, sizeof code, "I%05d", row);
    return code;
}
std::string Kind(int row) {
    return std::string(1, static_cast<char>('1' + row % 9));
}

// The headless screen, told when the window lets it handle its events: where the Qt view paints.
class WatchedBackend : public platform::HeadlessBackend {
  public:
    void ProcessEvents() override {
        if (onEvents) onEvents();
        platform::HeadlessBackend::ProcessEvents();
    }
    std::function<void()> onEvents;
};

// A demo installation, and the workbooks and documents of new codes, each made once.
struct Setup {
    Setup() {
        const std::string command =
            std::string("'") + QVR_QVTOOL_FILE + "' demo-init '" + dir.file("demo") + "' > /dev/null";
        if (std::system(command.c_str()) != 0) throw std::runtime_error("cannot make the demo installation");
        registry = std::make_unique<testsupport::ScopedEnv>("QVR_REGISTRY", dir.file("demo/registry.ini"));
        backend = server::OpenConfiguredBackend(server::LoadServerConfig());
        server::RegisterServerObjects(backend);
        auto made = std::make_unique<WatchedBackend>();
        ui = made.get();
        platform::Application().SetBackend(std::move(made));
    }
    ~Setup() { server::UnregisterServerObjects(); }

    /// A workbook of `rows` new codes, headings first.
    const std::string& Workbook(int rows) {
        std::string& file = workbooks[rows];
        if (!file.empty()) return file;
        file = dir.file("codes-" + std::to_string(rows) + ".xlsx");
        lxw_workbook* book = workbook_new(file.c_str());
        lxw_worksheet* sheet = workbook_add_worksheet(book, "PTCI08");
        const char* headings[] = {"分类方式", "编号", "简称", "全称", "备注"};
        for (int c = 0; c < 5; ++c) worksheet_write_string(sheet, 0, static_cast<lxw_col_t>(c), headings[c], nullptr);
        for (int row = 0; row < rows; ++row) {
            const auto r = static_cast<lxw_row_t>(row + 1);
            worksheet_write_string(sheet, r, 0, Kind(row).c_str(), nullptr);
            worksheet_write_string(sheet, r, 1, Code(row).c_str(), nullptr);
            worksheet_write_string(sheet, r, 2, ("分类" + Code(row)).c_str(), nullptr);
            worksheet_write_string(sheet, r, 3, ("交易对象分类" + Code(row)).c_str(), nullptr);
            worksheet_write_string(sheet, r, 4, "导入", nullptr);
        }
        if (workbook_close(book) != LXW_NO_ERROR) throw std::runtime_error("cannot write the workbook");
        return file;
    }

    /// The same codes as an import document of mode 13, in the process code page as the shell hands
    /// it over.
    const std::string& ImportDocument(int records) {
        std::string& text = documents[records];
        if (!text.empty()) return text;
        std::string utf8 = "<dataimport headfields=\"MR001|MR002|MR003|MR004|MR005\" bodyfields=\"\">";
        for (int row = 0; row < records; ++row)
            utf8 += "<record><head><row MR001=\"" + Kind(row) + "\" MR002=\"" + Code(row) + "\" MR003=\"分类" +
                    Code(row) + "\" MR004=\"交易对象分类" + Code(row) + "\" MR005=\"导入\"/></head><body/></record>";
        text = platform::Utf8ToAnsi(utf8 + "</dataimport>");
        return text;
    }

    int64_t ImportedCount() {
        const auto company = backend->OpenCompany(kCompany);
        return server::QueryRows(*company, "SELECT COUNT(*) FROM CMSMR WHERE MR002 LIKE 'I%'").front()[0].AsInt64();
    }

    void RemoveImported() {
        const auto company = backend->OpenCompany(kCompany);
        server::TransactionGuard transaction(*company);
        server::ExecuteWrite(*company, "DELETE FROM CMSMR WHERE MR002 LIKE 'I%'");
        transaction.Commit();
    }

    testsupport::TempDir dir;
    std::unique_ptr<testsupport::ScopedEnv> registry;
    std::shared_ptr<server::Backend> backend;
    std::map<int, std::string> workbooks;
    std::map<int, std::string> documents;
    WatchedBackend* ui = nullptr;
};

Setup& TheSetup() {
    static Setup setup;
    return setup;
}

module::GetControllerFunction ModuleEntry() {
    return bench::ModuleEntry();
}

Variant NewManager() {
    return bench::NewManager(kUser, kCompany);
}

int64_t PeakRssKiB() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The workbook imported through the shell's mode 14, as qvtool import runs it; false when the job did
// not start or a row was refused.
bool Import(const std::string& workbook, const Variant& manager, bool dryRun) {
    std::unique_ptr<module::TDLLBaseController> controller(ModuleEntry()());
    controller->Manager = manager;
    if (controller->Initialize(Variant::ArrayOf({kUser, kCompany, kCompany, 0, ""})) != 0) return false;
    controller->SetRunMode(14, 0xFF, Variant::ArrayOf({workbook, "add", dryRun, "0", "", ""}));
    Variant result;
    controller->RunModal(result);
    return result.IsArray() && result[0].AsInteger() == 0;
}

// One import, untimed, for the rows the baseline sends again.
bool ImportOnce(Setup& setup) {
    setup.RemoveImported();
    return Import(setup.Workbook(kRows), NewManager(), false);
}

void BM_ImportXlsx(benchmark::State& state) {
    Setup& setup = TheSetup();
    const int rows = static_cast<int>(state.range(0));
    const std::string& workbook = setup.Workbook(rows);
    const bool dryRun = state.range(1) != 0;
    // Taken once: a repetition after the first finds the peak reached already and would count 0.
    static const int64_t peakBefore = PeakRssKiB();
    for (auto _ : state) {
        state.PauseTiming();
        setup.RemoveImported();
        const Variant manager = NewManager();
        state.ResumeTiming();
        if (!Import(workbook, manager, dryRun)) {
            state.SkipWithError("the job did not start, or the import refused rows");
            return;
        }
    }
    state.counters["bytes_per_row"] = static_cast<double>(PeakRssKiB() - peakBefore) * 1024.0 / rows;
    state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_ImportXlsx)
    ->Args({kRows, 0})
    ->Args({kRows, 1})
    ->Args({kXmlRecords, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

// The document imported through the shell's mode 13; false when the job did not start.
bool ImportXml(const std::string& document, const Variant& manager) {
    std::unique_ptr<module::TDLLBaseController> controller(ModuleEntry()());
    controller->Manager = manager;
    if (controller->Initialize(Variant::ArrayOf({kUser, kCompany, kCompany, 0, ""})) != 0) return false;
    controller->SetRunMode(13, 0xFF, Variant());
    if (controller->SetParameter(Variant::ArrayOf({"", document})) != 0) return false;
    Variant result;
    controller->RunModal(result);
    return true;
}

void BM_ImportXml(benchmark::State& state) {
    Setup& setup = TheSetup();
    const int records = static_cast<int>(state.range(0));
    const std::string& document = setup.ImportDocument(records);
    for (auto _ : state) {
        state.PauseTiming();
        setup.RemoveImported();
        const Variant manager = NewManager();
        state.ResumeTiming();
        const bool started = ImportXml(document, manager);
        state.PauseTiming();
        const int64_t stored = setup.ImportedCount();
        state.ResumeTiming();
        if (!started || stored != records) {
            state.SkipWithError("the job did not start, or the import stopped before the last record");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * records);
}
BENCHMARK(BM_ImportXml)->Arg(kXmlRecords)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void BM_PreviewFirstScreen(benchmark::State& state) {
    Setup& setup = TheSetup();
    setup.RemoveImported();
    std::unique_ptr<module::TDLLBaseController> controller(ModuleEntry()());
    controller->Manager = NewManager();
    if (controller->Initialize(Variant::ArrayOf({kUser, kCompany, kCompany, 0, ""})) != 0) {
        state.SkipWithError("the job did not start");
        return;
    }
    controller->SetVisible(-1);
    auto* form = dynamic_cast<platform::TCustomForm*>(platform::Application().FindWindow(controller->GetHandle()));
    auto* command = form ? dynamic_cast<platform::TMenuItem*>(form->FindComponent("miImport")) : nullptr;
    if (!command) {
        state.SkipWithError("the job has no import command");
        return;
    }
    // The server runs in this process too.
    using Clock = bench::ProcessCpuClock;
    for (auto _ : state) {
        Clock::time_point start;
        Clock::time_point shown;
        std::string progress;
        setup.ui->AddModalStep([&](platform::TCustomForm& dialog) {
            auto* file = dynamic_cast<platform::TEdit*>(dialog.FindComponent("edFile"));
            auto* read = dynamic_cast<platform::TControl*>(dialog.FindComponent("btnRead"));
            auto* counts = dynamic_cast<platform::TLabel*>(dialog.FindComponent("lblCounts"));
            if (file && read && counts) {
                file->SetText(setup.Workbook(kRows));
                setup.ui->onEvents = [&] {
                    // The first round with the check's count on the screen.
                    if (shown != Clock::time_point() || counts->Caption().empty()) return;
                    shown = Clock::now();
                    progress = counts->Caption();
                };
                start = Clock::now();
                platform::ClickControl(*read);
                setup.ui->onEvents = nullptr;
            }
            dialog.SetModalResult(platform::mrCancel);
        });
        command->Click();
        if (shown == Clock::time_point() || progress.empty()) {
            state.SkipWithError("the preview showed no checked rows while it read");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(shown - start).count());
    }
    controller.reset();
    platform::Application().ProcessMessages();
}
BENCHMARK(BM_PreviewFirstScreen)->Arg(kRows)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

// The rows an import stored, as insert entries: every column the client sends (the server stamps the
// audit columns and FLAG) that the import filled.
struct StoredRows {
    Variant names;
    std::vector<Variant> values;
};

StoredRows ReadImportedRows(Setup& setup) {
    const auto company = setup.backend->OpenCompany(kCompany);
    static const std::set<std::string> stamped = {"COMPANY", "CREATOR", "USR_GROUP", "CREATE_DATE",
                                                  "MODIFIER", "MODI_DATE", "FLAG"};
    std::vector<std::string> columns;
    for (const server::Row& column : server::QueryRows(*company, "SELECT name FROM pragma_table_info('CMSMR')"))
        if (!stamped.count(column[0].ToStr())) columns.push_back(column[0].ToStr());
    std::string select;
    for (const std::string& column : columns) select += (select.empty() ? "" : ", ") + column;
    const std::vector<server::Row> rows =
        server::QueryRows(*company, "SELECT " + select + " FROM CMSMR WHERE MR002 LIKE 'I%' ORDER BY MR002");
    if (rows.size() != static_cast<size_t>(kRows)) throw std::runtime_error("the import stored no rows to send again");
    // A column the import left NULL it did not send.
    std::vector<size_t> sent;
    for (size_t c = 0; c < columns.size(); ++c)
        if (!rows.front()[c].IsNull()) sent.push_back(c);
    StoredRows stored;
    std::vector<Variant> names;
    for (const size_t c : sent) names.emplace_back(platform::Utf8ToWide(columns[c]));
    names.emplace_back(u"FLAG");
    stored.names = Variant::ArrayOf(std::move(names));
    for (const server::Row& row : rows) {
        std::vector<Variant> values;
        for (const size_t c : sent)
            values.push_back(row[c]);
        values.emplace_back(1.0);
        stored.values.push_back(Variant::ArrayOf(std::move(values)));
    }
    return stored;
}

void BM_ApplyDeltas(benchmark::State& state) {
    Setup& setup = TheSetup();
    if (!ImportOnce(setup)) {
        state.SkipWithError("the import refused rows");
        return;
    }
    const StoredRows stored = ReadImportedRows(setup);
    const Variant module = Variant(std::make_shared<server::RemoteDataModule>(setup.backend));
    std::vector<Variant> login = {Variant::ArrayOf({"PTCI08", kUser, kCompany, kCompany, "True", "False"})};
    platform::OleCall(module, "Connect", login);
    for (auto _ : state) {
        state.PauseTiming();
        setup.RemoveImported();
        state.ResumeTiming();
        for (int from = 0; from < kRows; from += kBatch) {
            std::vector<Variant> entries;
            for (int row = from; row < from + kBatch; ++row)
                entries.push_back(Variant::ArrayOf({1, Variant(), stored.values[static_cast<size_t>(row)], Variant()}));
            std::vector<Variant> args = {u"pvdMain", Variant::ArrayOf({stored.names, Variant::ArrayOf(std::move(entries))}), 0, 0};
            if (!platform::OleCall(module, platform::wire::kApplyUpdates, args)[platform::wire::kResultCommitted].AsBoolean()) {
                state.SkipWithError("a delta was refused");
                return;
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_ApplyDeltas)->Arg(kRows)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
