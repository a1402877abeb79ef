// The root maintenance form: its state after creation, the program code of a module file name, and
// the start of a job against a fake shell.
#include "framework/forms/RadicalCF.h"

#include "framework/language/CodeConverter.h"
#include "platform/automation/ProgIdFactory.h"
#include "platform/core/Exceptions.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Edit.h"
#include "platform/vcl/PropertyBuilder.h"
#include "platform/vcl/UserInput.h"
#include "tests/framework/forms/FakeManager.h"
#include "tests/platform/vcl/Headless.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace framework::testing {
namespace {

using platform::Variant;

// Lets std::unique_ptr release a form through platform::Free.
struct FormDeleter {
    void operator()(TfrmRadical* form) const { platform::Free(form); }
};
using RadicalPtr = std::unique_ptr<TfrmRadical, FormDeleter>;

struct ProgramCodeCase {
    const char* fileName;
    const char* code;
};

class ProgramCodeTest : public ::testing::TestWithParam<ProgramCodeCase> {};

// The code is uppercased. "X12Y3Z.dll" is cut to "X12Y3", and "A1B.C2D.so" stops at its first dot,
// giving "A1". A name with no digit or no dot gives "".
TEST_P(ProgramCodeTest, CutsAtTheLastDigitBeforeTheFirstDot) {
    EXPECT_EQ(ProgramCodeOf(GetParam().fileName), GetParam().code);
}

INSTANTIATE_TEST_SUITE_P(FileNames, ProgramCodeTest,
                         ::testing::Values(ProgramCodeCase{"PTCI08C.so", "PTCI08"},
                                           ProgramCodeCase{"PTCI08C.dll", "PTCI08"},
                                           ProgramCodeCase{"ptci08c.so", "PTCI08"},
                                           ProgramCodeCase{"X12Y3Z.dll", "X12Y3"},
                                           ProgramCodeCase{"ABC.dll", ""}, ProgramCodeCase{"PTCI08C", ""},
                                           ProgramCodeCase{"A1B.C2D.so", "A1"}));

// The granted and refused lists hold the numbers of the right-set elements to check.
struct RightsCase {
    const char* name;
    const char* powerData;
    std::vector<int> granted;
    std::vector<int> refused;
};

class DecodeRightsTest : public ::testing::TestWithParam<RightsCase> {};

// Each element is narrowed to uint8_t before the set is queried.
TEST_P(DecodeRightsTest, GrantsWhatThePermissionTextSays) {
    const TRights rights = DecodeRights(GetParam().powerData);
    for (int element : GetParam().granted) EXPECT_TRUE(rights.Contains(static_cast<uint8_t>(element))) << element;
    for (int element : GetParam().refused) EXPECT_FALSE(rights.Contains(static_cast<uint8_t>(element))) << element;
}

// The Empty case shows that elements 15, 21, 22 and 29 are granted even when the permission text
// is empty, while 0 is not.
INSTANTIATE_TEST_SUITE_P(
    PermissionTexts, DecodeRightsTest,
    ::testing::Values(
        RightsCase{"FieldByField",
                   "x,Y,N,YYYYYYRYYYYY,NYYYYYY,NNNNNNN",
                   {0, 14, 30, 33, 34, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 47, 48, 49, 50, 51, 52},
                   {15, 29, 31, 32, 35, 46, 53, 54, 55, 56, 57, 58, 59}},
        RightsCase{"ShortText", "a,y,y", {0, 14, 30, 31, 37}, {15, 32, 33, 34, 35, 36, 38, 39, 42, 46, 52}},
        RightsCase{"LowerCaseCountsOnlyForTheFlags", "p,N,N,yyyyyyyyyyyy", {37}, {30, 31, 36, 38, 39, 42}},
        RightsCase{"Empty", "", {15, 21, 22, 29}, {0, 14, 30, 36, 37, 38}}),
    [](const auto& info) { return std::string(info.param.name); });

struct HelpBaseCase {
    const char* code;
    const char* base;
};

class HelpBaseTest : public ::testing::TestWithParam<HelpBaseCase> {};

TEST_P(HelpBaseTest, ComesFromTheProgramsKindAndNumber) {
    EXPECT_EQ(HelpBaseOf(GetParam().code), GetParam().base);
}

INSTANTIATE_TEST_SUITE_P(Codes, HelpBaseTest,
                         ::testing::Values(HelpBaseCase{"ABCI15", "1115"}, HelpBaseCase{"PTCQ08", "1408"},
                                           HelpBaseCase{"PTCa08", "6408"}, HelpBaseCase{"PTCM08", "8408"},
                                           HelpBaseCase{"ABCJ15", ""}, HelpBaseCase{"ABC", ""}));

class RadicalFormTest : public HeadlessTest {
  protected:
    // Message E/000038 carries the "bad start %s" text that the hosted start shows when elements
    // are missing.
    RadicalFormTest() : form_(platform::Create<TfrmRadical>(nullptr)) {
        form_->ModulePath = "/opt/qvr/C_PKG/PTCI08C.so";
        form_->Broker->Manager = Variant(manager_);
        manager_->messages[{"E", "000038"}] = "bad start %s";
    }

