// The built module PTCI08C.so as the shell drives it: loaded by a program that exports the platform
// and the in-process server, started through its controller with a run mode, used through keys and
// closed, with the result the controller reports. Nothing of the framework is linked here: the form
// is reached through the platform's components by name.
#include "framework/kernel/Revision.h"
#include "module/DLLController.h"

#include "platform/vcl/Application.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/Keys.h"
#include "platform/vcl/StatusBar.h"
#include "platform/vcl/UserInput.h"
#include "platform/core/DesignText.h"
#include "tests/jobs/partner-classification/JobFixture.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <sys/wait.h>

namespace jobs::testing {
namespace {

using namespace platform::literals;
using platform::Variant;

module::GetControllerFunction ModuleEntry() {
    // A loaded module stays loaded for the life of the program.
    static void* const handle = ::dlopen(QVR_PTCI08C_FILE, RTLD_NOW | RTLD_LOCAL);
    return handle ? reinterpret_cast<module::GetControllerFunction>(::dlsym(handle, module::kGetControllerSymbol))
                  : nullptr;
}

class Ptci08ModuleTest : public JobTest {
  protected:
    /// A controller of the module with the job started for the demo administrator.
    std::unique_ptr<module::TDLLBaseController> StartJob() {
        // A null entry records a failed expectation with the loader's error and returns null, so
        // every caller asserts on the controller before it uses it.
        const module::GetControllerFunction entry = ModuleEntry();
        EXPECT_NE(entry, nullptr) << ::dlerror();
        if (!entry) return nullptr;
        // The unique_ptr owns the controller the module hands back; the manager is assigned before
        // Initialize, which receives the fixture's start array.
        std::unique_ptr<module::TDLLBaseController> controller(entry());
        controller->Manager = NewManager();
        // A nonzero Initialize is only an expectation failure: the controller is still returned
        // and the test goes on.
        EXPECT_EQ(controller->Initialize(StartArray()), 0);
        return controller;
    }

