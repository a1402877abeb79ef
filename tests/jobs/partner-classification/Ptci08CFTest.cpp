// The classification job's window against the demo server, driven by keys as a user would: adding
// with the kind preset and going on with the next record, a code that exists, the kinds SYS088
// leaves, editing with the key fields locked, and deleting after the question.
#include "jobs/partner-classification/Ptci08CF.h"

#include "framework/controls/QvrEdit.h"
#include "jobs/partner-classification/Ptci08CD.h"
#include "platform/core/DesignText.h"
#include "platform/core/Exceptions.h"
#include "platform/db/Field.h"
#include "platform/db/wwClientDataSet.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Keys.h"
#include "platform/vcl/ListBox.h"
#include "platform/vcl/StatusBar.h"
#include "platform/vcl/Strings.h"
#include "platform/vcl/UiBackend.h"
#include "platform/vcl/UserInput.h"
#include "platform/vcl/wwDBComboBox.h"
#include "tests/jobs/partner-classification/JobFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>

namespace jobs::testing {
namespace {

using namespace platform::literals;
using framework::esBrowse;
using framework::esEdit;
using framework::esInsert;
using platform::PressKey;
using platform::TypeText;
using ::testing::HasSubstr;

class Ptci08FormTest : public JobTest {
  protected:
    // alive_ is the form's own liveness flag, taken at Start; the form is freed only if one was
    // started and the flag is still true, so a form that already went away is not freed again.
    ~Ptci08FormTest() override {
        if (form_ && *alive_) platform::Free(form_);
    }

    /// The job started by the shell for `user` and shown.
    TfrmPtci08& Start(const std::string& user = "QV") {
        // Created without an owner, so the fixture frees it. ModulePath and the broker's Manager
        // are set before Initialize, which receives the same start array the shell would pass.
        form_ = platform::Create<TfrmPtci08>(nullptr);
        alive_ = form_->Alive();
        form_->ModulePath = "/opt/qvr/C_PKG/PTCI08C.so";
        form_->Broker->Manager = NewManager(user);
        EXPECT_TRUE(form_->Initialize(StartArray(user)));
        form_->Show();
        return *form_;
    }

    platform::TField* F(const char* name) const { return form_->dmPtci08()->cdsMain->FieldByName(name); }
    // The first status-bar panel carries the edit-state text.
    std::string StateText() const { return form_->Status->Panels()->Items(0)->Text(); }

