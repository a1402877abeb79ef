// Field values: conversion into each kind, the errors of bad input and of writes that are not
// allowed, and the layout properties.
#include "platform/core/Exceptions.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/NumericFields.h"
#include "platform/db/OtherFields.h"
#include "platform/db/StringFields.h"
#include "tests/platform/db/DbTestSupport.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

/// A local dataset with one field of each kind, in edit state on its only row.
class FieldValueTest : public ::testing::Test {
  protected:
    // Fields are built as persistent fields: each one is created with the dataset as owner, named
    // and attached before CreateDataSet lays out storage from them. CODE is set up separately
    // because it needs SetSize.
    FieldValueTest() : dataSet_(std::make_unique<TClientDataSet>(nullptr)) {
        dataSet_->SetName("cdsMain");
        auto* code = new TStringField(dataSet_.get());
        code->SetFieldName("CODE");
        code->SetSize(6);
        code->SetDataSet(dataSet_.get());
        // Construction order is field order, with CODE at index 0. The SetIndex test relies on
        // this layout.
        for (auto [name, field] : std::initializer_list<std::pair<const char*, TField*>>{
                 {"SMALL", new TSmallintField(dataSet_.get())},
                 {"WORD", new TWordField(dataSet_.get())},
                 {"COUNT", new TIntegerField(dataSet_.get())},
                 {"BIG", new TLargeintField(dataSet_.get())},
                 {"AMOUNT", new TFloatField(dataSet_.get())},
                 {"MONEY", new TCurrencyField(dataSet_.get())},
                 {"DONE", new TBooleanField(dataSet_.get())},
                 {"DAY", new TDateField(dataSet_.get())},
                 {"MOMENT", new TDateTimeField(dataSet_.get())},
                 {"NOTE", new TMemoField(dataSet_.get())},
                 {"WIDE", new TWideStringField(dataSet_.get())}}) {
            field->SetFieldName(name);
            field->SetDataSet(dataSet_.get());
        }
        dataSet_->CreateDataSet();
        // Append leaves the single row in dsInsert, which the required-field test checks after a
        // failed Post.
        dataSet_->Append();
    }

    TField* F(const char* name) { return dataSet_->FieldByName(name); }

    std::unique_ptr<TClientDataSet> dataSet_;
};

TEST_F(FieldValueTest, StringsAreCutToTheirSizeInBytes) {
    // The size counts bytes: "ABCDEFGH" is cut to its first six bytes, "ABCDEF".
    F("CODE")->SetAsString("ABCDEFGH");
    EXPECT_EQ(F("CODE")->AsString(), "ABCDEF");
    // Byte-wise: a double-byte character across the limit is cut in half; callers that care cut first.
    F("CODE")->SetAsString("ABC\xB1\xB1\xBE\xA9");
    EXPECT_EQ(F("CODE")->AsString(), "ABC\xB1\xB1\xBE");
    // A wide Variant is converted to the narrow string that the field stores.
    F("CODE")->SetValue(Variant(u"XY"));
    EXPECT_EQ(F("CODE")->AsString(), "XY");
}

TEST_F(FieldValueTest, EmptyTextIsAValueForStringsAndNullForOtherKinds) {
    // For strings, empty text is a real, non-null value. For the numeric, date and memo kinds
    // checked below, it sets null.
    F("CODE")->SetAsString("");
    EXPECT_FALSE(F("CODE")->IsNull());
    for (const char* name : {"COUNT", "AMOUNT", "MONEY", "DAY", "NOTE"}) {
        F(name)->SetAsString("");
        EXPECT_TRUE(F(name)->IsNull()) << name;
    }
}

TEST_F(FieldValueTest, ValuesTakeTheFormOfTheirKind) {
    F("COUNT")->SetAsString("42");
    EXPECT_EQ(F("COUNT")->Value().Type(), varInteger);
    F("COUNT")->SetValue(Variant(2.5));  // rounded half to even, as the runtime does
    EXPECT_EQ(F("COUNT")->AsInteger(), 2);
    // This value exceeds the 32-bit range, so the test confirms that BIG keeps all 64 bits.
    F("BIG")->SetAsString("9000000000");
    EXPECT_EQ(F("BIG")->Value().AsInt64(), 9000000000LL);
    F("MONEY")->SetAsFloat(12.3456);
    EXPECT_EQ(F("MONEY")->Value().Type(), varCurrency);
    F("DONE")->SetAsString("t");
    EXPECT_TRUE(F("DONE")->AsBoolean());
    // A date field drops the fraction of the day, here 0.75, and keeps only the date.
    F("DAY")->SetAsDateTime(EncodeDate(2004, 3, 7) + 0.75);
    EXPECT_EQ(F("DAY")->AsDateTime(), EncodeDate(2004, 3, 7));
    F("WIDE")->SetAsString("abc");
    EXPECT_EQ(F("WIDE")->Value().Type(), varOleStr);
    F("NOTE")->SetAsString(std::string(1000, 'x'));
    EXPECT_EQ(F("NOTE")->AsString().size(), 1000u);
}

