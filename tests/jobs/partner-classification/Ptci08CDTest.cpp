// The classification job's data module against the demo server: what the grid shows, the kind of a
// new row, the duplicate-key check of the code and the short name filling an empty full name.
#include "jobs/partner-classification/Ptci08CD.h"

#include "framework/data/Brokers.h"
#include "platform/core/DesignText.h"
#include "platform/core/Exceptions.h"
#include "platform/db/Field.h"
#include "platform/db/wwClientDataSet.h"
#include "tests/jobs/partner-classification/JobFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

namespace jobs::testing {
namespace {

using namespace platform::literals;
using platform::Variant;
using namespace std::string_literals;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

class Ptci08DataModuleTest : public JobTest {
  protected:
    // Wires a broker by hand in the order the data module needs: identity, then the Manager, then
    // InitServices and LoadSysInfo, and only then the module, whose ConnectServer opens cdsMain
    // through that broker. Broker and module are both created with owner_ as their owner.
    Ptci08DataModuleTest() : owner_(std::make_unique<platform::TComponent>(nullptr)) {
        broker_ = new framework::TBrokers(owner_.get(), nullptr);
        broker_->ProgramID = "PTCI08";
        broker_->UserID = "QV";
        broker_->CompanyID = "ZEDuvo65";
        broker_->CompanyDB = "ZEDuvo65";
        broker_->Manager = NewManager();
        EXPECT_TRUE(broker_->InitServices());
        EXPECT_TRUE(broker_->LoadSysInfo());
        dm_ = new TdmPtci08(owner_.get());
        dm_->Broker = broker_;
        EXPECT_TRUE(dm_->ConnectServer());
    }

    // A field of the main dataset by name, read or written on its current row.
    platform::TField* F(const char* name) const { return dm_->cdsMain->FieldByName(name); }

    std::unique_ptr<platform::TComponent> owner_;
    framework::TBrokers* broker_;
    TdmPtci08* dm_;
};

TEST_F(Ptci08DataModuleTest, TheGridShowsTheFiveClassificationColumnsWithTheirLabels) {
    ASSERT_TRUE(dm_->cdsMain->Active());
    std::vector<std::string> shown;
    for (int i = 0; i < dm_->cdsMain->FieldCount(); ++i)
        if (const platform::TField* field = dm_->cdsMain->Fields(i); field->Visible())
            shown.push_back(field->FieldName() + "=" + field->DisplayLabel());
    EXPECT_THAT(shown, ElementsAre("MR001="s + "分类方式"_gb, "MR002="s + "编号"_gb, "MR003="s + "简称"_gb,
                                   "MR004="s + "全称"_gb, "MR005="s + "备注"_gb));
    EXPECT_EQ(F("UDF56")->DataType(), platform::ftFloat);
    // ControlType holds "field;control;name" entries; a non-negative index means the kind column
    // is edited with the cboMR001G combo.
    EXPECT_GE(dm_->cdsMain->ControlType()->IndexOf("MR001;CustomEdit;cboMR001G"), 0);
}

TEST_F(Ptci08DataModuleTest, ANewRowIsAChannel) {
    // Append alone must give kind 1, the default for a new row.
    dm_->cdsMain->Append();
    EXPECT_EQ(F("MR001")->AsString(), "1");
}

TEST_F(Ptci08DataModuleTest, AKindTheShellPresetsIsKept) {
    // A 2x1 variant array with bounds 0..1 by 0..0: [0,0] names the field and [1,0] holds its
    // preset, so Append must take 5 instead of the default 1.
    dm_->ShellDefaults = Variant::ArrayCreate({{0, 1}, {0, 0}});
    dm_->ShellDefaults.PutElement({0, 0}, Variant("MR001"));
    dm_->ShellDefaults.PutElement({1, 0}, Variant("5"));
    dm_->cdsMain->Append();
    EXPECT_EQ(F("MR001")->AsString(), "5");
}

TEST_F(Ptci08DataModuleTest, ACodeThatExistsForTheKindIsRefusedWithAnError) {
    dm_->cdsMain->Append();
    // DIR already exists under kind 1 in the demo data, so the setter shows exactly one error
    // dialog and aborts, leaving the code empty.
    EXPECT_THROW(F("MR002")->SetAsString("DIR"), platform::EAbort);
    EXPECT_EQ(F("MR002")->AsString(), "");
    ASSERT_EQ(ui().Dialogs().size(), 1u);
    EXPECT_EQ(ui().Dialogs()[0].dialog.type, platform::mtError);
    EXPECT_THAT(ui().Dialogs()[0].dialog.text, HasSubstr("已存在"_gb));

    // With the kind switched to 2 first, the same code is accepted and no second dialog appears.
    F("MR001")->SetAsString("2");
    F("MR002")->SetAsString("DIR");
    EXPECT_EQ(F("MR002")->AsString(), "DIR") << "the same code under another kind is free";
    EXPECT_EQ(ui().Dialogs().size(), 1u);
}

struct ShortNameCase {
    const char* name;
    bool newRow;
    const char* fullNameBefore;
    const char* fullNameAfter;
};

class Ptci08ShortNameTest : public Ptci08DataModuleTest,
                            public ::testing::WithParamInterface<ShortNameCase> {};

// On an appended row the short name fills an empty full name and leaves a set one alone; on an
// edited existing row an emptied full name stays empty.
TEST_P(Ptci08ShortNameTest, FillsOnlyTheEmptyFullNameOfANewRow) {
    const ShortNameCase& c = GetParam();
    if (c.newRow) {
        dm_->cdsMain->Append();
    } else {
        ASSERT_FALSE(dm_->cdsMain->IsEmpty());
        dm_->cdsMain->Edit();
    }
    F("MR004")->SetAsString(c.fullNameBefore);
    F("MR003")->SetAsString("SHORT");
    EXPECT_EQ(F("MR004")->AsString(), c.fullNameAfter);
}

// The case's name member becomes the test's suffix.
INSTANTIATE_TEST_SUITE_P(
    Rows, Ptci08ShortNameTest,
    ::testing::Values(ShortNameCase{"NewRowEmptyFullName", true, "", "SHORT"},
                      ShortNameCase{"NewRowWithFullName", true, "KEPT", "KEPT"},
                      ShortNameCase{"ExistingRowEmptyFullName", false, "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace jobs::testing
