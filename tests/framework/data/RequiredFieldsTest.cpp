// Finding the first blank required field of a dataset from the form's list of required fields.
#include "framework/data/RequiredFields.h"

#include "platform/db/ClientDataSet.h"
#include "platform/db/Field.h"
#include "tests/platform/db/DbTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace framework {
namespace {

using platform::TDataSet;

// A list groups field names under a dataset name, with ';' between groups, as in
// "cdsMain:CODE;cdsLocal:NAME".
struct RequiredCase {
    const char* label;
    const char* requiredFields;
    /// Changes the row (CODE "A", NAME empty, QTY 5, PRICE null) or the fields before the search.
    void (*prepare)(TDataSet&);
    /// The field found; "" for none.
    const char* found;
};

// This prepare step leaves the appended row and the fields unchanged.
void Nothing(TDataSet&) {}

class FindEmptyRequiredFieldTest : public ::testing::TestWithParam<RequiredCase> {};

TEST_P(FindEmptyRequiredFieldTest, FindsTheFirstListedBlankField) {
    auto dataSet = dbtest::MakeLocalDataSet();
    dataSet->CreateDataSet();
    // The row is appended before prepare runs, so prepare works on stored data or on field flags.
    dbtest::AppendRows(*dataSet, {{"A", "", 5}});
    GetParam().prepare(*dataSet);
    const platform::TField* field = FindEmptyRequiredField(dataSet.get(), GetParam().requiredFields);
    // A null result is compared as an empty name.
    EXPECT_EQ(field ? field->FieldName() : "", GetParam().found);
}

// Fields are searched in the listed order. Filled fields and names the dataset lacks are passed
// over, as are read-only and hidden fields. Blanks count as empty. The dataset name is matched
// regardless of case, and groups for other datasets are not searched.
INSTANTIATE_TEST_SUITE_P(
    Lists, FindEmptyRequiredFieldTest,
    ::testing::Values(RequiredCase{"FilledFieldsArePassed", "cdsLocal:CODE,QTY,NAME", Nothing, "NAME"},
                      RequiredCase{"FieldsInListedOrder", "cdsLocal:PRICE,NAME", Nothing, "PRICE"},
                      RequiredCase{"DataSetNameIgnoresCase", "CDSLOCAL:NAME", Nothing, "NAME"},
                      RequiredCase{"OnlyTheDataSetsGroup", "cdsMain:CODE;cdsLocal:NAME", Nothing, "NAME"},
                      RequiredCase{"NoGroupForTheDataSet", "cdsMain:NAME", Nothing, ""},
                      RequiredCase{"EmptyList", "", Nothing, ""},
                      RequiredCase{"MissingFieldsArePassed", "cdsLocal:NOSUCH,NAME", Nothing, "NAME"},
                      RequiredCase{"BlanksCountAsEmpty", "cdsLocal:NAME",
                                   [](TDataSet& d) {
                                       d.Edit();
                                       d.FieldByName("NAME")->SetAsString("   ");
                                       d.Post();
                                   },
                                   "NAME"},
                      RequiredCase{"ReadOnlyFieldsArePassed", "cdsLocal:NAME",
                                   [](TDataSet& d) { d.FieldByName("NAME")->SetReadOnly(true); }, ""},
                      RequiredCase{"HiddenFieldsArePassed", "cdsLocal:NAME",
                                   [](TDataSet& d) { d.FieldByName("NAME")->SetVisible(false); }, ""}),
    [](const auto& info) { return std::string(info.param.label); });

// A null dataset yields nullptr.
TEST(FindEmptyRequiredField, NoDataSetFindsNothing) {
    EXPECT_EQ(FindEmptyRequiredField(nullptr, "cdsLocal:NAME"), nullptr);
}

}  // namespace
}  // namespace framework