    // Takes the first `elements` entries of: user, company, company database, parent window and
    // extra.
    static Variant StartArray(int elements) {
        const Variant all[] = {"DEMO", "ZEDuvo65", "ZEDuvo65DB", 4711, "extra"};
        std::vector<Variant> items(all, all + elements);
        return Variant::ArrayOf(items);
    }

    std::shared_ptr<testshell::FakeManager> manager_ = testshell::FakeManager::Create();
    RadicalPtr form_;
};

// A new form's rights cover every element from 0 to 63 except 15 and 21, and any number outside
// that range is refused.
TEST_F(RadicalFormTest, StartsWithEveryPermissionAndNoBlockedPage) {
    EXPECT_EQ(form_->RunFlags, 511);
    EXPECT_EQ(form_->RunMode, 0);
    EXPECT_TRUE(form_->InitialWhere.empty());
    ASSERT_NE(form_->Broker, nullptr);
    EXPECT_EQ(form_->Broker->Owner(), form_.get());
    EXPECT_FALSE(form_->ApplyLanguageOnShow);
    EXPECT_EQ(form_->LookupMode(), TLookupMode::Normal);
    for (int element : {0, 14, 22, 32, 35, 63}) EXPECT_TRUE(form_->HasRight(element)) << element;
    for (int element : {15, 21, -1, 64}) EXPECT_FALSE(form_->HasRight(element)) << element;
}

// The converter's settings answer with code page 936 for both the UI and the system, and text
// passes through DesignToScreen unchanged.
TEST_F(RadicalFormTest, OffersTheBrokerItsConverterSettings) {
    EXPECT_EQ(form_->UIConvert(), form_->QvConverter->UIConvert());
    EXPECT_EQ(form_->UICodePage(), "936");
    EXPECT_EQ(form_->SystemCodePage(), "936");
    EXPECT_EQ(form_->DesignToScreen("text"), "text");
    EXPECT_EQ(form_->BrokerWindowHandle(), form_->Handle());
}

// The voucher key is trimmed from "  PTC  " to "PTC", and element 3 becomes ParentWindow.
// Initialize leaves the form hidden and shows no dialog.
TEST_F(RadicalFormTest, InitializeTakesIdentityProgramAndSystemParameters) {
    manager_->voucherFormatKey = "  PTC  ";
    ASSERT_TRUE(form_->Initialize(StartArray(5)));

    const TBrokers& broker = *form_->Broker;
    EXPECT_EQ(broker.UserID, "DEMO");
    EXPECT_EQ(broker.CompanyID, "ZEDuvo65");
    EXPECT_EQ(broker.CompanyDB, "ZEDuvo65DB");
    EXPECT_EQ(broker.ProgramID, "PTCI08");
    EXPECT_EQ(broker.ProgramName(), "PARTNER CLASSES");
    EXPECT_EQ(form_->Caption(), "PARTNER CLASSES[DEMO]");
    EXPECT_EQ(form_->DateStyle, 3);
    EXPECT_EQ(form_->DateSeparator, "/");
    EXPECT_EQ(form_->ParentWindow, 4711);
    EXPECT_EQ(form_->StartExtra.AsString(), "extra");
    EXPECT_EQ(form_->VoucherFormatKey, "PTC");
    EXPECT_FALSE(form_->Visible());
    EXPECT_TRUE(ui().Dialogs().empty());
}

// Replacing the whole parameter map with a non-numeric SYS001 gives date style 1, and the bracket
// part of the caption becomes empty.
TEST_F(RadicalFormTest, DateStyleFallsBackToOneWhenNotANumber) {
    manager_->sysParams = {{"SYS001", "x"}};
    ASSERT_TRUE(form_->Initialize(StartArray(5)));
    EXPECT_EQ(form_->DateStyle, 1);
    EXPECT_EQ(form_->Caption(), "PARTNER CLASSES[]");
}

// The module path lies under C_PKG with a .so suffix, and only two elements are passed, so
// CompanyDB stays empty. Initialize still returns true, shows one error dialog built from message
// 000038, and posts the close.
TEST_F(RadicalFormTest, HostedFormWithoutExtraElementComplainsAndCloses) {
    bool closed = false;
    form_->OnClose = [&closed](platform::TObject*, platform::TCloseAction&) { closed = true; };

    // Short arrays are read as far as they go.
    ASSERT_TRUE(form_->Initialize(StartArray(2)));
    EXPECT_EQ(form_->Broker->CompanyID, "ZEDuvo65");
    EXPECT_EQ(form_->Broker->CompanyDB, "");
    ASSERT_EQ(ui().Dialogs().size(), 1u);
    EXPECT_EQ(ui().Dialogs()[0].dialog.type, platform::mtError);
    EXPECT_NE(ui().Dialogs()[0].dialog.text.find("bad start"), std::string::npos);
    EXPECT_FALSE(closed) << "the close waits for the message loop";
    platform::Application().ProcessMessages();
    EXPECT_TRUE(closed);
}

// An .EXE module path needs no extra element. StartExtra then becomes a two-dimensional array
// whose high bounds are both 0.
TEST_F(RadicalFormTest, StandAloneFormNeedsNoExtraElement) {
    form_->ModulePath = "/opt/qvr/PTCI08C.EXE";
    ASSERT_TRUE(form_->Initialize(StartArray(3)));
    EXPECT_TRUE(ui().Dialogs().empty());
    ASSERT_EQ(form_->StartExtra.DimCount(), 2);
    EXPECT_EQ(form_->StartExtra.HighBound(1), 0);
    EXPECT_EQ(form_->StartExtra.HighBound(2), 0);
}

// With no Manager, neither the program name nor the bracket text is filled, leaving "[]".
TEST_F(RadicalFormTest, WithoutManagerTheStartStillCompletes) {
    form_->Broker->Manager = Variant();
    ASSERT_TRUE(form_->Initialize(StartArray(5)));
    EXPECT_EQ(form_->Caption(), "[]");
}

// Ctrl+Shift+V sends nothing. Ctrl+Alt+V asks the shell for "properties" followed by the module
// path set in the fixture.
TEST_F(RadicalFormTest, CtrlAltVShowsTheModulesPropertiesAndNothingElseDoes) {
    form_->Show();
    platform::PressKey('V', {platform::ssCtrl, platform::ssShift});
    EXPECT_TRUE(ui().ShellRequests().empty());
    platform::PressKey('V', {platform::ssCtrl, platform::ssAlt});
    EXPECT_EQ(ui().ShellRequests(), std::vector<std::string>{"properties /opt/qvr/C_PKG/PTCI08C.so"});
}

// A job form that records its lookups and, when asked to capture, hands over parameters as the
// broker's lookup would.
class TfrmLookupProbe : public TfrmRadical {
    // The probe is registered as a class so that platform::Create can build it.
    QVR_CLASS(TfrmLookupProbe, TfrmRadical)