    TfrmPtci08* form_ = nullptr;
    std::shared_ptr<const bool> alive_;
};

// ---- adding

class Ptci08AddTest : public Ptci08FormTest, public ::testing::WithParamInterface<bool> {};

// With KeepOnAdd true a save goes straight into a fresh insert with kind 1, an empty code and
// focus back on the kind box; with false the form returns to browse on the saved row.
TEST_P(Ptci08AddTest, EnterWalksToTheRemarkAndSavesThenGoesOnOrBrowsesAsTheUserChose) {
    const bool keepOnAdd = GetParam();
    Start().KeepOnAdd = keepOnAdd;
    PressKey(platform::VK_F5);
    EXPECT_EQ(form_->EditState, esInsert);
    EXPECT_EQ(StateText(), "新增"_gb);
    EXPECT_EQ(F("MR001")->AsString(), "1") << "a new record is a channel";
    EXPECT_EQ(form_->ActiveControl(), form_->cboMR001);

    // Enter moves focus field by field: kind, code, short name, full name, then remark, where it
    // saves.
    PressKey(platform::VK_RETURN);
    ASSERT_EQ(form_->ActiveControl(), form_->edMR002);
    TypeText("Z01");
    PressKey(platform::VK_RETURN);
    TypeText("简称"_gb);
    PressKey(platform::VK_RETURN);
    EXPECT_EQ(form_->ActiveControl(), form_->edMR004);
    EXPECT_EQ(form_->edMR004->Text(), "简称"_gb) << "the short name fills the empty full name";
    PressKey(platform::VK_RETURN);
    TypeText("note");
    PressKey(platform::VK_RETURN);  // on the last field: saves

    // Stored gives short|full|creator; the full name equals the short name because it was copied
    // while empty.
    EXPECT_EQ(Stored("1", "Z01"), "简称|简称|QV");
    EXPECT_TRUE(ui().Dialogs().empty());
    EXPECT_FALSE(form_->SaveFailed);
    if (keepOnAdd) {
        EXPECT_EQ(form_->EditState, esInsert);
        EXPECT_EQ(F("MR001")->AsString(), "1");
        EXPECT_EQ(F("MR002")->AsString(), "");
        EXPECT_EQ(form_->ActiveControl(), form_->cboMR001);
    } else {
        EXPECT_EQ(form_->EditState, esBrowse);
        EXPECT_EQ(StateText(), "浏览"_gb);
        EXPECT_EQ(F("MR002")->AsString(), "Z01");
    }
}

INSTANTIATE_TEST_SUITE_P(KeepOnAdd, Ptci08AddTest, ::testing::Bool());

TEST_F(Ptci08FormTest, SavingACodeTheKindHasAlreadyIsRefusedAndTheRecordStaysToBeCorrected) {
    Start();
    PressKey(platform::VK_F5);
    PressKey(platform::VK_RETURN);
    TypeText("DIR");
    // F12 saves; the duplicate key surfaces as EAbort after the error dialog is shown.
    EXPECT_THROW(PressKey(platform::VK_F12), platform::EAbort);
    ASSERT_EQ(ui().Dialogs().size(), 1u);
    EXPECT_EQ(ui().Dialogs()[0].dialog.type, platform::mtError);
    EXPECT_THAT(ui().Dialogs()[0].dialog.text, HasSubstr("已存在"_gb));
    EXPECT_EQ(form_->EditState, esInsert);
    // The existing DIR row is untouched and the form stays in insert so the user can correct the
    // key.
    EXPECT_EQ(Stored("1", "DIR"), "直销|直接销售|QV");

    // Another kind may have that code.
    form_->cboMR001->PickItem(1);
    PressKey(platform::VK_F12);
    EXPECT_EQ(Stored("2", "DIR"), "||QV");
    EXPECT_EQ(ui().Dialogs().size(), 1u);
}

TEST_F(Ptci08FormTest, F2InTheRemarkPutsTheCommonPhraseTheUserPicks) {
    Start();
    PressKey(platform::VK_F5);
    form_->edMR005->SetFocus();
    // The step runs when the phrase picker opens modally: it selects the first phrase and clicks
    // OK. A pending count of 0 afterwards shows the picker was really shown.
    ui().AddModalStep([](platform::TCustomForm& picker) {
        static_cast<platform::TListBox*>(picker.FindComponent("lbPhrase"))->SetItemIndex(0);
        platform::ClickControl(*static_cast<platform::TControl*>(picker.FindComponent("btnOK")));
    });
    PressKey(platform::VK_F2);
    EXPECT_EQ(ui().PendingSteps(), 0u);
    EXPECT_EQ(F("MR005")->AsString(), "长期合作伙伴"_gb);
    EXPECT_EQ(form_->ActiveControl(), form_->edMR005);
}

// ---- the kinds

struct KindsCase {
    const char* name;
    std::optional<std::string> sys088;
    int kinds;
    const char* lastKind;
};

class Ptci08KindsTest : public Ptci08FormTest, public ::testing::WithParamInterface<KindsCase> {};

TEST_P(Ptci08KindsTest, BothListsOfferTheKindsTheCompanyUses) {
    // Set before Start, because the kind lists are filled while the job initializes.
    SetSysParam("SYS088", GetParam().sys088);
    Start();
    for (const platform::TwwDBCustomComboBox* list :
         {static_cast<platform::TwwDBCustomComboBox*>(form_->cboMR001), static_cast<platform::TwwDBCustomComboBox*>(form_->cboMR001G)}) {
        ASSERT_EQ(list->Items()->Count(), GetParam().kinds) << list->Name();
        // Both the grid's combo and the window's combo must hold the same count and end with the
        // same last item, e.g. "F:问题处理方式\tF" when all fifteen kinds are offered.
        EXPECT_EQ((*list->Items())[GetParam().kinds - 1], platform::DesignText(GetParam().lastKind)) << list->Name();
    }
    // The box shows every kind whole, its code before the colon too, beside its drop-down button.
    constexpr int32_t kButton = 16;
    // For each item, the box width must cover its rendered text in the box's font plus 16 pixels
    // for the button.
    const platform::TwwDBCustomComboBox& box = *form_->cboMR001;
    for (int i = 0; i < box.Items()->Count(); ++i)
        EXPECT_GE(box.Width(),
                  platform::CurrentBackend().TextExtent(*box.Font(), box.ShownText(i)).cx + kButton)
            << box.ShownText(i);
}

// Only an explicit N cuts the lists to nine kinds ending at 9; Y, lower-case n and a missing
// parameter all give the fifteen kinds up to F.
INSTANTIATE_TEST_SUITE_P(Sys088, Ptci08KindsTest,
                         ::testing::Values(KindsCase{"N", "N", 9, "9:供应商分类\t9"},
                                           KindsCase{"Y", "Y", 15, "F:问题处理方式\tF"},
                                           KindsCase{"LowerCaseN", "n", 15, "F:问题处理方式\tF"},
                                           KindsCase{"Missing", std::nullopt, 15, "F:问题处理方式\tF"}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- editing and deleting

TEST_F(Ptci08FormTest, EditingLocksTheKeyFieldsAndLeavesTheFullNameAlone) {
    Start();
    // The demo data puts DIR of kind 1 first, so F7 edits that row.
    ASSERT_EQ(F("MR002")->AsString(), "DIR");
    PressKey(platform::VK_F7);
    EXPECT_EQ(form_->EditState, esEdit);
    EXPECT_FALSE(form_->cboMR001->Enabled());
    EXPECT_FALSE(form_->edMR002->Enabled());
    // With kind and code disabled, focus starts on the short name.
    ASSERT_EQ(form_->ActiveControl(), form_->edMR003);
    form_->edMR003->SelectAll();
    TypeText("直营"_gb);
    PressKey(platform::VK_F12);

    // Only the short name changed; the full name keeps its stored value even though the row is
    // being edited.
    EXPECT_EQ(Stored("1", "DIR"), "直营|直接销售|QV");
    EXPECT_EQ(form_->EditState, esBrowse);
    // Leaving edit re-enables the key fields.
    EXPECT_TRUE(form_->cboMR001->Enabled());
    EXPECT_TRUE(form_->edMR002->Enabled());
}

struct DeleteCase {
    const char* name;
    platform::TModalResult answer;
    const char* stored;
};

class Ptci08DeleteTest : public Ptci08FormTest, public ::testing::WithParamInterface<DeleteCase> {};

TEST_P(Ptci08DeleteTest, DeletesOnlyWhenTheUserConfirms) {
    Start();
    ASSERT_EQ(F("MR002")->AsString(), "DIR");
    // The answer is queued before F8 raises the delete question, so that question takes it.
    ui().AnswerNextDialog(GetParam().answer);
    PressKey(platform::VK_F8);
    ASSERT_EQ(ui().Dialogs().size(), 1u);
    EXPECT_EQ(ui().Dialogs()[0].dialog.type, platform::mtWarning);
    EXPECT_EQ(Stored("1", "DIR"), GetParam().stored);
    // Whether or not the row was deleted, the form ends in browse.
    EXPECT_EQ(form_->EditState, esBrowse);
}

INSTANTIATE_TEST_SUITE_P(Answers, Ptci08DeleteTest,
                         ::testing::Values(DeleteCase{"Ok", platform::mrOk, "<none>"},
                                           DeleteCase{"Cancel", platform::mrCancel, "直销|直接销售|QV"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace jobs::testing
