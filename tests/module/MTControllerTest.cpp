// The controller driven in-process as the shell drives it, on the test job form: version check,
// run modes and flags, parameters, information, notifications and the form's life.
#include "framework/kernel/Revision.h"
#include "module/MTController.h"

#include "module/ModuleEntry.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Button.h"
#include "platform/vcl/Edit.h"
#include "platform/vcl/Screen.h"
#include "platform/vcl/UserInput.h"
#include "tests/framework/forms/FakeManager.h"
#include "tests/module/testjob/TestJobForm.h"
#include "tests/platform/vcl/Headless.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace module::testing {
namespace {

using platform::Variant;
using testjob::TfrmTestJob;

constexpr const char* kModuleTooOld = "This program's version is too old, please update.";
constexpr const char* kShellTooOld = "HelmWorkCenter version too old,please update.";
constexpr const char* kCheckFailed = "HelmWorkCenter version too old,please update!";

class ControllerTest : public HeadlessTest {
  protected:
    // Points the global frmRadicalClass at the test job form so that Initialize creates a
    // TfrmTestJob, saving the previous class for the destructor; each controller gets the shared
    // fake manager and records every notification code in notes_.
    ControllerTest() : savedFormClass_(frmRadicalClass) {
        frmRadicalClass = &TfrmTestJob::StaticClass();
        controller_->Manager = Variant(manager_);
        controller_->OnNotify = [this](int32_t code, TDLLBaseController*) { notes_.push_back(code); };
    }
    ~ControllerTest() override {
        // The controller is destroyed while frmRadicalClass still names the test form; this frees
        // any form it still holds and sends its last notices into notes_, which is still alive in
        // the destructor body.
        controller_.reset();
        frmRadicalClass = savedFormClass_;
    }

    // GetInformation later hands the first two elements back as its elements 0 and 1.
    static Variant StartArray() { return Variant::ArrayOf({"DEMO", "ZEDuvo65", "ZEDuvo65", 0, ""}); }

    /// Initialize with the standard start array, which must succeed.
    void Start() {
        ASSERT_EQ(controller_->Initialize(StartArray()), 0);
        // Drops the 0x100 creation notice, so each test sees only the codes its own calls raise.
        notes_.clear();
    }

    /// The controller's form, found through its window handle.
    TfrmTestJob& Form() {
        // Goes through the window handle rather than a stored pointer, so a freed form is not
        // found; in that case it throws instead of returning null, and the test fails with that
        // exception.
        auto* form = dynamic_cast<TfrmTestJob*>(platform::Application().FindWindow(controller_->GetHandle()));
        if (!form) throw std::logic_error("the controller has no form");
        return *form;
    }

    // Texts of every dialog the headless UI recorded, in the order they were shown.
    std::vector<std::string> DialogTexts() {
        std::vector<std::string> texts;
        for (const auto& shown : ui().Dialogs()) texts.push_back(shown.dialog.text);
        return texts;
    }

