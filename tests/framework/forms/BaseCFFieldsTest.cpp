// Required-field lists, the per-user input settings and the help identifiers of the base form.
#include "framework/controls/QvrEdit.h"
#include "framework/kernel/DirivoIni.h"
#include "platform/core/DesignText.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/UserInput.h"
#include "platform/vcl/wwDBGrid.h"
#include "server/storage/Utf8Text.h"
#include "tests/framework/forms/FormFixture.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace framework::testing {
namespace {

struct NormalCase {
    const char* list;
    const char* normal;
};

class RequiredFieldsNormalTest : public ::testing::TestWithParam<NormalCase> {};

TEST_P(RequiredFieldsNormalTest, GivesTheNormalForm) {
    EXPECT_EQ(NormalizeRequiredFields(GetParam().list), GetParam().normal);
}

// The rows show the normal form. Blanks and empty entries are dropped, and a repeated field keeps
// its first place. A data set named again, in any case, moves to its last mention and takes that
// spelling, while its fields keep the order in which they first appeared. An entry lacking either
// a data set or fields disappears.
INSTANTIATE_TEST_SUITE_P(
    Lists, RequiredFieldsNormalTest,
    ::testing::Values(NormalCase{"cdsMain:MR003;cdsMain:MR002,MR003", "cdsMain:MR003,MR002"},
                      NormalCase{" cdsMain : MR001 , ,MR001 ", "cdsMain:MR001"},
                      NormalCase{"cdsMain:MR001;cdsBody:B1;CDSMAIN:MR002", "cdsBody:B1;CDSMAIN:MR001,MR002"},
                      NormalCase{";:MR001;cdsMain:;noColon;cdsMain: , ", ""}, NormalCase{"", ""}));

class BaseFormSettingsTest : public FormTest {
  protected:
    // Writes one row straight into USER_SETTINGS for user QV and program PTCI08, which Start then
    // reads.
    void SetSetting(const std::string& setting, const std::string& item, const std::string& value) {
        demo_.ExecuteSystem(
            "INSERT INTO USER_SETTINGS (COMPANY_ID, USER_ID, PROGRAM_ID, SETTING, ITEM, VALUE) "
            "VALUES ('ZEDuvo65', 'QV', 'PTCI08', ?, ?, ?)",
            {server::WideTextOf(setting), server::WideTextOf(item), server::WideTextOf(value)});
    }
};

TEST_F(BaseFormSettingsTest, MergingKeepsTheJobsRequiredFieldsOnce) {
    Start();
    // The job's list is spelled "CdsMain". The merge follows the normal form, so the result takes
    // the later spelling and keeps MR003 only once.
    EXPECT_EQ(form().RequiredFields, "CdsMain:MR003");
    form().MergeRequiredFields("cdsMain:MR002,MR003");
    EXPECT_EQ(form().RequiredFields, "cdsMain:MR003,MR002");
}

TEST_F(BaseFormSettingsTest, InputSettingsDefaultToOnAndFollowTheUser) {
    SetSetting("InputSettings002", "IsKeepOnAdd", "False");
    SetSetting("InputSettings003", "IsColorManage", "True");
    Start();
    EXPECT_TRUE(form().FocusPageOne);
    EXPECT_FALSE(form().KeepOnAdd);
    // GetInputSetting returns the stored value when there is one, and otherwise the given default,
    // whether the item is missing or the setting has no row.
    EXPECT_TRUE(form().GetInputSetting("InputSettings003", "IsColorManage", false));
    EXPECT_FALSE(form().GetInputSetting("InputSettings003", "Missing", false));
    EXPECT_TRUE(form().GetInputSetting("InputSettings009", "Anything", true));
}

TEST_F(BaseFormSettingsTest, LanguageFilesOfTheJobOverrideThoseOfItsAncestors) {
    // The job's file overrides only miAdd. miEdit falls back to the base file, and miDelete, named
    // in neither, keeps its design caption.
    const std::string folder = TDirivoIniC().InstallPath + "MultiLanguage/CHS/";
    testsupport::writeFile(folder + "TfrmBase.Lng",
                           "<r><miAdd Caption=\"base add\"/><miEdit Caption=\"base edit\"/></r>");
    testsupport::writeFile(folder + "TfrmTestClasses.Lng", "<r><miAdd Caption=\"job add\"/></r>");
    Start();
    EXPECT_EQ(form().miAdd->Caption(), "job add");
    EXPECT_EQ(form().miEdit->Caption(), "base edit");
    EXPECT_EQ(form().miDelete->Caption(), platform::DesignText("删除(&D)"));
}

TEST_F(BaseFormSettingsTest, GridViewsAreSavedForTheUser) {
    Start();
    ASSERT_TRUE(platform::ClickMenuItem(*form().NG));
    bool saved = false;
    // Searches the whole temporary folder for PTCI08C.ugs inside a folder named after the user QV,
    // without fixing the rest of the path.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir_.path()))
        saved = saved ||
                (entry.path().filename() == "PTCI08C.ugs" && entry.path().parent_path().filename() == "QV");
    EXPECT_TRUE(saved);
}

struct HelpCase {
    const char* name;
    bool editing;
    bool onGrid;
    const char* id;
};

class HelpIdTest : public BaseFormSettingsTest, public ::testing::WithParamInterface<HelpCase> {};

TEST_P(HelpIdTest, NamesTheFieldOnlyWhileEditing) {
    // The added row gives the form a record before DoEdit is called.
    AddRow("1", "A1", "QV", "ADMIN");
    Start();
    if (GetParam().editing) {
        ASSERT_TRUE(form().DoEdit());
    }
    if (GetParam().onGrid) {
        form().gdHead->SetFocus();
        form().gdHead->SetSelectedField(form().dm()->cdsMain->FieldByName("MR004"));
    } else {
        form().edMR002->SetFocus();
    }
    platform::PressKey(platform::VK_F1);
    ASSERT_EQ(shell_->helpRequests.size(), 1u);
    const platform::Variant& request = shell_->helpRequests[0];
    EXPECT_EQ(request[0].AsString(), "PTC");
    EXPECT_EQ(request[1].AsString(), GetParam().id);
}

// Browsing, editing on an edit and editing on the grid each expect their own help id. Each case's
// name becomes the suffix of its test name.
INSTANTIATE_TEST_SUITE_P(Controls, HelpIdTest,
                         ::testing::Values(HelpCase{"Browsing", false, false, "11080000"},
                                           HelpCase{"EditingAField", true, false, "11081002"},
                                           HelpCase{"EditingOnTheGrid", true, true, "11082004"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace framework::testing
