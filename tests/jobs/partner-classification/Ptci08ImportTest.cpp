// The spreadsheet import of the classification window against the demo server: a table of files
// and what their check and apply must give, the round trip of both exports in each interface
// language, and the saved report read back by openpyxl.
#include "framework/import/ImportDialog.h"
#include "framework/import/SpreadsheetImport.h"
#include "jobs/partner-classification/Ptci08CD.h"
#include "jobs/partner-classification/Ptci08CF.h"
#include "platform/core/CodePage.h"
#include "platform/core/DesignText.h"
#include "platform/db/Field.h"
#include "platform/db/wwClientDataSet.h"
#include "platform/spreadsheet/SpreadsheetEngine.h"
#include "platform/spreadsheet/XlsxBook.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Button.h"
#include "platform/vcl/ComboBox.h"
#include "platform/vcl/DrawGrid.h"
#include "platform/vcl/Edit.h"
#include "platform/vcl/Font.h"
#include "platform/vcl/HeadlessBackend.h"
#include "platform/vcl/Label.h"
#include "framework/kernel/Revision.h"
#include "tests/framework/display/UdfTestSupport.h"
#include "tests/jobs/partner-classification/JobFixture.h"
#include "server/storage/Utf8Text.h"
#include "tests/support/WorkbookReader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>

namespace jobs::testing {
namespace {

using framework::ImportMode;
using framework::SpreadsheetImport;
using platform::spreadsheet::XlsxBook;
using ::testing::HasSubstr;
using namespace platform::literals;

using Sheet = std::vector<std::vector<std::string>>;  // UTF-8 cells, the first row the headings

// Starts the form on demand, writes sheet files into the temp folder and runs imports against the
// form, keeping the current import in import_.
class Ptci08ImportTest : public JobTest {
  protected:
    ~Ptci08ImportTest() override {
        // The import was built on the form, so it is dropped before the form is freed.
        import_.reset();
        if (form_ && *alive_) platform::Free(form_);
    }