  public:
    // The two edits are stacked 30 apart, at tops 8 and 38.
    explicit TfrmLookupProbe(platform::TComponent* owner) : TfrmRadical(owner) {
        for (const char* name : {"edFirst", "edSecond"}) {
            auto* edit = new platform::TEdit(this);
            edit->SetName(name);
            edit->SetParent(this);
            edit->SetBounds(8, static_cast<int32_t>(edits.size()) * 30 + 8, 100, 21);
            edits.push_back(edit);
        }
    }

    // The base lookup runs first, so each recorded call sees the mode and result it left.
    // Parameters are handed over only in Capture mode.
    void F2Lookup(uint16_t& key, platform::TWinControl* control) override {
        TfrmRadical::F2Lookup(key, control);
        calls.push_back({key, control, LookupMode(), LookupResult()});
        if (LookupMode() == TLookupMode::Capture) SetLookupParams(platform::Variant("captured"));
    }

    struct Call {
        uint16_t key;
        platform::TWinControl* control;
        TLookupMode mode;
        platform::Variant result;
    };
    std::vector<Call> calls;
    std::vector<platform::TEdit*> edits;
};

QVR_PUBLISHED(TfrmLookupProbe, p) {}

class LookupFormTest : public HeadlessTest {
  protected:
    // The form is shown in the constructor so that focus and key presses reach its edits.
    LookupFormTest() : form_(platform::Create<TfrmLookupProbe>(nullptr)) {
        form_->ModulePath = "/opt/qvr/C_PKG/PTCI08C.so";
        form_->Show();
    }
    ~LookupFormTest() override { platform::Free(form_); }

