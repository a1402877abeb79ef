// Grid view files in a temporary installation: where they are read and written, what a section holds,
// and entries that do not parse.
#include "framework/data/GridViews.h"

#include "platform/core/Exceptions.h"
#include "platform/core/IniFile.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/NumericFields.h"
#include "tests/platform/db/DbTestSupport.h"
#include "tests/support/TestInstallation.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace framework {
namespace {

using platform::TClientDataSet;

// Each test gets a fresh installation folder and a local dataset whose fields start in the order
// CODE, NAME, QTY, PRICE.
class GridViewsTest : public ::testing::Test {
  protected:
    GridViewsTest() : dataSet_(dbtest::MakeLocalDataSet()) { dataSet_->CreateDataSet(); }

    // The shared view file of form PTCI08C, in the client's c_Data folder.
    std::string BaseFile() const { return install_.clientPath() + "c_Data/PTCI08C.ugs"; }
    // User U01's own copy, in a folder named after the user.
    std::string UserFile() const { return install_.clientPath() + "c_Data/U01/PTCI08C.ugs"; }

    // Field names in index order, which LoadGridView rearranges.
    std::vector<std::string> FieldOrder() const {
        std::vector<std::string> names;
        for (int i = 0; i < dataSet_->FieldCount(); ++i) names.push_back(dataSet_->Fields(i)->FieldName());
        return names;
    }
    platform::TNumericField* Price() const {
        // PRICE is the numeric field whose display format gets saved and loaded.
        return static_cast<platform::TNumericField*>(dataSet_->FieldByName("PRICE"));
    }