    // The form is found through the controller's window handle; dynamic_cast gives null when that
    // window is not a form.
    static platform::TCustomForm* Form(module::TDLLBaseController& controller) {
        return dynamic_cast<platform::TCustomForm*>(platform::Application().FindWindow(controller.GetHandle()));
    }
    // Reads the first panel of the component named "Status"; the static_cast relies on that
    // component existing and being a status bar.
    static std::string StateText(platform::TCustomForm& form) {
        return static_cast<platform::TStatusBar*>(form.FindComponent("Status"))->Panels()->Items(0)->Text();
    }
    // Gives an empty string when no control has focus, so the comparison fails instead of
    // dereferencing null.
    static std::string ActiveName(platform::TCustomForm& form) {
        return form.ActiveControl() ? form.ActiveControl()->Name() : std::string();
    }
};

// The version string and entries 2 and 3 of the information array are what the shell reads to
// identify the job.
TEST_F(Ptci08ModuleTest, TellsTheShellItsVersionAndProgram) {
    const auto controller = StartJob();
    ASSERT_TRUE(controller);
    std::u16string version;
    controller->GetVersion(version);
    EXPECT_EQ(version, u"880729-0.00.01");
    Variant info;
    ASSERT_EQ(controller->GetInformation(info), 0);
    EXPECT_EQ(info[2].ToStr(), "PTCI08");
    EXPECT_EQ(info[3].ToStr(), "交易对象分类录入作业"_gb);
}

// One start mode: name becomes the test suffix, mode goes to SetRunMode, state is design text for
// the status panel and focused is the control name expected to hold focus.
struct StartModeCase {
    const char* name;
    int32_t mode;
    const char* state;
    const char* focused;
};

class Ptci08StartModeTest : public Ptci08ModuleTest, public ::testing::WithParamInterface<StartModeCase> {};

TEST_P(Ptci08StartModeTest, StartsWithTheRecordTheModeAsksForAndReturnsTwoWhenClosed) {
    const auto controller = StartJob();
    ASSERT_TRUE(controller);
    // An empty Variant passes no preset values, unlike the add-with-values test.
    ASSERT_EQ(controller->SetRunMode(GetParam().mode, 0xFF, Variant()), 0);
    // -1 shows the form, as the host's backend records in the boundary test.
    controller->SetVisible(-1);
    platform::TCustomForm* form = Form(*controller);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(StateText(*form), platform::DesignText(GetParam().state));
    EXPECT_EQ(ActiveName(*form), GetParam().focused);

    // Closing while a record is open asks to save it; "No" drops it.
    ui().AnswerNextDialog(platform::mrNo);
    form->Close();
    // Processing messages lets the close and the freeing of the form run before the controller is
    // checked.
    platform::Application().ProcessMessages();
    EXPECT_TRUE(controller->IsFormFreed());
    // Closing without saving reports 2; saving reports 1, as the add-with-values test shows.
    EXPECT_EQ(controller->ResultCode, 2);
}

// The lambda names each instance after its case, giving Modes/Ptci08StartModeTest.Add and .Edit.
INSTANTIATE_TEST_SUITE_P(Modes, Ptci08StartModeTest,
                         ::testing::Values(StartModeCase{"Add", 1, "新增", "cboMR001"},
                                           StartModeCase{"Edit", 3, "更改", "edMR003"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Ptci08ModuleTest, AddingWithTheShellsValuesSavesClosesAndReturnsOne) {
    const auto controller = StartJob();
    ASSERT_TRUE(controller);
    // A 2 by 2 array: row 0 holds field names, row 1 their values, one pair per column; element
    // {0,1} is "MR003" and {1,1} is "West".
    Variant presets = Variant::ArrayCreate({{0, 1}, {0, 1}});
    const char* const values[][2] = {{"MR002", "XB"}, {"MR003", "West"}};
    for (int i = 0; i < 2; ++i) {
        presets.PutElement({0, i}, values[i][0]);
        presets.PutElement({1, i}, values[i][1]);
    }
    ASSERT_EQ(controller->SetRunMode(7, 0xFF, presets), 0);
    controller->SetVisible(-1);
    platform::TCustomForm* form = Form(*controller);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(StateText(*form), "新增"_gb);
    EXPECT_EQ(static_cast<platform::TControl*>(form->FindComponent("edMR002"))->Text(), "XB");

    // F12 saves the new record and closes the form in one step.
    platform::PressKey(platform::VK_F12);
    platform::Application().ProcessMessages();
    EXPECT_TRUE(controller->IsFormFreed());
    EXPECT_EQ(controller->ResultCode, 1);
    // The short name West fills two fields of the stored row, matching MR003 and MR004 in the
    // import history, and the row ends with the user.
    EXPECT_EQ(Stored("1", "XB"), "West|West|QV");
}

// ---- the spreadsheet import without a window (the shell's mode 14, qvtool import)

TEST_F(Ptci08ModuleTest, ImportModeAppliesTheFileAndAnswersTheReport) {
    if (!framework::kCurrentRevision) GTEST_SKIP() << "the earlier revision has no spreadsheet import";
    const std::string file = dir_.file("codes.csv");
    // A header and three rows: IM1 is new, while the DIR row and the Z row are refused, giving the
    // 1 added and 2 refused of the report.
    testsupport::writeFile(file, "分类方式,编号,简称\n1,IM1,导入\n1,DIR,直销\nZ,IM2,坏\n");
    const auto controller = StartJob();
    ASSERT_TRUE(controller);
    ASSERT_EQ(controller->SetRunMode(14, 0xFF, Variant::ArrayOf({file, "add", false, "0", "", ""})), 0);
    Variant result;
    // With mode 14 no window is shown; RunModal fills result with the refusal flag and the report
    // lines.
    controller->RunModal(result);
    ASSERT_TRUE(result.IsArray()) << result.ToStr();
    EXPECT_EQ(result[0].AsInteger(), 1);  // rows were refused
    const Variant& lines = result[1];
    // A high bound of 2 means three lines: the summary, then lines about refused rows.
    ASSERT_EQ(lines.HighBound(), 2);
    EXPECT_EQ(lines[0].ToStr(), "新增 1 笔，更改 0 笔，未变 0 笔，拒绝 2 笔"_gb);
    EXPECT_NE(lines[1].ToStr().find("此资料已存在"_gb), std::string::npos);
    EXPECT_EQ(Stored("1", "IM1"), "导入|导入|QV");
    // The added row's history names the user and the program, and the remark the window's new
    // record starts empty; the refused ones leave none.
    EXPECT_EQ(History("1", "IM1"), std::vector<std::string>{"I QV/PTCI08 MR001:>1 MR002:>IM1 MR003:>导入 MR004:>导入 MR005:>"});
    // The refused DIR row adds no history, so only its earlier entry remains.
    EXPECT_EQ(History("1", "DIR").size(), 1u);
    EXPECT_TRUE(History("Z", "IM2").empty());
}

TEST_F(Ptci08ModuleTest, QvtoolImportChecksWithDryRunThenApplies) {
    if (!framework::kCurrentRevision) GTEST_SKIP() << "the earlier revision has no spreadsheet import";
    const std::string file = dir_.file("codes.csv");
    testsupport::writeFile(file, "分类方式,编号,简称\n1,QT1,工具\n");
    // Paths are wrapped in single quotes so the shell keeps them whole.
    const std::string command = std::string("'") + QVR_QVTOOL_FILE + "' import PTCI08 '" + file +
                                "' --company ZEDuvo65 --user QV --mode add";
    const auto run = [&](const std::string& line) {
        std::string output;
        // Standard error is merged into the pipe, so the captured output includes the tool's
        // messages.
        FILE* pipe = ::popen((line + " 2>&1").c_str(), "r");
        char buffer[512];
        while (pipe && std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
        const int status = pipe ? ::pclose(pipe) : -1;
        return std::pair{WEXITSTATUS(status), output};
    };
    const auto [dryStatus, dryOutput] = run(command + " --dry-run");
    EXPECT_EQ(dryStatus, 0) << dryOutput;
    EXPECT_EQ(dryOutput, "将新增 1 笔，将更改 0 笔，未变 0 笔，拒绝 0 笔\n");
    EXPECT_EQ(Stored("1", "QT1"), "<none>");
    const auto [status, output] = run(command);
    EXPECT_EQ(status, 0) << output;
    EXPECT_EQ(output, "新增 1 笔，更改 0 笔，未变 0 笔，拒绝 0 笔\n");
    EXPECT_EQ(Stored("1", "QT1"), "工具|工具|QV");
    EXPECT_EQ(History("1", "QT1"), std::vector<std::string>{"I QV/PTCI08 MR001:>1 MR002:>QT1 MR003:>工具 MR004:>工具 MR005:>"});
    const auto [again, refused] = run(command);
    EXPECT_EQ(again, 1);
    EXPECT_NE(refused.find("第 2 行: 此资料已存在"), std::string::npos) << refused;
}

}  // namespace
}  // namespace jobs::testing
