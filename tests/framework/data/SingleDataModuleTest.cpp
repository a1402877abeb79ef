// The single-table data module: new-row defaults in their order, kept values, the selection column,
// sorting by a column, fetching every packet and the texts exports take.
#include "framework/data/DataSetQueries.h"
#include "framework/data/SingleCD.h"
#include "framework/kernel/Revision.h"
#include "platform/core/DesignText.h"
#include "platform/db/StringFields.h"
#include "platform/vcl/ComboBox.h"
#include "platform/vcl/Font.h"
#include "platform/vcl/StringList.h"
#include "platform/vcl/UiBackend.h"
#include "server/storage/Utf8Text.h"
#include "tests/framework/data/DataModuleFixture.h"
#include "tests/platform/db/DbTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

namespace framework::testing {
namespace {

using namespace platform::literals;
using platform::Variant;
using ::testing::HasSubstr;

// Shared fixture for these tests: Connected() opens a job session whose module reads the fixture's
// table, AddRow/AddRows put rows there first, and ui() records every dialog shown.
class SingleDataModuleTest : public DataModuleTest {};

// Each layer overwrites the one before: MR004's shell value is replaced by the layout's (or, under
// the current revision, the server's user-field value), and MR001's shell value "9" is replaced by
// the job's default "1", while MR003, which no later layer touches, keeps its shell value.
TEST_F(SingleDataModuleTest, ANewRowTakesShellValuesThenLayoutThenUserFieldsThenTheJobsDefault) {
    const auto session = Connected();
    TdmClassifications& dm = *session->dm;
    // The shell array is two by N: index 0 of the first dimension holds field names and index 1
    // their values, so bounds {0,1} by {0,2} give three name/value pairs.
    Variant shell = Variant::ArrayCreate({{0, 1}, {0, 2}});
    shell.PutElement({0, 0}, "MR001");
    shell.PutElement({1, 0}, "9");
    shell.PutElement({0, 1}, "MR003");
    shell.PutElement({1, 1}, "from shell");
    shell.PutElement({0, 2}, "MR004");
    shell.PutElement({1, 2}, "from shell");
    dm.ShellDefaults = shell;
    session->host.layoutDefault = "from layout";
    session->host.userFieldDefault = "from the server";
    // The host is set to insert before Append so that the new row goes through the default-filling
    // path.
    session->host.state = esInsert;
    dm.cdsMain->Append();
    EXPECT_EQ(dm.F("MR003")->AsString(), "from shell");
    EXPECT_EQ(dm.F("MR004")->AsString(), kCurrentRevision ? "from the server" : "from layout")
        << "the earlier revision computes no user-defined fields";
    EXPECT_EQ(dm.F("MR001")->AsString(), "1") << "the job's default comes last";
    EXPECT_TRUE(ui().Dialogs().empty());
}

// CREATOR and FLAG keep the module's own values on insert ("QV", "-1") and the existing row's on
// edit ("-5"), whatever the shell offers; in edit, the key MR002 also stays "K1".
TEST_F(SingleDataModuleTest, ShellValuesNeverWriteTheAuditColumnsNorTheKeyOfAChangedRow) {
    AddRow("1", "K1", "name K1", 4);
    const auto session = Connected();
    TdmClassifications& dm = *session->dm;
    // Builds the same two-row name/value array as the shell passes, one column per pair.
    const auto presets = [](std::vector<std::pair<const char*, const char*>> pairs) {
        Variant array = Variant::ArrayCreate({{0, 1}, {0, static_cast<int>(pairs.size()) - 1}});
        for (int i = 0; i < static_cast<int>(pairs.size()); ++i) {
            array.PutElement({0, i}, pairs[i].first);
            array.PutElement({1, i}, pairs[i].second);
        }
        return array;
    };
    const Variant audit = presets({{"MR003", "shell"}, {"CREATOR", "OTHER"}, {"FLAG", "500"}});

    session->host.state = esInsert;
    dm.ShellDefaults = audit;
    dm.cdsMain->Append();
    EXPECT_EQ(dm.F("MR003")->AsString(), "shell");
    EXPECT_EQ(dm.F("CREATOR")->AsString(), "QV");
    EXPECT_EQ(dm.F("FLAG")->AsString(), "-1");
    dm.cdsMain->Cancel();

    // KeyFieldChangedBy is checked on the located row: it returns the key field only when the
    // shell names it (case-insensitively, as "mr002" shows) with a value other than the row's, and
    // nullptr for equal keys or non-key fields.
    ASSERT_TRUE(dm.cdsMain->Locate("MR002", Variant("K1")));
    EXPECT_EQ(dm.KeyFieldChangedBy(presets({{"MR001", "1"}, {"MR002", "K1"}, {"MR003", "x"}})), nullptr);
    EXPECT_EQ(dm.KeyFieldChangedBy(presets({{"mr002", "K2"}})), dm.F("MR002"));
    EXPECT_EQ(dm.KeyFieldChangedBy(presets({{"MR003", "x"}})), nullptr);

    session->host.state = esEdit;
    dm.ShellDefaults = presets({{"MR002", "K2"}, {"MR003", "shell"}, {"CREATOR", "OTHER"}, {"FLAG", "500"}});
    dm.cdsMain->Edit();
    dm.ApplyShellDefaults();
    EXPECT_EQ(dm.F("MR002")->AsString(), "K1");
    EXPECT_EQ(dm.F("MR003")->AsString(), "shell");
    EXPECT_EQ(dm.F("CREATOR")->AsString(), "QV");
    EXPECT_EQ(dm.F("FLAG")->AsString(), "-5");
    dm.cdsMain->Cancel();
}

// A shell value that does not fit its field is refused with the message for a bad start parameter
// and its reason: none of the shell's values is written then, and none is cut or converted away.
TEST_F(SingleDataModuleTest, ShellValuesThatDoNotFitAreRefusedWithTheirReason) {
    // Each case gives a field, a value it cannot hold and the reason the message must contain: not
    // a number, more than 6 bytes, including four GB characters of two bytes each, and a value
    // outside MR001's offered list.
    const std::tuple<const char*, const char*, std::string> cases[] = {
        {"UDF51", "abc", "UDF51: \"abc\" " + "不是数字"_gb},
        {"MR002", "TOOLONGCODE", "MR002: \"TOOLONGCODE\" " + "超过 6 个字节"_gb},
        {"MR002", "分类代码"_gb.c_str(), "MR002: \"" + "分类代码"_gb + "\" " + "超过 6 个字节"_gb},
        {"MR001", "G", "MR001: \"G\" " + "不是可选的值"_gb},
    };
    const auto session = Connected();
    TdmClassifications& dm = *session->dm;
    // Limits MR001 to the digits 1 to 9, so "G" is not an offered value.
    session->host.offered["MR001"] = {"1", "2", "3", "4", "5", "6", "7", "8", "9"};
    session->host.state = esInsert;
    for (const auto& [field, value, reason] : cases) {
        SCOPED_TRACE(field);
        // A valid MR003 pair comes first, so the test shows that even values that fit are dropped
        // once any value is refused.
        Variant shell = Variant::ArrayCreate({{0, 1}, {0, 1}});
        shell.PutElement({0, 0}, "MR003");
        shell.PutElement({1, 0}, "from shell");
        shell.PutElement({0, 1}, field);
        shell.PutElement({1, 1}, value);
        dm.ShellDefaults = shell;
        const size_t before = ui().Dialogs().size();
        dm.cdsMain->Append();
        ASSERT_EQ(ui().Dialogs().size(), before + 1);
        EXPECT_EQ(ui().Dialogs().back().dialog.type, platform::mtError);
        EXPECT_THAT(ui().Dialogs().back().dialog.text, HasSubstr("作业的启动参数错误!"_gb));
        EXPECT_THAT(ui().Dialogs().back().dialog.text, HasSubstr(reason));
        EXPECT_EQ(dm.F("MR003")->AsString(), "") << "no value of the shell is written";
        // After a refusal the shell values are cleared, so the next Append does not refuse them
        // again.
        EXPECT_TRUE(dm.ShellDefaults.IsEmpty());
        dm.cdsMain->Cancel();
    }
}

// KeptValues is a name=value list: "MR005=" registers the field with no value, a successful apply
// stores the row's value there, and each later Append fills the field from it.
TEST_F(SingleDataModuleTest, KeptValuesCarryOverToTheNextAddedRowUntilReset) {
    const auto session = Connected();
    TdmClassifications& dm = *session->dm;
    dm.KeptValues().Add("MR005=");
    session->host.state = esInsert;
    dm.cdsMain->Append();
    dm.F("MR002")->SetAsString("KEEP1");
    dm.F("MR005")->SetAsString("carried");
    ASSERT_TRUE(dm.ApplyDataSet(dm.cdsMain));
    EXPECT_EQ(dm.KeptValues().Values("MR005"), "carried");
    dm.cdsMain->Append();
    EXPECT_EQ(dm.F("MR005")->AsString(), "carried");
    dm.cdsMain->Cancel();

    // Reset empties the stored values but keeps the names, so "MR005=" remains and new rows start
    // blank.
    dm.ResetKeptValues();
    EXPECT_EQ(dm.KeptValues().Strings(0), "MR005=");
    dm.cdsMain->Append();
    EXPECT_EQ(dm.F("MR005")->AsString(), "");
    dm.cdsMain->Cancel();
}

// Choosing the current sort column again flips its direction, and a third choice returns it to the
// first ascending order.
TEST_F(SingleDataModuleTest, TheSameColumnTitleSortsAscendingDescendingAscending) {
    const auto session = Connected();
    TdmClassifications& dm = *session->dm;
    const auto codes = [&] { return dbtest::Column(*dm.cdsMain, "MR002"); };

    dm.SortByColumn("MR002");
    EXPECT_EQ(dm.SortField(), dm.F("MR002"));
    EXPECT_TRUE(dm.IsAscendingOrder(dm.cdsMain));
    const std::vector<std::string> ascending = codes();
    EXPECT_TRUE(std::is_sorted(ascending.begin(), ascending.end()));

    dm.SortByColumn("MR002");
    EXPECT_FALSE(dm.IsAscendingOrder(dm.cdsMain));
    const std::vector<std::string> descending = codes();
    EXPECT_TRUE(std::is_sorted(descending.rbegin(), descending.rend()));

    dm.SortByColumn("MR002");
    EXPECT_TRUE(dm.IsAscendingOrder(dm.cdsMain));
    EXPECT_EQ(codes(), ascending);

    // An empty column name drops the sort field and restores the index on MR001 then MR002.
    dm.SortByColumn("");
    EXPECT_EQ(dm.SortField(), nullptr);
    EXPECT_EQ(dm.cdsMain->IndexFieldNames(), "MR001;MR002") << "back to the default order";
}

// The selection column is refused as a sort key, and while the host edits a row no sort is applied
// at all, so the index stays empty.
TEST_F(SingleDataModuleTest, ColumnsThatCannotOrderRowsAndSortingWhileEditingChangeNothing) {
    const auto session = Connected();
    TdmClassifications& dm = *session->dm;
    dm.SortByColumn(TdmSingle::kSelectionField);
    EXPECT_EQ(dm.SortField(), nullptr);
    session->host.state = esEdit;
    dm.SortByColumn("MR003");
    EXPECT_EQ(dm.SortField(), nullptr);
    EXPECT_EQ(dm.cdsMain->IndexFieldNames(), "");
}

// The selection field is an internal, read-only, one-character calculated column at index 0,
// hidden until ShowSelection(true).
TEST_F(SingleDataModuleTest, TheSelectionColumnComesFirstAndShowsTheGridsSelection) {
    const auto session = Connected();
    TdmClassifications& dm = *session->dm;
    platform::TField* selection = dm.SelectionField();
    ASSERT_NE(selection, nullptr);
    EXPECT_EQ(selection->Index(), 0);
    EXPECT_EQ(selection->Size(), 1);
    EXPECT_EQ(selection->FieldKind(), platform::fkInternalCalc);
    EXPECT_TRUE(selection->ReadOnly());
    EXPECT_FALSE(selection->Visible());
    // The control-type entry shows the selection field as a check box whose values are Y and N.
    EXPECT_EQ(dm.cdsMain->ControlType()->IndexOf("MultiSelected;CheckBox;Y;N") >= 0, true);

    // Rows whose MR002 code is in the host's selected list read "Y"; all others read "N".
    session->host.selected = {"DLR"};
    ASSERT_TRUE(dm.cdsMain->Locate("MR002", Variant("DLR")));
    EXPECT_EQ(selection->DisplayText(), "Y");
    ASSERT_TRUE(dm.cdsMain->Locate("MR002", Variant("DIR")));
    EXPECT_EQ(selection->DisplayText(), "N");

    dm.ShowSelection(true);
    EXPECT_TRUE(selection->Visible());
    dm.ShowSelection(false);
    EXPECT_FALSE(selection->Visible());
}

// One case per code page: the page set on the host and the label expected under it, written in
// UTF-8.
struct LabelCase {
    const char* codePage;
    const char* label;  // UTF-8
};

class SelectionLabelTest : public SingleDataModuleTest, public ::testing::WithParamInterface<LabelCase> {};

// Code pages 936 and 950 both give the Chinese label, and 437 gives the English one.
TEST_P(SelectionLabelTest, TheSelectionColumnIsLabelledForTheInterface) {
    JobSession session("QV");
    session.host.codePage = GetParam().codePage;
    ASSERT_TRUE(session.Connect());
    const platform::TField& field = *session.dm->SelectionField();
    EXPECT_EQ(field.DisplayLabel(), platform::DesignText(GetParam().label));
    // Its column (as many digits wide as its display width) shows the whole title.
    const platform::TFont font;
    // DisplayWidth counts characters, so it times the width of "0" must exceed the label's drawn
    // width.
    EXPECT_GT(field.DisplayWidth() * platform::CurrentBackend().TextExtent(font, "0").cx,
              platform::CurrentBackend().TextExtent(font, field.DisplayLabel()).cx);
}

INSTANTIATE_TEST_SUITE_P(CodePages, SelectionLabelTest,
                         ::testing::Values(LabelCase{"936", "选定"}, LabelCase{"950", "选定"},
                                           LabelCase{"437", "Selected"}));

// The 53 added rows plus the fixture's own come to 95; the host logs progress after each fetch
// step (80, then 95), and the cursor returns to record 1 even though it was moved first.
TEST_F(SingleDataModuleTest, FetchAllBringsEveryRowAndStandsOnTheFirst) {
    AddRows("9", 53);
    const auto session = Connected();
    TdmClassifications& dm = *session->dm;
    dm.cdsMain->Next();
    dm.FetchAll(dm.cdsMain);
    EXPECT_EQ(dm.cdsMain->RecordCount(), 95);
    EXPECT_EQ(dm.cdsMain->RecNo(), 1);
    EXPECT_EQ(session->host.progress, (std::vector<int>{80, 95}));
}

// An entry "3=QTY,UDF51" gives 3 digits to each listed field, matched case-insensitively, and any
// other field gets the default passed in, here 7.
TEST_F(SingleDataModuleTest, QuantityDigitsComeFromTheRegistry) {
    TdmClassifications dm(nullptr);
    dm.QuantityDecimals().Add("3=QTY,UDF51");
    EXPECT_EQ(dm.FindQuantityDigits("UDF51", 7), 3);
    EXPECT_EQ(dm.FindQuantityDigits("udf51", 7), 3);
    EXPECT_EQ(dm.FindQuantityDigits("PRICE", 7), 7);
}

// A field name, the grid's display text and the expected export text in UTF-8.
struct ExportCase {
    const char* field;
    const char* displayText;
    const char* exported;  // UTF-8
};

class ExportTextTest : public ::testing::TestWithParam<ExportCase> {};

// Combo items read "code:description<tab>value"; a field tied to the combo through the
// control-type line exports the text before the tab for the item whose value matches, and empty
// text, unmatched text ("Z") and fields without a combo (MR003) pass through unchanged.
TEST_P(ExportTextTest, AFieldShownThroughAGridComboExportsTheItemsDescription) {
    TdmClassifications dm(nullptr);
    platform::TComponent form(nullptr);
    // The combo is found through the form by the name given in the control-type line.
    auto* combo = new platform::TComboBox(&form);
    combo->SetName("cboMR001G");
    combo->Items()->Add(platform::DesignText("1:渠道\t1"));
    combo->Items()->Add(platform::DesignText("2:类型\t2"));
    platform::TStringList lines;
    lines.Add("MR001;CustomEdit;cboMR001G");
    dm.cdsMain->SetControlType(&lines);
    std::string text;
    dm.ExportText(dm.cdsMain, &form, text, GetParam().displayText, GetParam().field);
    EXPECT_EQ(text, platform::DesignText(GetParam().exported));
}

INSTANTIATE_TEST_SUITE_P(Fields, ExportTextTest,
                         ::testing::Values(ExportCase{"MR001", "2", "2:类型"},
                                           ExportCase{"mr001", "1", "1:渠道"}, ExportCase{"MR001", "", ""},
                                           ExportCase{"MR001", "Z", "Z"}, ExportCase{"MR003", "2", "2"}));

// With no detail rights to check, CanEdit returns true.
TEST_F(SingleDataModuleTest, WithoutDetailRightsToCheckEveryRowMayChange) {
    const auto session = Connected();
    EXPECT_TRUE(session->dm->CanEdit());
}

}  // namespace
}  // namespace framework::testing
