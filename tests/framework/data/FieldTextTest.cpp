// Writing texts into fields past their read-only flag: the double-byte cut at the field's size, the
// edit-text path of number fields, and the flag kept on every path.
#include "framework/data/FieldText.h"

#include "platform/core/DesignText.h"
#include "platform/core/Exceptions.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/Field.h"
#include "tests/platform/db/DbTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace framework {
namespace {

using platform::DesignText;

// Each test works on a single row left in edit mode.
class SetFieldTextTest : public ::testing::Test {
  protected:
    SetFieldTextTest() : dataSet_(dbtest::MakeLocalDataSet()) {
        dataSet_->CreateDataSet();
        dbtest::AppendRows(*dataSet_, {{"A", "", 0}});
        dataSet_->Edit();
    }

    platform::TField* Field(const char* name) { return dataSet_->FieldByName(name); }

    std::unique_ptr<platform::TClientDataSet> dataSet_;
};

// The text passed in, and what NAME must hold after the cut.
struct CutCase {
    const char* label;
    std::string text;
    std::string stored;
};

class SetFieldTextCutTest : public SetFieldTextTest, public ::testing::WithParamInterface<CutCase> {};

TEST_P(SetFieldTextCutTest, NoDoubleByteCharacterIsSplitAtTheSize) {
    // The cases rely on NAME being 10 bytes wide.
    ASSERT_EQ(Field("NAME")->Size(), 10);
    EXPECT_TRUE(SetFieldText(Field("NAME"), GetParam().text, false));
    EXPECT_EQ(Field("NAME")->AsString(), GetParam().stored);
}

// Nine single bytes plus one two-byte character would need 11 bytes, so the character is dropped
// and 9 remain; eight bytes plus one character fill exactly 10, so only the X is cut; eleven
// single bytes are cut to ten.
INSTANTIATE_TEST_SUITE_P(
    Texts, SetFieldTextCutTest,
    ::testing::Values(CutCase{"LeadByteAtTheSize", "ABCDEFGHI" + DesignText("中"), "ABCDEFGHI"},
                      CutCase{"TrailByteAtTheSize", "ABCDEFGH" + DesignText("中") + "X",
                              "ABCDEFGH" + DesignText("中")},
                      CutCase{"SingleBytesBeyondTheSize", "ABCDEFGHIJK", "ABCDEFGHIJ"},
                      CutCase{"TextThatFits", "AB" + DesignText("中文"), "AB" + DesignText("中文")}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(SetFieldTextTest, AReadOnlyFieldIsWrittenAndStaysReadOnly) {
    Field("NAME")->SetReadOnly(true);
    // The flag is lifted for the write and set again afterwards.
    EXPECT_TRUE(SetFieldText(Field("NAME"), "North", true));
    EXPECT_EQ(Field("NAME")->AsString(), "North");
    EXPECT_TRUE(Field("NAME")->ReadOnly());
}

TEST_F(SetFieldTextTest, AFailedWriteRaisesAndLeavesTheFlag) {
    Field("QTY")->SetReadOnly(true);
    // abc converts to no integer; the conversion error reaches the caller, and the read-only flag
    // is still set again.
    EXPECT_THROW(SetFieldText(Field("QTY"), "abc", true), platform::EConvertError);
    EXPECT_TRUE(Field("QTY")->ReadOnly());

    Field("NAME")->SetReadOnly(true);
    dataSet_->Post();  // no longer editing
    // After Post the dataset is not in edit mode, so the write raises a database error, again with
    // the flag kept.
    EXPECT_THROW(SetFieldText(Field("NAME"), "x", false), platform::EDatabaseError);
    EXPECT_TRUE(Field("NAME")->ReadOnly());
}

TEST_F(SetFieldTextTest, NumberFieldsTakeTheEditTextOnlyWhenAsked) {
    std::string entered;
    Field("QTY")->OnSetText = [&](platform::TField* field, const std::string& text) {
        entered = text;
        field->SetAsInteger(42);
    };
    // true goes through OnSetText, whose handler stores 42 whatever the text says.
    SetFieldText(Field("QTY"), "7", true);
    EXPECT_EQ(entered, "7");
    EXPECT_EQ(Field("QTY")->AsInteger(), 42);

    entered.clear();
    // false writes the value directly, past OnSetText.
    SetFieldText(Field("QTY"), "7", false);
    EXPECT_EQ(entered, "");
    EXPECT_EQ(Field("QTY")->AsInteger(), 7);

    // A float field with no handler still takes 2.5 through the edit-text path.
    SetFieldText(Field("PRICE"), "2.5", true);
    EXPECT_DOUBLE_EQ(Field("PRICE")->AsFloat(), 2.5);
}

TEST_F(SetFieldTextTest, AMissingFieldIsFalse) {
    // A null field gives false instead of an exception.
    EXPECT_FALSE(SetFieldText(nullptr, "x", true));
}

}  // namespace
}  // namespace framework