    TfrmLookupProbe* form_;
};

// WM_F2LOOKUP carries the control's handle in its last parameter and is handled as an F2 on that
// control, which also moves the focus there.
TEST_F(LookupFormTest, F2AndTheLookupButtonsMessageOpenTheControlsLookup) {
    form_->edits[1]->SetFocus();
    platform::PressKey(platform::VK_F2);
    ASSERT_EQ(form_->calls.size(), 1u);
    EXPECT_EQ(form_->calls[0].control, form_->edits[1]);
    EXPECT_EQ(form_->calls[0].mode, TLookupMode::Normal);

    platform::SendMessage(form_->Handle(), WM_F2LOOKUP, 0, form_->edits[0]->Handle());
    ASSERT_EQ(form_->calls.size(), 2u);
    EXPECT_EQ(form_->calls[1].key, platform::VK_F2);
    EXPECT_EQ(form_->calls[1].control, form_->edits[0]);
    EXPECT_EQ(form_->ActiveControl(), form_->edits[0]) << "the lookup focuses its control";
}

// GetBaseClassParam runs one lookup in Capture mode and copies the date settings and the code page
// into param. SetReturn runs one lookup in Replay mode carrying the picked value. The mode is
// Normal again after each.
TEST_F(LookupFormTest, TheLookupComboCapturesParametersAndReplaysItsResult) {
    form_->DateStyle = 3;
    form_->DateSeparator = "/";
    TInteraParam param;
    form_->GetBaseClassParam(form_->edits[0], param);
    ASSERT_EQ(form_->calls.size(), 1u);
    EXPECT_EQ(form_->calls[0].mode, TLookupMode::Capture);
    EXPECT_EQ(param.F2OpenParam.AsString(), "captured");
    EXPECT_EQ(param.DateStyle, 3);
    EXPECT_EQ(param.DateSeparator, "/");
    EXPECT_TRUE(param.GroupAVisible);
    EXPECT_EQ(param.UICodePage, "936");
    EXPECT_EQ(form_->LookupMode(), TLookupMode::Normal);

    form_->SetReturn(form_->edits[0], platform::Variant("picked"));
    ASSERT_EQ(form_->calls.size(), 2u);
    EXPECT_EQ(form_->calls[1].mode, TLookupMode::Replay);
    EXPECT_EQ(form_->calls[1].result.AsString(), "picked");
    EXPECT_EQ(form_->LookupMode(), TLookupMode::Normal);
}

// Enter from the first edit focuses the second.
TEST_F(LookupFormTest, EnterMovesToTheNextControl) {
    form_->edits[0]->SetFocus();
    platform::PressKey(platform::VK_RETURN);
    EXPECT_EQ(form_->ActiveControl(), form_->edits[1]);
}

// Outside the shell a program registers its own Manager; the form then starts itself.
class StandAloneTest : public HeadlessTest {
  protected:
    explicit StandAloneTest() {
        // The factory registers a Connect method on the fake manager; Connect throws "no server"
        // when refuse_ is set and otherwise records the connection.
        platform::RegisterProgId("HelmWorkCenter.Manager", [this]() -> platform::DispatchPtr {
            manager_->RegisterMethod("Connect", [this](std::span<Variant>) {
                if (refuse_) throw platform::Exception("no server");
                connected_ = true;
                return Variant();
            });
            return manager_;
        });
    }
    // Unregistering keeps this factory, which captures this fixture, from reaching later tests.
    ~StandAloneTest() override { platform::UnregisterProgId("HelmWorkCenter.Manager"); }

    std::shared_ptr<testshell::FakeManager> manager_ = testshell::FakeManager::Create();
    bool refuse_ = false;
    bool connected_ = false;
};

// Creating the form with no Manager in place makes it build one through the registered ProgID and
// connect. The form then starts as user QV with a two-dimensional StartExtra, shows no dialog and
// is not marked to close.
TEST_F(StandAloneTest, StartsWithTheDemoIdentity) {
    RadicalPtr form(platform::Create<TfrmRadical>(nullptr));
    EXPECT_TRUE(connected_);
    EXPECT_EQ(form->Broker->UserID, "QV");
    EXPECT_EQ(form->Broker->CompanyID, "ZEDuvo65");
    EXPECT_EQ(form->Broker->ProgramName(), "PARTNER CLASSES");
    EXPECT_EQ(form->StartExtra.DimCount(), 2);
    EXPECT_FALSE(form->CloseOnPaint);
    EXPECT_TRUE(ui().Dialogs().empty());
}

// The exception text becomes an "Error!!" dialog and sets CloseOnPaint, and the form closes once
// it is shown and the message loop runs.
TEST_F(StandAloneTest, AFailedStartSaysSoAndClosesAtTheFirstPaint) {
    refuse_ = true;
    RadicalPtr form(platform::Create<TfrmRadical>(nullptr));
    ASSERT_EQ(ui().Dialogs().size(), 1u);
    EXPECT_EQ(ui().Dialogs()[0].dialog.caption, "Error!!");
    EXPECT_EQ(ui().Dialogs()[0].dialog.text, "no server");
    EXPECT_TRUE(form->CloseOnPaint);

    bool closed = false;
    form->OnClose = [&closed](platform::TObject*, platform::TCloseAction&) { closed = true; };
    form->Show();
    platform::Application().ProcessMessages();
    EXPECT_TRUE(closed);
}

}  // namespace
}  // namespace framework::testing
