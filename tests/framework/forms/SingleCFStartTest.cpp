// Starting the single-table window: the start condition, the XML import of run mode 11, the saved query
// schemes, the user-defined field editors, the colours of key and required fields and the fields of the main
// table by qualified name.
#include "framework/controls/QvrEdit.h"
#include "framework/data/SingleCD.h"
#include "framework/kernel/Revision.h"
#include "platform/core/DesignText.h"
#include "platform/core/Exceptions.h"
#include "platform/db/Field.h"
#include "platform/db/wwClientDataSet.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/ToolBar.h"
#include "server/storage/Utf8Text.h"
#include "tests/framework/forms/SingleFormFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

namespace framework::testing {
namespace {

using namespace platform::literals;
using ::testing::HasSubstr;

TEST_F(SingleFormTest, TheStartConditionIsTheFirstQuery) {
    // The condition is consumed at start: it is applied as the first query and then cleared, so
    // every fetched row is of kind 3.
    Start([](TfrmSingleTest& form) { form.InitialWhere = "MR001='3'"; });
    EXPECT_TRUE(form_->StartQueryApplied);
    EXPECT_TRUE(form_->InitialWhere.empty());
    platform::TwwClientDataSet& main = *form_->dm()->cdsMain;
    EXPECT_EQ(main.RecordCount(), 4);
    for (main.First(); !main.Eof(); main.Next()) EXPECT_EQ(F("MR001")->AsString(), "3");
}

// The shell learns of a start condition the server refuses: the show fails with the server's reason,
// which the window leaves to the shell to tell (once) and writes to its alert log.
TEST_F(SingleFormTest, AStartConditionTheServerRefusesFailsTheShow) {
    // Start must throw platform::Exception with the server's reason; reaching ADD_FAILURE means
    // the show went through.
    try {
        Start([](TfrmSingleTest& form) { form.InitialWhere = "MR002 = 'HB'; DELETE FROM CMSMR"; });
        ADD_FAILURE() << "the show went through";
    } catch (const platform::Exception& error) {
        EXPECT_THAT(error.Message(), HasSubstr("semicolon"));
    }
    EXPECT_TRUE(DialogTexts().empty()) << "the window itself shows nothing";
    std::string logged;
    // Searches the whole temporary folder recursively for files whose names contain "BaseCF-476"
    // and joins their contents; an unreadable file adds nothing through value_or("").
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir_.path()))
        if (entry.path().filename().string().find("BaseCF-476") != std::string::npos)
            logged += testsupport::readFile(entry.path().string()).value_or("");
    EXPECT_THAT(logged, HasSubstr("semicolon"));
}

// An import document of kind-8 codes; each record given as its row's attributes.
std::string ImportDocument(const std::vector<std::string>& rows,
                           const std::string& headFields = "MR001|MR002|MR003|MR004") {
    // headfields names the attributes, separated by '|'. Each row string is pasted in verbatim as
    // a self-closing row element, so a bad row can leave out attributes.
    std::string document = "<dataimport headfields=\"" + headFields + "\" bodyfields=\"\">";
    for (const std::string& row : rows) document += "<record><head><row " + row + "/></head><body/></record>";
    return document + "</dataimport>";
}

// The code of the record `number` (from 1) of ImportDocumentOf.
std::string ImportedCode(int number) {
    char code[16];
    // Zero-pads to five digits, so 3 becomes "I00003"; the 16-byte buffer holds 'I', any int's
    // digits and the terminator.
    std::snprintf(code, sizeof code, "I%05d", number);
    return code;
}

// `count` records of kind 8, I00001 and on; the record `failing` replaced by `bad` when it is not 0.
std::string ImportDocumentOf(int count, int failing = 0, const std::string& bad = {},
                             const std::string& headFields = "MR001|MR002|MR003|MR004") {
    std::vector<std::string> rows;
    // Numbers start at 1, so failing 0 never matches and every record is good. ImportDocumentOf(5,
    // 3, bad) gives I00001, I00002, bad, I00004, I00005.
    for (int number = 1; number <= count; ++number)
        rows.push_back(number == failing ? bad
                                         : "MR001=\"8\" MR002=\"" + ImportedCode(number) + "\" MR003=\"n\" MR004=\"n\"");
    return ImportDocument(rows, headFields);
}

TEST_F(SingleFormTest, TheImportModeAddsAndSavesEachRecordThenCloses) {
    Start([](TfrmSingleTest& form) {
        form.RunMode = 11;
        form.InitialWhere =
            ImportDocument({"MR001=\"8\" MR002=\"IMP1\" MR003=\"" + "导入一"_gb + "\" MR004=\"one\"",
                            "MR001=\"8\" MR002=\"IMP2\" MR003=\"" + "导入二"_gb + "\" MR004=\"two\""});
    });
    // Both records are stored and the window closes itself without a dialog, so there is no form_
    // to free.
    EXPECT_EQ(Stored("8", "IMP1"), "导入一/1");
    EXPECT_EQ(Stored("8", "IMP2"), "导入二/1");
    EXPECT_TRUE(DialogTexts().empty());
    EXPECT_FALSE(FormAlive());
}