// One refusal case: the field name, the text to write, and the exact message expected.
struct BadText {
    const char* field;
    const char* text;
    const char* message;
};

// Lets gtest show the field and text of a case when reporting it.
void PrintTo(const BadText& c, std::ostream* os) {
    *os << c.field << " '" << c.text << "'";
}

class FieldBadTextTest : public FieldValueTest, public ::testing::WithParamInterface<BadText> {};

// For each case, SetAsString must throw with exactly the expected message. Afterwards only
// nullness is compared, because every field starts null after Append and must still be null.
TEST_P(FieldBadTextTest, RaisesAndKeepsTheValue) {
    const BadText& c = GetParam();
    TField* field = F(c.field);
    const Variant before = field->Value();
    try {
        field->SetAsString(c.text);
        FAIL() << "no error for " << c.text;
    } catch (const Exception& error) {
        EXPECT_EQ(error.Message(), c.message);
    }
    EXPECT_TRUE(field->Value().IsNull() == before.IsNull());
}

// Integer parsing rejects fractions and exponents, and float parsing rejects a comma as the
// decimal mark. SMALL and WORD parse the text and then reject it by range, naming the field in the
// message.
INSTANTIATE_TEST_SUITE_P(
    Conversions, FieldBadTextTest,
    ::testing::Values(
        BadText{"COUNT", "abc", "'abc' is not a valid integer value"},
        BadText{"COUNT", "1.5", "'1.5' is not a valid integer value"},
        BadText{"BIG", "1e3", "'1e3' is not a valid integer value"},
        BadText{"AMOUNT", "1,5", "'1,5' is not a valid floating point value"},
        BadText{"MONEY", "x", "'x' is not a valid floating point value"},
        BadText{"DAY", "2004/13/1", "'2004/13/1' is not a valid date"},
        BadText{"MOMENT", "noon", "'noon' is not a valid date and time"},
        BadText{"DONE", "maybe", "'maybe' is not a valid boolean value for field 'DONE'"},
        BadText{"SMALL", "40000",
                "40000 is not a valid value for field 'SMALL'. The allowed range is -32768 to 32767"},
        BadText{"WORD", "-1", "-1 is not a valid value for field 'WORD'. The allowed range is 0 to 65535"}));

// Parse failures are EConvertError, while range failures are EDatabaseError.
TEST_F(FieldValueTest, ConversionErrorsHaveTheirClass) {
    EXPECT_THROW(F("COUNT")->SetAsString("abc"), EConvertError);
    EXPECT_THROW(F("SMALL")->SetAsInteger(70000), EDatabaseError);
}

TEST_F(FieldValueTest, WritesNeedEditOrInsertState) {
    // Cancel drops the appended row and leaves insert state. Any write then fails, with the
    // dataset name prefixed to the message.
    dataSet_->Cancel();
    try {
        F("CODE")->SetAsString("X");
        FAIL();
    } catch (const EDatabaseError& error) {
        EXPECT_EQ(error.Message(), "cdsMain: Dataset not in edit or insert mode");
    }
}

// The refusal message names the field by its DisplayLabel, not its FieldName.
TEST_F(FieldValueTest, ReadOnlyFieldsRefuseWritesByTheirLabel) {
    F("CODE")->SetReadOnly(true);
    F("CODE")->SetDisplayLabel("Code");
    try {
        F("CODE")->SetAsString("X");
        FAIL();
    } catch (const EDatabaseError& error) {
        EXPECT_EQ(error.Message(), "Field 'Code' cannot be modified");
    }
    EXPECT_FALSE(F("CODE")->CanModify());
}