    testsupport::TestInstallation install_;
    std::unique_ptr<TClientDataSet> dataSet_;
};

using Names = std::vector<std::string>;

TEST_F(GridViewsTest, ASavedViewLoadsBack) {
    // PRICE moves to the front before saving, so the saved order differs from the default one.
    Price()->SetIndex(0);
    Price()->SetDisplayFormat("#,##0.00");
    dataSet_->FieldByName("NAME")->SetDisplayWidth(24);
    // An index of -1 leaves the section named after the dataset alone, here cdsLocal.
    SaveGridView("U01", "PTCI08C", dataSet_.get(), -1);

    const platform::IniFile file(UserFile());
    EXPECT_EQ(file.ReadSection("cdsLocal"), (Names{"PRICE", "CODE", "NAME", "QTY"}));
    // An entry is index;width, plus ;format for numeric fields: PRICE at index 0, width 10 and its
    // format gives 0;10;#,##0.00.
    EXPECT_EQ(file.ReadString("cdsLocal", "PRICE", ""), "0;10;#,##0.00");
    EXPECT_EQ(file.ReadString("cdsLocal", "NAME", ""), "2;24");
    EXPECT_EQ(file.ReadString("cdsLocal", "QTY", "").substr(0, 2), "3;");
    EXPECT_EQ(file.ReadString("cdsLocal", "QTY", "").back(), ';');  // numeric, with an empty format

    // A fresh dataset is back in the default order, so what follows comes only from the file.
    dataSet_ = dbtest::MakeLocalDataSet();
    dataSet_->CreateDataSet();
    LoadGridView("U01", "PTCI08C", dataSet_.get(), -1);
    EXPECT_EQ(FieldOrder(), (Names{"PRICE", "CODE", "NAME", "QTY"}));
    EXPECT_EQ(Price()->DisplayFormat(), "#,##0.00");
    EXPECT_EQ(dataSet_->FieldByName("NAME")->DisplayWidth(), 24);
}

TEST_F(GridViewsTest, WithoutAUserCopyTheBaseFileIsReadAndTheUserCopyWritten) {
    // Only QTY is named; moving it to index 0 shifts the other fields back, keeping their order.
    const std::string shared = "[cdsLocal]\r\nQTY=0;7;\r\n";
    install_.writeFile("client/c_Data/PTCI08C.ugs", shared);
    LoadGridView("U01", "PTCI08C", dataSet_.get(), -1);
    EXPECT_EQ(FieldOrder(), (Names{"QTY", "CODE", "NAME", "PRICE"}));
    EXPECT_EQ(dataSet_->FieldByName("QTY")->DisplayWidth(), 7);

    // Saving leaves the shared file untouched and writes U01's copy instead.
    SaveGridView("U01", "PTCI08C", dataSet_.get(), -1);
    EXPECT_EQ(testsupport::readFile(BaseFile()), shared);
    EXPECT_EQ(platform::IniFile(UserFile()).ReadString("cdsLocal", "QTY", ""), "0;7;");

    // The shared file now moves PRICE, but once U01's copy exists it is the one that is read.
    install_.writeFile("client/c_Data/PTCI08C.ugs", "[cdsLocal]\r\nPRICE=0;9;\r\n");
    LoadGridView("U01", "PTCI08C", dataSet_.get(), -1);  // the user's copy wins from now on
    EXPECT_EQ(FieldOrder(), (Names{"QTY", "CODE", "NAME", "PRICE"}));
}

TEST_F(GridViewsTest, EntriesThatDoNotParseArePassedOver) {
    install_.writeFile("client/c_Data/U01/PTCI08C.ugs",
                       "[cdsLocal]\r\n"
                       "garbage without an equals sign\r\n"
                       "CODE=x;5\r\n"
                       "NAME=1\r\n"
                       "QTY=\r\n"
                       "NOSUCH=0;5\r\n"
                       "PRICE=0;12;#,##0.00;(#,##0.00)\r\n");
    // The line without '=', the non-numeric index, the missing width, the empty value and the
    // unknown field are all skipped; the PRICE line still applies.
    LoadGridView("U01", "PTCI08C", dataSet_.get(), -1);
    EXPECT_EQ(FieldOrder(), (Names{"PRICE", "CODE", "NAME", "QTY"}));
    EXPECT_EQ(Price()->DisplayWidth(), 12);
    // Everything after the width is kept as the format, including its own semicolon.
    EXPECT_EQ(Price()->DisplayFormat(), "#,##0.00;(#,##0.00)");
    // CODE and NAME keep the widths they have without a view, because their entries were skipped.
    EXPECT_EQ(dataSet_->FieldByName("CODE")->DisplayWidth(), 6);
    EXPECT_EQ(dataSet_->FieldByName("NAME")->DisplayWidth(), 10);
}

TEST_F(GridViewsTest, ABlankFormatKeepsTheFieldsFormat) {
    Price()->SetDisplayFormat("0.0");
    // A format of one space counts as blank, so only the index and width apply.
    install_.writeFile("client/c_Data/U01/PTCI08C.ugs", "[cdsLocal]\r\nPRICE=3;12; \r\n");
    LoadGridView("U01", "PTCI08C", dataSet_.get(), -1);
    EXPECT_EQ(Price()->DisplayFormat(), "0.0");
    EXPECT_EQ(Price()->DisplayWidth(), 12);
}

TEST_F(GridViewsTest, SavingReplacesTheSectionAndKeepsOthers) {
    install_.writeFile("client/c_Data/U01/PTCI08C.ugs", "[cdsLocal]\r\nOLD=0;1\r\n[cdsOther]\r\nX=0;1\r\n");
    SaveGridView("U01", "PTCI08C", dataSet_.get(), -1);
    const platform::IniFile file(UserFile());
    // The cdsLocal section is rewritten as a whole, so OLD is gone, while cdsOther survives.
    EXPECT_EQ(file.ReadSection("cdsLocal"), (Names{"CODE", "NAME", "QTY", "PRICE"}));
    EXPECT_EQ(file.ReadString("cdsOther", "X", ""), "0;1");
}

// The dataset name, the index passed to SaveGridView, and the one section the file must hold.
struct SectionCase {
    const char* label;
    const char* dataSetName;
    int index;
    const char* section;
};

class GridViewSectionTest : public GridViewsTest, public ::testing::WithParamInterface<SectionCase> {};

TEST_P(GridViewSectionTest, DetailDataSetsKeepOneViewPerIndex) {
    dataSet_->SetName(GetParam().dataSetName);
    SaveGridView("U01", "PTCI08C", dataSet_.get(), GetParam().index);
    EXPECT_EQ(platform::IniFile(UserFile()).ReadSections(), Names{GetParam().section});
}

// Body dataset names in any letter case get an underscore and the index when it is 0 or more; with
// -1, or for cdsMain, the name alone is the section.
INSTANTIATE_TEST_SUITE_P(Names, GridViewSectionTest,
                         ::testing::Values(SectionCase{"BodyWithIndex", "cdsBody1", 2, "cdsBody1_2"},
                                           SectionCase{"BodyNameInAnyCase", "CdsBODY2", 0, "CdsBODY2_0"},
                                           SectionCase{"BodyWithoutIndex", "cdsBody1", -1, "cdsBody1"},
                                           SectionCase{"NotABody", "cdsMain", 2, "cdsMain"}),
                         [](const auto& info) { return std::string(info.param.label); });

// The configured GridViewDataPath, and where U01's file must end up.
struct FolderCase {
    const char* label;
    /// GridViewDataPath; "@" stands for the temporary folder.
    std::string configured;
    /// Below the temporary folder.
    std::string userFile;
};

class GridViewFolderTest : public GridViewsTest, public ::testing::WithParamInterface<FolderCase> {};

TEST_P(GridViewFolderTest, TheBaseFolderComesFromTheClientConfiguration) {
    std::string configured = GetParam().configured;
    // Replaces the leading @ with the temporary folder, so an absolute path goes into the ini
    // file.
    if (configured.starts_with('@')) configured.replace(0, 1, install_.dir().path());
    install_.writeFile("client/DirivoC.ini",
                       "[Client Components]\r\nGridViewDataPath=" + configured + "\r\n");
    // An absolute path is used as it is, a backslash path is placed below the client folder, and a
    // blank value falls back to c_Data, with U01 and the file name added below.
    SaveGridView("U01", "PTCI08C", dataSet_.get(), -1);
    EXPECT_TRUE(testsupport::readFile(install_.dir().file(GetParam().userFile)));
}

INSTANTIATE_TEST_SUITE_P(Paths, GridViewFolderTest,
                         ::testing::Values(FolderCase{"Absolute", "@/views", "views/U01/PTCI08C.ugs"},
                                           FolderCase{"BelowTheInstallation", "\\views\\grid",
                                                      "client/views/grid/U01/PTCI08C.ugs"},
                                           FolderCase{"Blank", "", "client/c_Data/U01/PTCI08C.ugs"}),
                         [](const auto& info) { return std::string(info.param.label); });

// A user id or file name that is no plain file name: the shared view still applies when the file
// name is plain, the user's copy is never read from or written to wherever the name would lead.
struct EscapeCase {
    // The user id given to load and save.
    const char* user;
    // The file name given to load and save.
    const char* file;
    // Whether loading must give the shared view's QTY-first order.
    bool sharedApplies;
};

TEST_F(GridViewsTest, NamesThatAreNoPlainFileNamesStayInTheBaseFolder) {
    install_.writeFile("client/c_Data/PTCI08C.ugs", "[cdsLocal]\r\nQTY=0;7;\r\n");
    // Where "c_Data/.." and "c_Data/../U01" would lead: views that must never apply.
    const std::string planted = "[cdsLocal]\r\nPRICE=0;9;\r\n";
    // Both planted files hold the same text, so the final checks can prove that neither was
    // rewritten.
    install_.writeFile("client/PTCI08C.ugs", planted);
    install_.writeFile("client/U01/PTCI08C.ugs", planted);
    for (const EscapeCase& c : {EscapeCase{"..", "PTCI08C", true}, EscapeCase{"../U01", "PTCI08C", true},
                                EscapeCase{"/tmp", "PTCI08C", true}, EscapeCase{"U01\\x", "PTCI08C", true},
                                EscapeCase{"U01", "../PTCI08C", false}}) {
        dataSet_ = dbtest::MakeLocalDataSet();
        dataSet_->CreateDataSet();
        // Loading raises nothing for these names: it uses the shared view, or the default order
        // when the file name itself is not plain.
        LoadGridView(c.user, c.file, dataSet_.get(), -1);
        EXPECT_EQ(FieldOrder(), c.sharedApplies ? (Names{"QTY", "CODE", "NAME", "PRICE"})
                                                : (Names{"CODE", "NAME", "QTY", "PRICE"}))
            << c.user << " " << c.file;
        // Saving refuses every case with an I/O error instead of writing anywhere.
        EXPECT_THROW(SaveGridView(c.user, c.file, dataSet_.get(), -1), platform::EInOutError)
            << c.user << " " << c.file;
    }
    EXPECT_EQ(testsupport::readFile(install_.clientPath() + "PTCI08C.ugs"), planted);
    EXPECT_EQ(testsupport::readFile(install_.clientPath() + "U01/PTCI08C.ugs"), planted);
    // No file appears at U01's own path either.
    EXPECT_FALSE(testsupport::readFile(install_.clientPath() + "c_Data/U01/PTCI08C.ugs"));
    std::string log;
    // Reads every file in the Log folder and needs the ../U01 case to be logged by name.
    for (const auto& entry : std::filesystem::directory_iterator(install_.clientPath() + "Log"))
        log += testsupport::readFile(entry.path().string()).value_or("");
    EXPECT_NE(log.find("of the user \"../U01\" names no file of"), std::string::npos) << log;
}

TEST_F(GridViewsTest, AFolderThatCannotBeMadeReachesTheCaller) {
    // A plain file sits on the path the view folder would need.
    install_.writeFile("client/blocker", "a file where the folder should be");
    install_.writeFile("client/DirivoC.ini", "[Client Components]\r\nGridViewDataPath=blocker\r\n");
    // Failing to make the folder reaches the caller as EInOutError.
    EXPECT_THROW(SaveGridView("U01", "PTCI08C", dataSet_.get(), -1), platform::EInOutError);
}

}  // namespace
}  // namespace framework