    /// The interface language of the demo installation (936, 950 or 437), with its language files.
    void UseLanguage(const std::string& codePage) {
        // Copies the language files into the installation's client folder and rewrites the
        // UICodePage line of DirivoC.ini, so a form started afterwards uses that code page.
        const std::string client = demo_.Folder() + "/client/";
        std::filesystem::copy(QVR_LANGUAGE_FILES, client + "MultiLanguage",
                              std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
        const std::string ini = client + "DirivoC.ini";
        const std::string text = *testsupport::readFile(ini);
        testsupport::writeFile(ini, std::regex_replace(text, std::regex("UICodePage=[0-9]+"), "UICodePage=" + codePage));
    }

    TfrmPtci08& Start(const std::string& user = "QV") {
        // Without language files present the installation gets the 936 ones, so every test starts
        // from a known interface language.
        if (!std::filesystem::exists(demo_.Folder() + "/client/MultiLanguage")) UseLanguage("936");
        form_ = platform::Create<TfrmPtci08>(nullptr);
        alive_ = form_->Alive();
        form_->ModulePath = "/opt/qvr/C_PKG/PTCI08C.so";
        form_->Broker->Manager = NewManager(user);
        EXPECT_TRUE(form_->Initialize(StartArray(user)));
        form_->Show();
        return *form_;
    }

    std::string WriteXlsx(const std::string& name, const Sheet& sheet) {
        const std::string path = dir_.file(name);
        XlsxBook book(1);
        // Empty strings are not written, so a blank in a Sheet becomes a missing cell rather than
        // an empty text cell.
        for (size_t r = 0; r < sheet.size(); ++r)
            for (size_t c = 0; c < sheet[r].size(); ++c)
                if (!sheet[r][c].empty())
                    XlsxBook::PutValue(book.CellAt(0, static_cast<uint32_t>(r), static_cast<uint16_t>(c)), sheet[r][c]);
        book.Save(path);
        return path;
    }

    // Raw bytes, so a CSV can be written in a given code page.
    std::string WriteText(const std::string& name, const std::string& bytes) {
        const std::string path = dir_.file(name);
        testsupport::writeFile(path, bytes);
        return path;
    }

    /// Opens, reads the first sheet and checks `path` as `user` would.
    SpreadsheetImport& Checked(const std::string& path, ImportMode mode, const std::string& user = "QV") {
        // The form is started on the first call only, for that call's user; later calls reuse it
        // and replace just the import.
        if (!form_) Start(user);
        import_ = std::make_unique<SpreadsheetImport>(*form_);
        import_->Open(path);
        import_->ReadSheet(0);
        // The headings must map without a reported problem before the check runs.
        EXPECT_EQ(import_->MappingProblem(), "");
        import_->Check(mode);
        return *import_;
    }

    /// "row: reason" of each refused row (UTF-8), and the counts "added/changed/unchanged/refused".
    static std::string Counts(const SpreadsheetImport& import) {
        // Gives e.g. "1/1/0/0" for one row to add and one to change.
        const framework::ImportCounts counts = import.Counts();
        return std::to_string(counts.added) + "/" + std::to_string(counts.changed) + "/" +
               std::to_string(counts.unchanged) + "/" + std::to_string(counts.refused);
    }
    static std::string Refusals(const SpreadsheetImport& import) {
        std::string text;
        // Only the first problem of each refused row is listed, converted from ANSI to UTF-8. Rows
        // are numbered as in the sheet with the headings as row 1, so the first data row is 2.
        for (const framework::ImportRow& row : import.Rows())
            if (framework::IsRefused(row))
                text += std::to_string(row.number) + ": " + platform::AnsiToUtf8(row.problems.front().reason) + "\n";
        return text;
    }

    TfrmPtci08* form_ = nullptr;
    std::shared_ptr<const bool> alive_;
    std::unique_ptr<SpreadsheetImport> import_;
};

// The four columns of key and names in the window's order, without the remark.
const Sheet kHeadings = {{"分类方式", "编号", "简称", "全称"}};

// Puts the headings above the given rows.
Sheet With(std::vector<std::vector<std::string>> rows, const Sheet& headings = kHeadings) {
    Sheet sheet = headings;
    for (auto& row : rows) sheet.push_back(std::move(row));
    return sheet;
}

struct ImportCase {
    const char* name;
    Sheet sheet;
    ImportMode mode;
    const char* user;
    /// added/changed/unchanged/refused after the check
    const char* counts;
    /// Substrings of the refusals ("row: reason" lines), in order.
    std::vector<const char*> reasons;
    /// "kind|code" => "short|full|creator" (or "<none>") after applying.
    std::vector<std::pair<const char*, const char*>> stored;
};

class Ptci08ImportCaseTest : public Ptci08ImportTest, public ::testing::WithParamInterface<ImportCase> {};

TEST_P(Ptci08ImportCaseTest, ChecksThenAppliesWhatPasses) {
    const ImportCase& c = GetParam();
    SpreadsheetImport& import = Checked(WriteXlsx("case.xlsx", c.sheet), c.mode, c.user);
    EXPECT_EQ(Counts(import), c.counts);
    const std::string refusals = Refusals(import);
    // Each reason is searched from the last match on, so the reasons must appear in the given
    // order; the position stays at the match's start, so two reasons may match the same line.
    size_t at = 0;
    for (const char* reason : c.reasons) {
        const size_t found = refusals.find(reason, at);
        EXPECT_NE(found, std::string::npos) << reason << " in\n" << refusals;
        if (found != std::string::npos) at = found;
    }
    // Apply succeeds even when rows were refused; only the rows that passed are written, e.g.
    // TooLongAndBadKind refuses all three and stores none.
    EXPECT_TRUE(import.Apply());
    for (const auto& [key, expected] : c.stored) {
        const std::string text = key;
        // The expected key is split at its bar into kind and code.
        EXPECT_EQ(Stored(text.substr(0, text.find('|')), text.substr(text.find('|') + 1)), expected) << key;
    }
}

// The preview checks a row at a time while the file is read: every verdict, a repeated key's too,
// is the one of the whole check.
TEST_P(Ptci08ImportCaseTest, ACheckInStepsDecidesAsTheWholeCheck) {
    const ImportCase& c = GetParam();
    SpreadsheetImport& whole = Checked(WriteXlsx("case.xlsx", c.sheet), c.mode, c.user);
    const std::string counts = Counts(whole);
    const std::string refusals = Refusals(whole);
    // A second import on the same file and form, checked one row per step, must end where the
    // whole check did.
    SpreadsheetImport steps(*form_);
    steps.Open(dir_.file("case.xlsx"));
    steps.ReadSheet(0);
    steps.StartCheck(c.mode);
    // StartCheck clears the counts before any row is checked.
    EXPECT_EQ(Counts(steps), "0/0/0/0");
    size_t checked = 0;
    while (steps.CheckNext(1) == 1) EXPECT_EQ(steps.CheckedRows(), ++checked);
    // So every row was reached through single steps.
    EXPECT_EQ(checked, steps.Rows().size());
    EXPECT_EQ(Counts(steps), counts);
    EXPECT_EQ(Refusals(steps), refusals);
}

// Headings are matched by name in any order, extra columns ignored, and a kind may be written as
// "1:渠道". A leading space does not make D1 a new key, so row 3 repeats row 2. Six GB characters
// are 12 bytes, over the short name's 10. In change mode a row equal to the stored one is
// unchanged and an unknown code is refused; VIEWER may not add.
INSTANTIATE_TEST_SUITE_P(
    Files, Ptci08ImportCaseTest,
    ::testing::Values(
        ImportCase{"ShuffledAndExtraColumns",
                   {{"备注", "多余", "简称", "编号", "分类方式"},
                    {"新的", "x", "新简称", "NEW1", "1:渠道"},
                    {"", "y", "直销店", "DIR", "1"}},
                   ImportMode::kBoth, "QV", "1/1/0/0", {},
                   {{"1|NEW1", "新简称|新简称|QV"}, {"1|DIR", "直销店|直接销售|QV"}}},
        ImportCase{"DuplicateKeysInTheFile",
                   With({{"1", "D1", "甲", ""}, {"1", " D1", "乙", ""}, {"3", "D1", "丙", ""}}),
                   ImportMode::kAdd, "QV", "2/0/0/1", {"3: 键值与第 2 行重复"},
                   {{"1|D1", "甲|甲|QV"}, {"3|D1", "丙|丙|QV"}}},
        ImportCase{"KeyAlreadyTaken", With({{"1", "DIR", "直销", ""}, {"1", "Z9", "新", ""}}), ImportMode::kAdd,
                   "QV", "1/0/0/1", {"2: 此资料已存在"}, {{"1|DIR", "直销|直接销售|QV"}}},
        ImportCase{"TooLongAndBadKind",
                   With({{"1", "L1", "一二三四五六", ""}, {"Z", "L2", "坏", ""}, {"1", "TOOLONGCODE", "长", ""}}),
                   ImportMode::kBoth, "QV", "0/0/0/3",
                   {"2: 简称 长 12 字节，最多 10 字节", "3: 分类方式 不能是 Z", "4: 编号 长 11 字节，最多 6 字节"},
                   {{"1|L1", "<none>"}}},
        ImportCase{"ChangeModeNeedsTheCode", With({{"1", "NONE", "无", ""}, {"1", "DIR", "直销", "直接销售"}}),
                   ImportMode::kChange, "QV", "0/0/1/1", {"2: 此资料不存在"}, {{"1|NONE", "<none>"}}},
        ImportCase{"NoAddRight", With({{"1", "V1", "看", ""}}), ImportMode::kAdd, "VIEWER", "0/0/0/1",
                   {"2: 您没有新增此资料的权限"}, {{"1|V1", "<none>"}}},
        ImportCase{"HeadingsOnly", kHeadings, ImportMode::kBoth, "QV", "0/0/0/0", {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// A row the import adds is stored as the same row added in the window: the window's new record (the
// kind, a user-defined field's default, empty text and 0) with the file's values over it, column by
// column. A column of the file no field takes is not stored.
TEST_F(Ptci08ImportTest, NewRowsAreStoredAsTheSameRowsAddedInTheWindow) {
    // Gives UDF01 a user-field definition when kCurrentRevision is nonzero, so that field's
    // default takes part in the comparison below.
    if (framework::kCurrentRevision) framework::testing::DefineUserField(demo_, "0001", 1, "UDF01", "=fixed");
    const struct {
        const char* name;
        Sheet sheet;  // one row, code I<n>; the window types the same texts, code W<n>
    } cases[] = {
        {"ShortNameOnly", {{"分类方式", "编号", "简称", "多余"}, {"1", "I1", "少", "x"}}},
        {"EveryText", {{"分类方式", "编号", "简称", "全称", "备注"}, {"2", "I2", "甲", "甲公司", "备"}}},
        {"KeysOnly", {{"分类方式", "编号"}, {"3", "I3"}}},
    };
    // Each window save below returns to browse, so the next case's DoAdd starts from a saved row.
    Start().KeepOnAdd = false;
    TdmPtci08& module = *form_->dmPtci08();
    std::vector<std::string> names;
    std::string columns;
    // Only data fields are compared; their names in dataset order form the select list, so column
    // i of a queried row belongs to names[i].
    for (int i = 0; i < module.cdsMain->FieldCount(); ++i)
        if (const platform::TField* field = module.cdsMain->Fields(i); field->FieldKind() == platform::fkData) {
            names.push_back(field->FieldName());
            columns += (columns.empty() ? "" : ", ") + field->FieldName();
        }
    // Heading to field, used to type the file's cells into the window's fields.
    const std::map<std::string, const char*> fieldOf = {
        {"分类方式", "MR001"}, {"编号", "MR002"}, {"简称", "MR003"}, {"全称", "MR004"}, {"备注", "MR005"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SpreadsheetImport& import = Checked(WriteXlsx(std::string(c.name) + ".xlsx", c.sheet), ImportMode::kAdd);
        ASSERT_EQ(Counts(import), "1/0/0/0") << Refusals(import);
        ASSERT_TRUE(import.Apply());
        EXPECT_EQ(Counts(import), "1/0/0/0");

        // The file's code is I<n>; the window types W<n> with the same number, so both rows can
        // exist side by side under one kind.
        const std::string imported = c.sheet[1][1];
        const std::string typed = "W" + imported.substr(1);
        ASSERT_TRUE(form_->DoAdd(true));
        for (size_t col = 0; col < c.sheet[0].size(); ++col)
            if (const auto field = fieldOf.find(c.sheet[0][col]); field != fieldOf.end())
                module.cdsMain->FieldByName(field->second)->SetText(col == 1 ? typed : platform::Utf8ToAnsi(c.sheet[1][col]));
        // On failure the shown dialog texts explain why the save was refused.
        ASSERT_TRUE(form_->DoSave()) << ::testing::PrintToString(DialogTexts());

        const auto stored = [&](const std::string& code) {
            return demo_.QueryCompany("SELECT " + columns + " FROM CMSMR WHERE MR002 = ?", {server::WideTextOf(code)});
        };
        const auto byImport = stored(imported);
        const auto byWindow = stored(typed);
        // Each code must give exactly one stored row.
        ASSERT_EQ(byImport.size(), 1u);
        ASSERT_EQ(byWindow.size(), 1u);
        for (size_t i = 0; i < names.size(); ++i) {
            const std::string& name = names[i];
            if (name == "MR002" || name == "CREATE_DATE") continue;  // the code, and the time of the save
            const auto shown = [](const platform::Variant& value) {
                // NULL and an empty string print differently, so a field left NULL by one path and
                // empty by the other fails.
                return value.IsNull() ? std::string("NULL") : "'" + server::Utf8Of(value) + "'";
            };
            EXPECT_EQ(shown(byImport[0][i]), shown(byWindow[0][i])) << name;
        }
        // And the record history says the same of both.
        const std::string kind = c.sheet[1][0];
        std::vector<std::string> history = History(kind, typed);
        // The window's entries name W<n>; replacing it with I<n> makes both histories comparable
        // entry by entry.
        for (std::string& entry : history) entry = std::regex_replace(entry, std::regex(typed), imported);
        EXPECT_EQ(History(kind, imported), history);
    }
}

TEST_F(Ptci08ImportTest, TextTablesInGbAndBig5) {
    Start();
    // The same small table in simplified and traditional headings, encoded to GB (936) and Big5
    // (950) bytes for one CSV each.
    const std::u16string simplified = u"分类方式,编号,简称\r\n1,GB1,简体\r\n";
    const std::u16string traditional = u"分類方式,編號,簡稱\r\n1,B51,繁體\r\n";
    for (const auto& [name, bytes] : {std::pair{"gb.csv", *platform::WideToMultiByte(936, simplified)},
                                      std::pair{"big5.csv", *platform::WideToMultiByte(950, traditional)}}) {
        // Each file replaces the previous import on the same form.
        SpreadsheetImport& import = Checked(WriteText(name, bytes), ImportMode::kAdd);
        EXPECT_EQ(Counts(import), "1/0/0/0") << name << Refusals(import);
        EXPECT_TRUE(import.Apply());
    }
    EXPECT_EQ(Stored("1", "GB1"), "简体|简体|QV");
    // As typed on this Simplified screen: GB holds the traditional characters too.
    EXPECT_EQ(Stored("1", "B51"), "繁體|繁體|QV");
}

TEST_F(Ptci08ImportTest, ARowChangedByAnotherUserAfterTheCheckIsReportedNotForced) {
    SpreadsheetImport& import =
        Checked(WriteXlsx("change.xlsx", With({{"1", "DIR", "新直销", ""}, {"1", "DLR", "新经销", ""}})),
                ImportMode::kChange);
    // Both rows differ from the stored ones, so both are changes at check time.
    ASSERT_EQ(Counts(import), "0/2/0/0");
    // Another user changes DIR between check and apply, raising FLAG as well; Apply still
    // succeeds, but that row is moved from changed to refused.
    demo_.ExecuteCompany("UPDATE CMSMR SET MR003 = 'other', FLAG = FLAG + 1 WHERE MR001 = '1' AND MR002 = 'DIR'");
    EXPECT_TRUE(import.Apply());
    EXPECT_EQ(Counts(import), "0/1/0/1");
    EXPECT_THAT(Refusals(import), HasSubstr("2: 此资料在检查之后已被其他使用者更改"));
    // The other user's short name stays, and DLR, untouched meanwhile, takes the file's value.
    EXPECT_EQ(Stored("1", "DIR"), "other|直接销售|QV");
    EXPECT_EQ(Stored("1", "DLR"), "新经销|授权经销商|QV");
}

TEST_F(Ptci08ImportTest, EveryRowItWritesLeavesOneHistoryEntryUnderTheUser) {
    SpreadsheetImport& import = Checked(
        WriteXlsx("history.xlsx", With({{"1", "DIR", "新直销", ""}, {"1", "DLR", "经销商", ""}, {"1", "H1", "新", ""}})),
        ImportMode::kBoth);
    ASSERT_EQ(Counts(import), "1/1/1/0") << Refusals(import);
    ASSERT_TRUE(import.Apply());
    const std::vector<std::string> changed = History("1", "DIR");
    // The demo row already has one entry; the update adds the second, listing only MR003.
    ASSERT_EQ(changed.size(), 2u);
    EXPECT_EQ(changed[1], "U QV/PTCI08 MR003:直销>新直销");
    // DLR with 经销商 matches what is stored, so it counts as unchanged and writes no entry.
    EXPECT_EQ(History("1", "DLR").size(), 1u) << "an unchanged row is not written";
    // An insert lists every MR column with an empty old value; the full name repeats the short
    // name.
    EXPECT_EQ(History("1", "H1"), std::vector<std::string>{"I QV/PTCI08 MR001:>1 MR002:>H1 MR003:>新 MR004:>新 MR005:>"});
}

TEST_F(Ptci08ImportTest, CancelBetweenBatchesKeepsTheBatchesBefore) {
    Sheet sheet = kHeadings;
    // kBatchRows + 5 rows under kind 5, so the file needs two batches.
    for (int i = 0; i < SpreadsheetImport::kBatchRows + 5; ++i) sheet.push_back({"5", "C" + std::to_string(i), "路", ""});
    SpreadsheetImport& import = Checked(WriteXlsx("many.xlsx", sheet), ImportMode::kAdd);
    int asked = 0;
    import.CancelRequested = [&] { return ++asked == 2; };
    EXPECT_FALSE(import.Apply());
    EXPECT_TRUE(import.Cancelled());
    EXPECT_EQ(demo_.QueryCompany("SELECT COUNT(*) FROM CMSMR WHERE MR001 = '5' AND MR002 LIKE 'C%'")[0][0].AsInteger(),
              SpreadsheetImport::kBatchRows);
    // The report's second line counts the 5 rows left out.
    EXPECT_THAT(platform::AnsiToUtf8(import.ReportLines()[1]), HasSubstr("之后的 5 笔没有导入"));
}

TEST_F(Ptci08ImportTest, TheReportWorkbookHoldsTheRefusedRowsWithAReason) {
    // DIR exists and Q is not a kind, so two rows are refused and R1 is added.
    SpreadsheetImport& import =
        Checked(WriteXlsx("report.xlsx", With({{"1", "DIR", "直销", ""}, {"1", "R1", "好", ""}, {"Q", "R2", "", ""}})),
                ImportMode::kAdd);
    ASSERT_TRUE(import.Apply());
    const std::string path = dir_.file("refused.xlsx");
    ASSERT_TRUE(import.SaveReport(path));
    std::string error;
    const auto read = testsupport::ReadWorkbookFile(path, &error);
    ASSERT_TRUE(read) << error;
    const auto& sheet = read->sheets.at(0);
    EXPECT_EQ(sheet.name, "PTCI08");
    // Value takes a 1-based row and column; column 5, after the four headings, holds the reason.
    EXPECT_EQ(sheet.Value(1, 1), "分类方式");
    EXPECT_EQ(sheet.Value(1, 5), "原因");
    EXPECT_EQ(sheet.Value(2, 2), "DIR");
    EXPECT_THAT(sheet.Value(2, 5), HasSubstr("此资料已存在"));
    EXPECT_EQ(sheet.Value(3, 1), "Q");
    EXPECT_THAT(sheet.Value(3, 5), HasSubstr("[分类方式] 分类方式 不能是 Q"));
    // Only the refused rows are copied, so the sheet stops at row 3.
    EXPECT_EQ(sheet.At(4, 1), nullptr);
}

// ---- the exports come back

class Ptci08ImportRoundTripTest : public Ptci08ImportTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(Ptci08ImportRoundTripTest, BothExportsMapWithoutAQuestionAndChangeNothing) {
    // Set before Start so the form and its exports use that language.
    UseLanguage(GetParam());
    platform::spreadsheet::RegisterSpreadsheetEngine();
    Start();
    TdmPtci08& module = *form_->dmPtci08();
    // Both export paths write into the user's c_data folder, which must then hold exactly these
    // two files.
    ASSERT_TRUE(module.ExportToExcel(module.cdsMain, form_, true));
    ASSERT_TRUE(module.ExportToXlsFile(module.cdsMain, form_, false));
    const int rows = module.cdsMain->RecordCount();
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(demo_.Folder() + "/client/c_data/QV"))
        files.push_back(entry.path().string());
    ASSERT_EQ(files.size(), 2u);
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        SpreadsheetImport& import = Checked(file, ImportMode::kBoth);
        // Every exported heading must map to a field without the user choosing one.
        for (const framework::ImportColumn& column : import.Columns())
            EXPECT_FALSE(column.field.empty()) << platform::AnsiToUtf8(column.heading);
        // The exports match the stored rows, so every row counts as unchanged and nothing is
        // refused.
        EXPECT_EQ(Counts(import), "0/0/" + std::to_string(rows) + "/0") << Refusals(import);
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, Ptci08ImportRoundTripTest, ::testing::Values("936", "950", "437"));

// The window's own errors speak the interface language, as the job's coded messages do: title, OK
// button and the font the views decode them with.
struct ErrorDialogCase {
    const char* codePage;
    const char16_t* ok;
    unsigned okCodePage;
    platform::TFontCharset charset;
};

class Ptci08ImportErrorTest : public Ptci08ImportTest, public ::testing::WithParamInterface<ErrorDialogCase> {};

TEST_P(Ptci08ImportErrorTest, AFileThatCannotBeReadIsReportedInTheInterfaceLanguage) {
    const ErrorDialogCase& c = GetParam();
    UseLanguage(c.codePage);
    Start();
    auto* dialog = platform::Create<framework::TfrmImport>(form_);
    dialog->SetTarget(form_);
    dialog->edFile->SetText(dir_.file("missing.xlsx"));
    const size_t before = ui().Dialogs().size();
    // The file does not exist, so reading it must raise exactly one message dialog.
    dialog->btnReadClick(nullptr);
    ASSERT_EQ(ui().Dialogs().size(), before + 1);
    const platform::MessageDialog& shown = ui().Dialogs().back().dialog;
    EXPECT_EQ(shown.caption, dialog->Caption());
    ASSERT_EQ(shown.buttonCaptions.count(platform::mbOK), 1u);
    // The expected caption is the given text in the given code page's bytes; for 437 that is plain
    // OK, with the font still on GB2312.
    EXPECT_EQ(shown.buttonCaptions.at(platform::mbOK), *platform::WideToMultiByte(c.okCodePage, c.ok));
    EXPECT_EQ(shown.Font().Charset(), c.charset);
    platform::Free(dialog);
}

INSTANTIATE_TEST_SUITE_P(Languages, Ptci08ImportErrorTest,
                         ::testing::Values(ErrorDialogCase{"936", u"确定", 936, platform::GB2312_CHARSET},
                                           ErrorDialogCase{"950", u"確定", 950, platform::CHINESEBIG5_CHARSET},
                                           ErrorDialogCase{"437", u"OK", 936, platform::GB2312_CHARSET}),
                         [](const auto& info) { return std::string(info.param.codePage); });

TEST_F(Ptci08ImportTest, AColumnMappedByHandIsMappedSoTheNextTimeForThisUserOnly) {
    // Headings the fields do not carry, so only a hand mapping gives them fields.
    const std::string path = WriteXlsx("own.xlsx", {{"类", "代码", "名字"}, {"1", "H1", "手"}});
    const struct {
        const char* user;
        const char* mapped;  ///< what the headings alone give, or what was kept
    } runs[] = {{"QV", ""}, {"QV", "MR002"}, {"CLERK", ""}};
    for (const auto& run : runs) {
        SCOPED_TRACE(run.user);
        // Each run gets a fresh form and import for its user, the import dropped first.
        import_.reset();
        if (form_) platform::Free(form_);
        form_ = nullptr;
        Start(run.user);
        import_ = std::make_unique<SpreadsheetImport>(*form_);
        import_->Open(path);
        import_->ReadSheet(0);
        // Column 1 is the code column, 代码.
        EXPECT_EQ(import_->Columns()[1].field, run.mapped);
        import_->MapColumn(0, "MR001");
        import_->MapColumn(1, "MR002");
        if (std::string(run.user) == "QV") {
            EXPECT_TRUE(import_->SaveMapping());
        }
    }
}

// ---- the window

TEST_F(Ptci08ImportTest, TheWindowOffersTheLastExportMapsItAndShowsThePreview) {
    platform::spreadsheet::RegisterSpreadsheetEngine();
    Start();
    // Answers the question the export raises with No.
    ui().AnswerNextDialog(platform::mrNo);
    ASSERT_TRUE(form_->dmPtci08()->ExportToXlsFile(form_->dmPtci08()->cdsMain, form_, false));
    auto* dialog = platform::Create<framework::TfrmImport>(form_);
    dialog->SetTarget(form_);
    // SetTarget offers the file just exported.
    EXPECT_THAT(dialog->edFile->Text(), ::testing::EndsWith(".xls"));
    dialog->btnReadClick(nullptr);
    ASSERT_NE(dialog->Engine(), nullptr);
    ASSERT_NE(dialog->FindComponent("cboColumn2"), nullptr);
    // The exported heading maps to the code field without help.
    EXPECT_EQ(static_cast<platform::TComboBox*>(dialog->FindComponent("cboColumn2"))->Text(), "编号 (MR002)"_gb);
    // With mode item 0 every exported row, which all exist already, is refused: 42 refusals, so
    // Import stays disabled while the report can still be saved.
    dialog->cboMode->SetItemIndex(0);
    dialog->btnCheckClick(nullptr);
    EXPECT_EQ(dialog->lblCounts->Caption(), "将新增 0 笔，将更改 0 笔，未变 0 笔，拒绝 42 笔"_gb);
    EXPECT_FALSE(dialog->btnImport->Enabled());
    EXPECT_TRUE(dialog->btnSaveReport->Enabled());
    platform::Free(dialog);
}

// Choosing the file is enough: the rows are checked as they are read, with the mapping the headings
// give; a column mapped anew makes the verdicts stale until the next check.
TEST_F(Ptci08ImportTest, TheWindowChecksTheFileAsItIsRead) {
    Start();
    std::vector<std::vector<std::string>> rows;
    // 1200 new codes, a DIR row equal to the stored one and a repeat of P7: 1200 added, 1
    // unchanged, 1 refused.
    for (int i = 0; i < 1200; ++i) rows.push_back({"1", "P" + std::to_string(i), "预览", ""});
    rows.push_back({"1", "DIR", "直销", "直接销售"});
    rows.push_back({"1", "P7", "重复", ""});
    auto* dialog = platform::Create<framework::TfrmImport>(form_);
    dialog->SetTarget(form_);
    dialog->edFile->SetText(WriteXlsx("preview.xlsx", With(rows)));
    dialog->btnReadClick(nullptr);
    ASSERT_NE(dialog->Engine(), nullptr);
    // Reading alone checked all 1202 rows.
    EXPECT_EQ(dialog->Engine()->CheckedRows(), 1202u);
    // The file's columns as wide as the grid's default; the reasons in the wide last one.
    platform::TDrawGrid& preview = *dialog->gdPreview;
    for (int32_t col = 2; col + 1 < preview.ColCount(); ++col)
        EXPECT_EQ(preview.ColWidths(col), preview.DefaultColWidth()) << col;
    // The reasons column is 300 wide.
    EXPECT_EQ(preview.ColWidths(preview.ColCount() - 1), 300);
    EXPECT_EQ(dialog->lblCounts->Caption(), "将新增 1200 笔，将更改 0 笔，未变 1 笔，拒绝 1 笔"_gb);
    EXPECT_TRUE(dialog->btnImport->Enabled());
    EXPECT_TRUE(dialog->btnRead->Enabled());
    auto* fullName = static_cast<platform::TComboBox*>(dialog->FindComponent("cboColumn4"));
    fullName->SetItemIndex(0);
    // Remapping the full-name column clears every verdict: nothing counts as checked, the first
    // row is unchecked again and Import is disabled until the next check.
    dialog->cboColumnChange(fullName);
    EXPECT_EQ(dialog->Engine()->CheckedRows(), 0u);
    EXPECT_EQ(dialog->Engine()->Rows()[0].status, framework::RowStatus::kUnchecked);
    EXPECT_FALSE(dialog->btnImport->Enabled());
    dialog->btnCheckClick(nullptr);
    // The full name is empty in all but DIR, so the new check gives the same counts.
    EXPECT_EQ(dialog->lblCounts->Caption(), "将新增 1200 笔，将更改 0 笔，未变 1 笔，拒绝 1 笔"_gb);
    platform::Free(dialog);
}

TEST_F(Ptci08ImportTest, TheTemplateHasHeadingsWithSizesAndTheKindsAsADropDown) {
    Start();
    // WriteTemplate needs only the form; the result is read back by openpyxl through the Python
    // that QVR_PYTHON names.
    SpreadsheetImport engine(*form_);
    const std::string path = dir_.file("template.xlsx");
    ASSERT_TRUE(engine.WriteTemplate(path));
    // openpyxl reads what the file says of its first sheet: headings, comments, validations.
    const std::string script =
        "import openpyxl,sys\n"
        "book = openpyxl.load_workbook(sys.argv[1])\n"
        "sheet = book.worksheets[0]\n"
        "print('|'.join(c.value for c in sheet[1]))\n"
        "print(sheet['B1'].comment.text)\n"
        "for v in sheet.data_validations.dataValidation: print(v.type, v.formula1, str(v.sqref))\n"
        "print('|'.join(r[0].value for r in book['Lists'].iter_rows(max_col=1)))\n"
        "print(book['Lists'].sheet_state)\n";
    testsupport::writeFile(dir_.file("read.py"), script);
    std::string output;
    // stderr joins stdout, so a Python error shows up in the compared output; a failed popen
    // leaves the output empty.
    FILE* pipe = ::popen((std::string(QVR_PYTHON) + " " + dir_.file("read.py") + " " + path + " 2>&1").c_str(), "r");
    char buffer[4096];
    while (pipe && std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
    if (pipe) ::pclose(pipe);
    // The list validation points at the fifteen kinds on the hidden Lists sheet and covers column
    // A from row 2 to the sheet's last row.
    EXPECT_EQ(output,
              "分类方式|编号|简称|全称|备注\n"
              "MR002：文字，最多 6 字节（汉字占 2 字节）\n"
              "list Lists!$A$1:$A$15 A2:A1048576\n"
              "1:渠道|2:类型|3:地区|4:国家|5:路线|6:其他|7:提成|8:活动|9:供应商分类|A:来源|B:行业|C:市场活动性质|"
              "D:业务活动方式|E:问题分类|F:问题处理方式\n"
              "hidden\n");
}

// ---- dates in the company's style, and as date cells

TEST_F(Ptci08ImportTest, DatesInEachStyleThroughTheFieldsDateHandler) {
    const struct {
        const char* style;
        const char* text;
    } styles[] = {{"1", "2004/03/07"}, {"2", "03/07/2004"}, {"3", "07/03/2004"}, {"4", "93/03/07"}, {"5", "093/03/07"}};
    for (const auto& s : styles) {
        SCOPED_TRACE(s.style);
        // SYS001 sets the style and SYS002 the separator, both before Start so the new form reads
        // them.
        SetSysParam("SYS001", std::string(s.style));
        SetSysParam("SYS002", std::string("/"));
        import_.reset();
        if (form_) platform::Free(form_);
        Start();
        // Routes UDF01 through the date handler, so imported text gets the same conversion as
        // typed text.
        ASSERT_TRUE(form_->dmPtci08()->BindFieldHandler(*form_->dmPtci08()->cdsMain->FieldByName("UDF01"), "DateFieldSetText"));
        const std::string code = std::string("T") + s.style;
        SpreadsheetImport& import = Checked(
            WriteXlsx("dates.xlsx", {{"分类方式", "编号", "简称", "UDF01"}, {"1", code, "日", s.text}, {"1", code + "X", "坏", "2004/13/45"}}),
            ImportMode::kAdd);
        EXPECT_EQ(Counts(import), "1/0/0/1") << Refusals(import);
        ASSERT_TRUE(import.Apply());
        EXPECT_EQ(demo_.QueryCompany("SELECT UDF01 FROM CMSMR WHERE MR002 = '" + code + "'").at(0)[0].AsString(), "20040307");
    }
    // A date cell of a workbook reads as the style shows it, so the handler takes it back.
    import_.reset();
    platform::Free(form_);
    SetSysParam("SYS001", std::string("1"));
    Start();
    ASSERT_TRUE(form_->dmPtci08()->BindFieldHandler(*form_->dmPtci08()->cdsMain->FieldByName("UDF01"), "DateFieldSetText"));
    import_ = std::make_unique<SpreadsheetImport>(*form_);
    // A workbook holding real date cells; column 4 is mapped to UDF01 by hand.
    import_->Open(std::string(QVR_SPREADSHEET_FIXTURES) + "/libreoffice-kinds.xlsx");
    import_->ReadSheet(0);
    import_->MapColumn(4, "UDF01");
    import_->Check(ImportMode::kAdd);
    EXPECT_EQ(Counts(*import_), "2/0/0/1") << Refusals(*import_);  // the third row has no code
    ASSERT_TRUE(import_->Apply());
    EXPECT_EQ(demo_.QueryCompany("SELECT UDF01 FROM CMSMR WHERE MR002 = 'A01'").at(0)[0].AsString(), "20040307");
    // A second date cell from the same file must also come out as eight digits.
    EXPECT_EQ(demo_.QueryCompany("SELECT UDF01 FROM CMSMR WHERE MR002 = '0012'").at(0)[0].AsString(), "20241231");
}

}  // namespace
}  // namespace jobs::testing
