// Field texts: display and edit formats of each kind, and the text events.
#include "platform/core/DateTime.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/NumericFields.h"
#include "platform/db/OtherFields.h"
#include "platform/db/StringFields.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

// One field of each kind is defined through FieldDefs, the dataset is opened with CreateDataSet,
// and Append puts it into insert state. Every field therefore starts null and can be written.
class FieldTextTest : public ::testing::Test {
  protected:
    FieldTextTest() : dataSet_(std::make_unique<TClientDataSet>(nullptr)) {
        dataSet_->FieldDefs()->Add("NAME", ftString, 10);
        dataSet_->FieldDefs()->Add("COUNT", ftInteger);
        dataSet_->FieldDefs()->Add("AMOUNT", ftFloat);
        dataSet_->FieldDefs()->Add("MONEY", ftCurrency);
        dataSet_->FieldDefs()->Add("DONE", ftBoolean);
        dataSet_->FieldDefs()->Add("DAY", ftDate);
        dataSet_->FieldDefs()->Add("MOMENT", ftDateTime);
        dataSet_->FieldDefs()->Add("AT", ftTime);
        dataSet_->FieldDefs()->Add("NOTE", ftMemo);
        dataSet_->FieldDefs()->Add("PICTURE", ftBlob);
        dataSet_->CreateDataSet();
        dataSet_->Append();
    }

    TField* F(const char* name) { return dataSet_->FieldByName(name); }
    // This is an unchecked cast, valid only for numeric fields such as AMOUNT and COUNT.
    TNumericField* N(const char* name) { return static_cast<TNumericField*>(F(name)); }

    std::unique_ptr<TClientDataSet> dataSet_;
};

TEST_F(FieldTextTest, NumbersUseDisplayFormatForDisplayAndEditFormatForEditing) {
    F("AMOUNT")->SetAsFloat(1234.5);
    EXPECT_EQ(F("AMOUNT")->DisplayText(), "1234.5");
    N("AMOUNT")->SetDisplayFormat("#,##0.00");
    EXPECT_EQ(F("AMOUNT")->DisplayText(), "1,234.50");
    EXPECT_EQ(F("AMOUNT")->Text(), "1,234.50");  // no edit format: the display format
    N("AMOUNT")->SetEditFormat("##0.#######");
    // Once an edit format is set, Text follows it while AsString keeps the plain conversion.
    // "##0.#######" has no grouping, so 1234.5 shows without a separator.
    EXPECT_EQ(F("AMOUNT")->Text(), "1234.5");
    EXPECT_EQ(F("AMOUNT")->AsString(), "1234.5");

    F("COUNT")->SetAsInteger(-1234567);
    EXPECT_EQ(F("COUNT")->DisplayText(), "-1234567");
    N("COUNT")->SetDisplayFormat("#,##0");
    EXPECT_EQ(F("COUNT")->DisplayText(), "-1,234,567");
}

TEST_F(FieldTextTest, CurrencyShowsTwoDecimalsWithoutAFormat) {
    F("MONEY")->SetAsFloat(1234.5);
    // Without a format, currency still shows two decimals. DisplayText groups thousands and Text
    // does not.
    EXPECT_EQ(F("MONEY")->DisplayText(), "1,234.50");
    EXPECT_EQ(F("MONEY")->Text(), "1234.50");
}

TEST_F(FieldTextTest, NullShowsEmptyExceptForBlobs) {
    for (const char* name : {"NAME", "COUNT", "AMOUNT", "DONE", "DAY"})
        EXPECT_EQ(F(name)->DisplayText(), "") << name;
    // Blob kinds show a placeholder even when null. A memo that has content shows "(MEMO)" in
    // capitals, while AsString still gives the stored text.
    EXPECT_EQ(F("NOTE")->DisplayText(), "(Memo)");
    EXPECT_EQ(F("PICTURE")->DisplayText(), "(Blob)");
    F("NOTE")->SetAsString("long text");
    EXPECT_EQ(F("NOTE")->DisplayText(), "(MEMO)");
    EXPECT_EQ(F("NOTE")->AsString(), "long text");
}

TEST_F(FieldTextTest, BooleansUseTheirDisplayValues) {
    auto* done = static_cast<TBooleanField*>(F("DONE"));
    done->SetAsBoolean(true);
    EXPECT_EQ(done->DisplayText(), "True");
    // The text before ";" stands for true and the text after it for false. SetText matches "n"
    // without regard to case, and AsString then returns the display value.
    done->SetDisplayValues("Y;N");
    EXPECT_EQ(done->DisplayText(), "Y");
    done->SetText("n");
    EXPECT_FALSE(done->AsBoolean());
    EXPECT_EQ(done->AsString(), "N");
}

TEST_F(FieldTextTest, DatesAndTimesUseTheLocaleFormatsOrTheDisplayFormat) {
    F("DAY")->SetAsString("2004/3/7");
    EXPECT_EQ(F("DAY")->DisplayText(), "2004/3/7");
    static_cast<TDateTimeField*>(F("DAY"))->SetDisplayFormat("yyyy-mm-dd");
    EXPECT_EQ(F("DAY")->DisplayText(), "2004-03-07");
    EXPECT_EQ(F("DAY")->Text(), "2004/3/7");  // the display format is for display only
    F("MOMENT")->SetAsString("2004/3/7 13:05:09");
    EXPECT_EQ(F("MOMENT")->DisplayText(), "2004/3/7 13:05:09");
    F("AT")->SetAsString("9:05");
    // A time entered without seconds is displayed with them: "9:05" becomes "9:05:00".
    EXPECT_EQ(F("AT")->DisplayText(), "9:05:00");
}

// OnGetText replaces the kind's formatting for both DisplayText and Text, and its flag tells the
// two apart. OnSetText receives the raw text and must store the value itself, here with "!"
// appended. SetText does not call OnGetText, so asked records only the two reads, in call order.
TEST_F(FieldTextTest, TextEventsReplaceTheKindsFormatting) {
    std::vector<bool> asked;
    F("NAME")->OnGetText = [&](TField* field, std::string& text, bool displayText) {
        asked.push_back(displayText);
        text = "<" + field->AsString() + ">";
    };
    F("NAME")->OnSetText = [](TField* field, const std::string& text) { field->SetAsString(text + "!"); };
    F("NAME")->SetText("abc");
    EXPECT_EQ(F("NAME")->AsString(), "abc!");
    EXPECT_EQ(F("NAME")->DisplayText(), "<abc!>");
    EXPECT_EQ(F("NAME")->Text(), "<abc!>");
    EXPECT_EQ(asked, (std::vector<bool>{true, false}));
}

}  // namespace
}  // namespace platform