// FieldByName throws on an unknown name, while FindField returns nullptr. FindField matches
// without regard to case, so "code" finds CODE.
TEST_F(FieldValueTest, UnknownNamesRaiseOrGiveNothing) {
    try {
        dataSet_->FieldByName("NOPE");
        FAIL();
    } catch (const EDatabaseError& error) {
        EXPECT_EQ(error.Message(), "cdsMain: Field 'NOPE' not found");
    }
    EXPECT_EQ(dataSet_->FindField("nope"), nullptr);
    EXPECT_EQ(dataSet_->FindField("code"), F("CODE"));
}

// Required fields are checked at Post. A failed Post keeps dsInsert, so the row can be completed
// and posted again.
TEST_F(FieldValueTest, RequiredFieldsMustHaveAValueAtPost) {
    F("COUNT")->SetRequired(true);
    F("COUNT")->SetDisplayLabel("Count");
    try {
        dataSet_->Post();
        FAIL();
    } catch (const EDatabaseError& error) {
        EXPECT_EQ(error.Message(), "Field 'Count' must have a value");
    }
    EXPECT_EQ(dataSet_->State(), dsInsert);
    F("COUNT")->SetAsInteger(1);
    dataSet_->Post();
    EXPECT_EQ(dataSet_->RecordCount(), 1);
}

TEST_F(FieldValueTest, LayoutDefaults) {
    // DisplayLabel defaults to the field name.
    EXPECT_EQ(F("CODE")->DisplayLabel(), "CODE");
    F("CODE")->SetDisplayLabel("编号");
    EXPECT_EQ(F("CODE")->DisplayName(), "编号");
    // Default widths depend on the field kind, and for CODE the width follows its size of 6.
    // SetDisplayWidth below overrides the default.
    const std::pair<const char*, int> widths[] = {{"CODE", 6},   {"SMALL", 6}, {"WORD", 5},
                                                  {"COUNT", 11}, {"BIG", 15},  {"AMOUNT", 10},
                                                  {"DONE", 5},   {"DAY", 10},  {"MOMENT", 18}};
    for (const auto& [name, width] : widths) EXPECT_EQ(F(name)->DisplayWidth(), width) << name;
    F("CODE")->SetDisplayWidth(12);
    EXPECT_EQ(F("CODE")->DisplayWidth(), 12);
}

TEST_F(FieldValueTest, SettingIndexReordersTheFields) {
    TField* amount = F("AMOUNT");
    // Moving AMOUNT to index 0 shifts the fields before it up by one, so CODE moves from 0 to 1.
    amount->SetIndex(0);
    EXPECT_EQ(dataSet_->Fields(0), amount);
    EXPECT_EQ(F("CODE")->Index(), 1);
    amount->SetIndex(100);  // beyond the end: last
    EXPECT_EQ(amount->Index(), dataSet_->FieldCount() - 1);
}

// OnValidate runs with the new value already readable. If it calls Abort, EAbort propagates and
// the previous value "NEW" comes back. OnChange fires only for accepted values, so changes ends at
// 1.
TEST_F(FieldValueTest, ValidateSeesTheNewValueAndCanRefuseIt) {
    F("CODE")->SetAsString("OLD");
    std::string seen;
    F("CODE")->OnValidate = [&](TField* field) {
        seen = field->AsString();
        if (seen == "BAD") Abort();
    };
    int changes = 0;
    F("CODE")->OnChange = [&](TField*) { ++changes; };
    F("CODE")->SetAsString("NEW");
    EXPECT_EQ(seen, "NEW");
    EXPECT_THROW(F("CODE")->SetAsString("BAD"), EAbort);
    EXPECT_EQ(F("CODE")->AsString(), "NEW");
    EXPECT_EQ(changes, 1);
}

// Posting "A" and then calling MergeChangeLog makes "A" the base value. After editing to "B" and
// posting, OldValue still reports "A", while AsString gives "B".
TEST_F(FieldValueTest, OldValueIsTheFetchedOne) {
    F("CODE")->SetAsString("A");
    dataSet_->Post();
    dataSet_->MergeChangeLog();
    dataSet_->Edit();
    F("CODE")->SetAsString("B");
    dataSet_->Post();
    EXPECT_EQ(F("CODE")->OldValue().AsString(), "A");
    EXPECT_EQ(F("CODE")->AsString(), "B");
}

}  // namespace
}  // namespace platform