TEST_F(SingleFormTest, ABadRecordStopsTheImportAndKeepsTheRecordsBeforeIt) {
    struct Case {
        const char* what;
        std::string badRow;
        const char* reason;
    };
    // The first bad row lacks MR004, and the stop message names it. The second repeats the stored
    // key 1/DIR. Its empty reason makes HasSubstr match anything.
    const Case cases[] = {
        {"an attribute missing", "MR001=\"8\" MR002=\"IMP3\" MR003=\"c\"", "MR004"},
        {"a code that exists", "MR001=\"1\" MR002=\"DIR\" MR003=\"x\" MR004=\"x\"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the IMP codes a previous round saved, so the Stored checks see only this round.
        Execute("DELETE FROM CMSMR WHERE MR002 LIKE 'IMP%'");
        Start([&c](TfrmSingleTest& form) {
            form.RunMode = 11;
            form.InitialWhere =
                ImportDocument({"MR001=\"8\" MR002=\"IMP1\" MR003=\"a\" MR004=\"a\"", c.badRow,
                                "MR001=\"8\" MR002=\"IMP4\" MR003=\"b\" MR004=\"b\""});
        });
        EXPECT_EQ(Stored("8", "IMP1"), "a/1");
        // IMP3 appears only in the first case; in the second the bad row's key is 1/DIR, so IMP3
        // is simply never imported.
        EXPECT_EQ(Stored("8", "IMP3"), "<none>");
        EXPECT_EQ(Stored("8", "IMP4"), "<none>") << "nothing after the bad record";
        ASSERT_FALSE(DialogTexts().empty());
        // The import's closing message names the record it stopped at (2) and how many were saved
        // before it (1).
        EXPECT_THAT(DialogTexts().back(), HasSubstr("第 2 笔资料停止，之前的 1 笔已保存"_gb));
        EXPECT_THAT(DialogTexts().back(), HasSubstr(c.reason));
        ASSERT_TRUE(FormAlive()) << "the window stays open on what was saved";
        // The window stays open in browse, not in an unfinished add, so the test frees it before
        // the next round.
        EXPECT_EQ(form_->EditState, esBrowse);
        platform::Free(form_);
    }
}

// The records are applied in batches, each one save; a record that fails stops the import as if
// every record had been saved on its own: the records before it stored, it and those after it not.
TEST_F(SingleFormTest, ARecordThatFailsInsideABatchStopsTheImportWithTheRecordsBeforeItSaved) {
    struct Case {
        const char* what;
        std::string bad;
        std::string headFields;
        const char* sys088;
        const char* reason;  ///< a message shown before the import's own
    };
    const std::string defaultHeads = "MR001|MR002|MR003|MR004";
    // Four ways record 3 fails. It repeats a stored code. It repeats I00002 from the same batch.
    // It repeats I00002 with MR002 listed before MR001 in headfields, which the server refuses
    // with its duplicate-key text. Or, with SYS088 N, its kind A is missing from the company's
    // list and the server names MR001.
    const Case cases[] = {
        {"a code that is stored, met as it is typed", "MR001=\"1\" MR002=\"DIR\" MR003=\"x\" MR004=\"x\"",
         defaultHeads, "Y", ""},
        {"the key of a record before it in the batch", "MR001=\"8\" MR002=\"I00002\" MR003=\"x\" MR004=\"x\"",
         defaultHeads, "Y", ""},
        {"the same, the kind given after the code: the server refuses it",
         "MR001=\"8\" MR002=\"I00002\" MR003=\"x\" MR004=\"x\"", "MR002|MR001|MR003|MR004", "Y", "键值重复"},
        {"a kind the company's list lacks: the server refuses the batch at it",
         "MR001=\"A\" MR002=\"I00003\" MR003=\"x\" MR004=\"x\"", defaultHeads, "N", "MR001"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Execute("DELETE FROM CMSMR WHERE MR002 LIKE 'I0%'");
        demo_.SetSysParam("SYS088", c.sys088);
        const size_t before = DialogTexts().size();
        Start([&c](TfrmSingleTest& form) {
            form.RunMode = 11;
            form.InitialWhere = ImportDocumentOf(5, 3, c.bad, c.headFields);
        });
        EXPECT_EQ(Stored("8", "I00001"), "n/1");
        EXPECT_EQ(Stored("8", "I00002"), "n/1");
        // Checked under kind A because the last case's bad record carries that kind; in the other
        // cases I00003 is of kind 8 and never stored either.
        EXPECT_EQ(Stored("A", "I00003"), "<none>");
        EXPECT_EQ(Stored("8", "I00004"), "<none>") << "nothing after the failing record";
        EXPECT_EQ(Stored("8", "I00005"), "<none>");
        const std::vector<std::string> dialogs = DialogTexts();
        // At least two new dialogs this round: dialogs[before] is the failing record's own
        // message, and the last one is the import's summary.
        ASSERT_GE(dialogs.size(), before + 2) << "the record's own message, then the import's";
        EXPECT_THAT(dialogs.back(), HasSubstr("第 3 笔资料停止，之前的 2 笔已保存"_gb));
        EXPECT_THAT(dialogs[before], HasSubstr(platform::DesignText(c.reason)));
        ASSERT_TRUE(FormAlive());
        EXPECT_EQ(form_->EditState, esBrowse);
        platform::Free(form_);
    }
    // Puts SYS088 back to Y after the SYS088 N case changed it.
    demo_.SetSysParam("SYS088", "Y");
}

TEST_F(SingleFormTest, ADocumentLargerThanABatchIsSavedBatchByBatch) {
    // Three records more than a batch: the second batch holds three, and failing kImportBatchRows
    // + 2 is the second of them.
    const int count = kImportBatchRows + 3;
    const std::pair<int, const char*> cases[] = {{0, "every record good"}, {kImportBatchRows + 2, "one in the second batch fails"}};
    for (const auto& [failing, what] : cases) {
        SCOPED_TRACE(what);
        Execute("DELETE FROM CMSMR WHERE MR002 LIKE 'I0%'");
        const size_t before = DialogTexts().size();
        Start([&, failing = failing](TfrmSingleTest& form) {
            form.RunMode = 11;
            form.InitialWhere =
                ImportDocumentOf(count, failing, "MR001=\"1\" MR002=\"DIR\" MR003=\"x\" MR004=\"x\"");
        });
        const auto stored = demo_.QueryCompany("SELECT COUNT(*) FROM CMSMR WHERE MR002 LIKE 'I0%'");
        // With failing at kImportBatchRows + 2, kImportBatchRows + 1 records stay stored: the
        // whole first batch plus the record before the failure in the second.
        EXPECT_EQ(stored[0][0].AsInteger(), failing ? failing - 1 : count);
        // With every record good, no dialog appears and the window closes itself, so nothing is
        // freed.
        if (!failing) {
            EXPECT_EQ(DialogTexts().size(), before);
            EXPECT_FALSE(FormAlive());
            continue;
        }
        EXPECT_EQ(Stored("8", ImportedCode(failing - 1)), "n/1");
        EXPECT_EQ(Stored("8", ImportedCode(failing + 1)), "<none>");
        ASSERT_FALSE(DialogTexts().empty());
        EXPECT_THAT(DialogTexts().back(), HasSubstr("第 "_gb + std::to_string(failing) + " 笔资料停止，之前的 "_gb +
                                                    std::to_string(failing - 1) + " 笔已保存"_gb));
        ASSERT_TRUE(FormAlive());
        platform::Free(form_);
    }
}

TEST_F(SingleFormTest, TheImportModeWithoutAReadableDocumentStaysOpen) {
    // An empty document gives no dialog. An unclosed "<dataimport>" and a foreign root "<other/>"
    // each give one format-error message. The window stays open in all three.
    const std::pair<std::string, size_t> cases[] = {{"", 0}, {"<dataimport>", 1}, {"<other/>", 1}};
    for (const auto& [document, dialogs] : cases) {
        SCOPED_TRACE(document);
        const size_t before = DialogTexts().size();
        Start([&document](TfrmSingleTest& form) {
            form.RunMode = 11;
            form.InitialWhere = document;
        });
        EXPECT_EQ(DialogTexts().size() - before, dialogs);
        if (dialogs) {
            EXPECT_THAT(DialogTexts().back(), HasSubstr("XML导入文件格式错误"_gb));
        }
        EXPECT_TRUE(FormAlive());
        platform::Free(form_);
    }
}

// The bool parameter says whether a saved query scheme for PTCI08 exists in DOCUS.
class SingleSchemesTest : public SingleFormTest, public ::testing::WithParamInterface<bool> {};

TEST_P(SingleSchemesTest, SavedSchemesAreListedUnderTheQueryButton) {
    const bool saved = GetParam();
    if (saved)
        Execute(
            "INSERT INTO DOCUS (NCONDITION, CREATOR, PROGRAMME, CREATE_DATE, VCONDITION, ActivePage) "
            "VALUES (?, 'QV', 'PTCI08', '20240105', '', 0)",
            {server::WideTextOf("华东客户")});
    Start();
    EXPECT_TRUE(form_->btnQuery->Enabled());
    // A saved scheme turns the query button into a drop-down; without one it stays a plain button,
    // enabled either way.
    EXPECT_EQ(form_->btnQuery->Style(), saved ? platform::tbsDropDown : platform::tbsButton);
    ASSERT_EQ(form_->mnCondition->Items()->Count(), saved ? 1 : 0);
    if (!saved) return;
    EXPECT_EQ(form_->mnCondition->Items()->Items(0)->Caption(), "华东客户"_gb);
    EXPECT_TRUE(form_->mnCondition->Items()->Items(0)->Enabled());
}

INSTANTIATE_TEST_SUITE_P(Saved, SingleSchemesTest, ::testing::Bool());

TEST_F(SingleFormTest, UserDefinedEditorsShowTheColumnsTheTableHasUnderTheCompanysNames) {
    // ADMMD gives UDF51 of CMSMR a company name. UDF01 has no row there and keeps the default
    // caption.
    Execute("INSERT INTO ADMMD (MD001, MD002, MD003, MD004) VALUES ('CMSMR', 'UDF51', ?, 'Grade')",
            {server::WideTextOf("等级")});
    Start();
    const auto* udf01 = static_cast<TQvBtnDBEdit*>(form_->FindComponent("edUDF01"));
    const auto* udf51 = static_cast<TQvBtnDBEdit*>(form_->FindComponent("edUDF51"));
    const auto* udf02 = static_cast<TQvBtnDBEdit*>(form_->FindComponent("edUDF02"));
    EXPECT_TRUE(udf01->Visible());
    EXPECT_EQ(udf01->DataField(), "UDF01");
    EXPECT_EQ(udf01->Caption(), "自定义项1"_gb);
    EXPECT_EQ(udf51->Caption(), "等级"_gb);
    EXPECT_EQ(F("UDF51")->DisplayLabel(), "等级"_gb);
    EXPECT_FALSE(F("UDF01")->Visible());
    // The table has no UDF02 column, so its editor is hidden and bound to no field.
    EXPECT_FALSE(udf02->Visible()) << "the table has no UDF02";
    EXPECT_TRUE(udf02->DataField().empty());
    platform::TComponent* combo = form_->FindComponent("cboUDF01");
    // A zero kCurrentRevision means the earlier revision, which lacks the combo box. Otherwise the
    // combo must exist with Left at -1000.
    if (!kCurrentRevision) {
        EXPECT_EQ(combo, nullptr) << "the earlier revision has no user-defined combo boxes";
        return;
    }
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(static_cast<TQvDBComboBox*>(combo)->Left(), -1000);
}

TEST_F(SingleFormTest, KeyAndRequiredFieldsStandOutInTheirColours) {
    Start();
    // MR001 and MR002 take the key colour and MR004 the required colour, while MR003 must have
    // neither.
    EXPECT_EQ(form_->edMR001->Color(), kKeyFieldColor);
    EXPECT_EQ(form_->edMR002->Color(), kKeyFieldColor);
    EXPECT_EQ(form_->edMR004->Color(), kRequiredFieldColor);
    EXPECT_NE(form_->edMR003->Color(), kRequiredFieldColor);
    EXPECT_NE(form_->edMR003->Color(), kKeyFieldColor);
}

struct QualifiedNameCase {
    const char* name;
    // nullptr means the name must resolve to no field.
    const char* field;  ///< nullptr: none
};

class SingleQualifiedNameTest : public SingleFormTest,
                                public ::testing::WithParamInterface<QualifiedNameCase> {};

TEST_P(SingleQualifiedNameTest, OnlyNamesOfTheMainTableAreItsFields) {
    Start();
    const platform::TField* field = form_->FieldOfQualifiedName(GetParam().name);
    if (GetParam().field)
        EXPECT_EQ(field, F(GetParam().field));
    else
        EXPECT_EQ(field, nullptr);
}

// A main-table name followed by ']' or ';' resolves. Another table, a lower-case table name, an
// unknown field or a name with no table all give nullptr, so the table name is matched with case.
INSTANTIATE_TEST_SUITE_P(
    Names, SingleQualifiedNameTest,
    ::testing::Values(QualifiedNameCase{"CMSMR.MR003]", "MR003"}, QualifiedNameCase{"CMSMR.UDF51;", "UDF51"},
                      QualifiedNameCase{"CMSMV.MR003]", nullptr}, QualifiedNameCase{"cmsmr.MR003]", nullptr},
                      QualifiedNameCase{"CMSMR.NONE]", nullptr}, QualifiedNameCase{"MR003", nullptr}));

}  // namespace
}  // namespace framework::testing