    const platform::ClassInfo* savedFormClass_;
    std::shared_ptr<testshell::FakeManager> manager_ = testshell::FakeManager::Create();
    std::vector<int32_t> notes_;
    std::unique_ptr<TDLLMTCtrller> controller_ = std::make_unique<TDLLMTCtrller>();
};

// ---- version check

struct VersionCase {
    // The version the fake manager reports; the first entry of messages is the dialog expected for
    // it.
    int32_t shellVersion;
    std::vector<std::string> messages;
};

class VersionCheckTest : public ControllerTest, public ::testing::WithParamInterface<VersionCase> {};

TEST_P(VersionCheckTest, OnlyTheSameDependencyVersionPasses) {
    // With kCurrentRevision zero no version is checked, so the mismatch would pass Initialize and
    // there would be nothing to assert.
    if (!framework::kCurrentRevision) GTEST_SKIP() << "the earlier revision checks no dependency version";
    manager_->dependencyVersion = GetParam().shellVersion;
    try {
        controller_->Initialize(StartArray());
        FAIL() << "Initialize accepted version " << GetParam().shellVersion;
    } catch (const platform::Exception& error) {
        // The raised message is kCheckFailed with the specific reason appended directly, for 7999
        // kCheckFailed followed by kShellTooOld.
        EXPECT_EQ(error.Message(), std::string(kCheckFailed) + GetParam().messages.front());
    }
    // Two dialogs in order: the specific reason first, then the general kCheckFailed.
    EXPECT_EQ(DialogTexts(), (std::vector<std::string>{GetParam().messages.front(), kCheckFailed}));
    EXPECT_TRUE(notes_.empty()) << "no creation notice after a failed check";
    // A failed check leaves the created form in place; only destroying the controller in the next
    // step removes it, which the form count of zero confirms.
    EXPECT_FALSE(controller_->IsFormFreed()) << "the form stays with the controller";
    controller_.reset();
    EXPECT_EQ(platform::Screen().FormCount(), 0);
}

// 7999 is reported as a shell that is too old and 8001 as a module that is too old; the fake
// manager's default version passes, as MatchingVersionPassesSilently shows.
INSTANTIATE_TEST_SUITE_P(Versions, VersionCheckTest,
                         ::testing::Values(VersionCase{7999, {kShellTooOld}},
                                           VersionCase{8001, {kModuleTooOld}}));

TEST_F(ControllerTest, MatchingVersionPassesSilently) {
    EXPECT_EQ(controller_->Initialize(StartArray()), 0);
    EXPECT_TRUE(ui().Dialogs().empty());
    // 0x100 is the single notice Initialize raises after creating the form.
    EXPECT_EQ(notes_, (std::vector<int32_t>{0x100}));
}

TEST_F(ControllerTest, WithoutManagerTheCheckFailsWithTheCallsReason) {
    if (!framework::kCurrentRevision) GTEST_SKIP() << "the earlier revision checks no dependency version";
    controller_->Manager = Variant();
    try {
        controller_->Initialize(StartArray());
        FAIL() << "Initialize accepted a missing Manager";
    } catch (const platform::Exception& error) {
        const std::string message = error.Message();
        // rfind from position 0 can only match at the start, so this checks that the message
        // begins with kCheckFailed; the next check requires reason text after it.
        EXPECT_EQ(message.rfind(kCheckFailed, 0), 0u) << message;
        EXPECT_GT(message.size(), std::string(kCheckFailed).size()) << "the reason follows the text";
    }
    // Unlike a version mismatch, a missing Manager shows only the general dialog.
    EXPECT_EQ(DialogTexts(), (std::vector<std::string>{kCheckFailed}));
}

TEST_F(ControllerTest, InitializeWithoutFormClassRaises) {
    // The fixture's destructor restores the saved class, so clearing the global here does not
    // reach other tests.
    frmRadicalClass = nullptr;
    try {
        controller_->Initialize(StartArray());
        FAIL() << "Initialize created a form without a class";
    } catch (const platform::Exception& error) {
        EXPECT_EQ(error.Message(), "QVR DLL Internal Error :\rNot Assign \"frmRadicalClass\" varible");
    }
    // No form is left behind when the class is missing.
    EXPECT_TRUE(controller_->IsFormFreed());
}

// ---- run mode and flags

struct FlagsCase {
    int32_t flags;
    uint16_t runFlags;
};

class RunFlagsTest : public ControllerTest, public ::testing::WithParamInterface<FlagsCase> {};

// Worked cases: 0x15 has neither 0x02 nor 0x08, so it passes through and 0x100 is added, giving
// 0x115; 0x02 alone becomes 0x08, giving 0x108; 0x10F has both swapped bits set and already holds
// 0x100, so it stays 0x10F.
TEST_P(RunFlagsTest, ClearsThePermissionsTheShellWithholds) {
    Start();
    EXPECT_EQ(controller_->SetRunMode(1, GetParam().flags, Variant()), 0);
    EXPECT_EQ(Form().RunFlags, GetParam().runFlags);
}

// Shell bits 0x02 (delete) and 0x08 (edit) land on RunFlags 0x08 and 0x02; 0x100 always stays.
INSTANTIATE_TEST_SUITE_P(Flags, RunFlagsTest,
                         ::testing::Values(FlagsCase{0xFF, 0x1FF}, FlagsCase{0x1F, 0x11F},
                                           FlagsCase{0x15, 0x115}, FlagsCase{0x02, 0x108},
                                           FlagsCase{0x08, 0x102}, FlagsCase{0x00, 0x100},
                                           FlagsCase{0x10F, 0x10F}));

TEST_F(ControllerTest, PermissionsTakenAwayStayAway) {
    Start();
    // 0x1E sets 0x02 and 0x08 together, so the swap leaves 0x1E and the form holds 0x11E; the
    // later 0xFF does not bring back 0x01, 0x20, 0x40 or 0x80, so cleared bits stay cleared.
    controller_->SetRunMode(0, 0x1E, Variant());
    controller_->SetRunMode(0, 0xFF, Variant());
    EXPECT_EQ(Form().RunFlags, 0x11E);
}

// Shell mode number, the RunMode the form must end with, and whether the form keeps the ModeParam
// it was passed.
struct ModeCase {
    int32_t shellMode;
    uint8_t runMode;
    bool keepsParam;
};

class RunModeTest : public ControllerTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(RunModeTest, MapsTheShellsModeNumber) {
    Start();
    // Every case passes all flags and the param "preset", so only the mode mapping and the param
    // handling vary.
    EXPECT_EQ(controller_->SetRunMode(GetParam().shellMode, 0xFF, Variant("preset")), 0);
    EXPECT_EQ(Form().RunMode, GetParam().runMode);
    EXPECT_EQ(Form().ModeParam.ToStr(), GetParam().keepsParam ? "preset" : "");
}

// Modes 1 to 5, 7 and 8 pass unchanged; 10, 12, 13 and 14 become 9, 10, 11 and 12; 0, 6, 9, 11, 15
// and -1 give 0. Only modes 7, 8, 10 and 14 keep the param, and every other case leaves ModeParam
// empty.
INSTANTIATE_TEST_SUITE_P(Modes, RunModeTest,
                         ::testing::Values(ModeCase{1, 1, false}, ModeCase{2, 2, false},
                                           ModeCase{3, 3, false}, ModeCase{4, 4, false},
                                           ModeCase{5, 5, false}, ModeCase{7, 7, true}, ModeCase{8, 8, true},
                                           ModeCase{10, 9, true}, ModeCase{12, 10, false},
                                           ModeCase{13, 11, false}, ModeCase{0, 0, false},
                                           ModeCase{6, 0, false}, ModeCase{9, 0, false},
                                           ModeCase{11, 0, false}, ModeCase{14, 12, true},
                                           ModeCase{15, 0, false}, ModeCase{-1, 0, false}));

// ---- parameters and information

TEST_F(ControllerTest, SetParameterTakesAConditionOrAConditionWithExtra) {
    Start();
    // The second element is either a condition string, stored as InitialWhere, or a two-element
    // array of condition and extra value, stored as InitialWhere and InitialExtra.
    EXPECT_EQ(controller_->SetParameter(Variant::ArrayOf({"", "MR001='A'"})), 0);
    EXPECT_EQ(Form().InitialWhere, "MR001='A'");

    EXPECT_EQ(controller_->SetParameter(Variant::ArrayOf({"", Variant::ArrayOf({"MR002='B'", 42})})), 0);
    EXPECT_EQ(Form().InitialWhere, "MR002='B'");
    EXPECT_EQ(Form().InitialExtra.AsInteger(), 42);
}

TEST_F(ControllerTest, SetParameterRefusesMalformedParametersWithoutChange) {
    Start();
    ASSERT_EQ(controller_->SetParameter(Variant::ArrayOf({"", "kept"})), 0);
    // A scalar, Null, a one-element array, a Null second element, an inner array without its extra
    // value, and a two-dimensional array.
    const Variant malformed[] = {
        Variant("scalar"),
        Variant::Null(),
        Variant::ArrayOf({"only one"}),
        Variant::ArrayOf({"", Variant::Null()}),
        Variant::ArrayOf({"", Variant::ArrayOf({"no extra"})}),
        Variant::ArrayCreate({{0, 1}, {0, 1}}),
    };
    for (const Variant& param : malformed) {
        // -1 is the refusal code, and InitialWhere still holds the value set before.
        EXPECT_EQ(controller_->SetParameter(param), -1);
        EXPECT_EQ(Form().InitialWhere, "kept");
    }
}

TEST_F(ControllerTest, GetInformationAnswersFourElementsFromTheBroker) {
    Start();
    Variant info;
    ASSERT_EQ(controller_->GetInformation(info), 0);
    ASSERT_EQ(info.DimCount(), 1);
    EXPECT_EQ(info.LowBound(), 0);
    EXPECT_EQ(info.HighBound(), 3);
    EXPECT_EQ(info[0].ToStr(), "DEMO");
    EXPECT_EQ(info[1].ToStr(), "ZEDuvo65");
    // Element 2 is the ProgramID of the form's broker; the loaded-module test shows it taken from
    // the module's file name.
    EXPECT_EQ(info[2].ToStr(), Form().Broker->ProgramID);
    EXPECT_EQ(info[3].ToStr(), "PARTNER CLASSES");

    std::u16string version;
    controller_->GetVersion(version);
    // GetVersion reports the VersionStamp set by the TfrmTestJob constructor.
    EXPECT_EQ(version, u"880729-0.00.01");
}

// Without Initialize there is no form: the queries answer 0, the setters answer -1, and the
// remaining calls return without writing their output parameters or raising any notification.
TEST_F(ControllerTest, WithoutFormEveryOperationIsANoOp) {
    Variant untouched("untouched");
    std::u16string version = u"v";
    EXPECT_TRUE(controller_->IsFormFreed());
    EXPECT_EQ(controller_->GetVisible(), 0);
    EXPECT_EQ(controller_->GetHandle(), 0);
    EXPECT_EQ(controller_->SetParameter(Variant::ArrayOf({"", "x"})), -1);
    EXPECT_EQ(controller_->SetRunMode(1, 0, Variant()), -1);
    EXPECT_EQ(controller_->GetInformation(untouched), -1);
    controller_->RunModal(untouched);
    controller_->GetVersion(version);
    controller_->SetVisible(-1);
    controller_->FreeForm(0);
    EXPECT_EQ(untouched.ToStr(), "untouched");
    EXPECT_EQ(version, u"v");
    EXPECT_TRUE(notes_.empty());
}

// ---- notifications and the form's life

TEST_F(ControllerTest, ModalRunNotifiesAndFreesTheForm) {
    Start();
    Variant result("before");
    controller_->RunModal(result);  // the headless user closes the window
    // Other tests raise these codes for showing (0x110), closing (0x140), hiding (0x120) and
    // freeing (0x130); here a second 0x140 comes between the hide and the free.
    EXPECT_EQ(notes_, (std::vector<int32_t>{0x110, 0x140, 0x120, 0x140, 0x130}));
    EXPECT_TRUE(controller_->IsFormFreed());
    EXPECT_TRUE(result.IsEmpty()) << "the form's ReturnValue";
    // The user closed the window without clicking btnReturn, so no ReturnValue was set and
    // FormClose left kClosedCode.
    EXPECT_EQ(controller_->ResultCode, testjob::kClosedCode);
}

TEST_F(ControllerTest, ModalRunReturnsWhatTheFormReturns) {
    Start();
    // The step runs while the form is modal: it fills edNote and clicks btnReturn, whose handler
    // sets the return code and value and then closes the form.
    ui().AddModalStep([](platform::TCustomForm& form) {
        auto& job = dynamic_cast<TfrmTestJob&>(form);
        job.edNote->SetText("chosen");
        ASSERT_TRUE(platform::ClickControl(*job.btnReturn));
    });
    Variant result;
    controller_->RunModal(result);
    EXPECT_EQ(result.ToStr(), "chosen");
    EXPECT_EQ(controller_->ResultCode, testjob::kReturnedCode);
    EXPECT_EQ(controller_->ResultValue.ToStr(), "chosen");
    platform::Application().ProcessMessages();  // the form's own release finds it gone
    EXPECT_TRUE(controller_->IsFormFreed());
}

TEST_F(ControllerTest, ModelessFormFreesItselfWhenClosed) {
    Start();
    // -1 shows the form without waiting, and GetVisible answers -1 for a visible form.
    controller_->SetVisible(-1);
    EXPECT_EQ(controller_->GetVisible(), -1);
    EXPECT_EQ(notes_, (std::vector<int32_t>{0x110}));

    // The click closes the form at once and raises 0x140, but caFree frees it only when messages
    // are next processed, which raises 0x130.
    ASSERT_TRUE(platform::ClickControl(*Form().btnReturn));
    EXPECT_EQ(notes_, (std::vector<int32_t>{0x110, 0x140}));
    platform::Application().ProcessMessages();
    EXPECT_EQ(notes_, (std::vector<int32_t>{0x110, 0x140, 0x130}));
    EXPECT_TRUE(controller_->IsFormFreed());
    EXPECT_EQ(controller_->ResultCode, testjob::kReturnedCode);

    controller_->FreeForm(0);
    EXPECT_EQ(notes_.size(), 3u) << "FreeForm after the form freed itself does nothing";
}

TEST_F(ControllerTest, SetVisibleRestoresAMinimisedForm) {
    Start();
    Form().SetWindowState(platform::wsMinimized);
    // SetVisible(1) shows the form as -1 does, and it also brings a minimised form back to
    // wsNormal.
    controller_->SetVisible(1);
    EXPECT_EQ(Form().WindowState(), platform::wsNormal);
    controller_->SetVisible(0);
    EXPECT_EQ(controller_->GetVisible(), 0);
    EXPECT_EQ(notes_, (std::vector<int32_t>{0x110, 0x120}));
}

TEST_F(ControllerTest, SecondInitializeDoesNotChainTwice) {
    Start();
    // Initialize on a controller that already has a form answers 0 and keeps that form.
    ASSERT_EQ(controller_->Initialize(StartArray()), 0);
    EXPECT_TRUE(notes_.empty()) << "the form exists: no second creation notice";
    controller_->SetVisible(-1);
    Form().Close();  // the form's own close handler still runs: it frees the form
    platform::Application().ProcessMessages();
    // One 0x140 and one 0x130: the close path runs once, not once per Initialize.
    EXPECT_EQ(notes_, (std::vector<int32_t>{0x110, 0x140, 0x130}));
    // btnReturn was never clicked, so FormClose set kClosedCode.
    EXPECT_EQ(controller_->ResultCode, testjob::kClosedCode);
}

TEST_F(ControllerTest, SilentFreeSkipsTheCloseNotice) {
    Start();
    // FreeForm(1) frees the form without the 0x140 close notice and raises only 0x130.
    controller_->FreeForm(1);
    EXPECT_EQ(notes_, (std::vector<int32_t>{0x130}));
    EXPECT_TRUE(controller_->IsFormFreed());
}

TEST_F(ControllerTest, DestroyingTheControllerFreesItsForm) {
    Start();
    controller_.reset();
    // Destroying a controller that still has its form raises the close notice, then the free
    // notice, and leaves no form on screen.
    EXPECT_EQ(notes_, (std::vector<int32_t>{0x140, 0x130}));
    EXPECT_EQ(platform::Screen().FormCount(), 0);
}

TEST_F(ControllerTest, InitializeAfterTheFormWasFreedStartsANewOne) {
    Start();
    controller_->FreeForm(1);
    notes_.clear();
    // The old form is gone, so Initialize creates a new one and raises 0x100 again, and the new
    // form can be shown as before.
    ASSERT_EQ(controller_->Initialize(StartArray()), 0);
    EXPECT_EQ(notes_, (std::vector<int32_t>{0x100}));
    controller_->SetVisible(-1);
    EXPECT_EQ(notes_, (std::vector<int32_t>{0x100, 0x110}));
}

}  // namespace
}  // namespace module::testing
