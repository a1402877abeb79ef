// The user-defined field definitions: which lines each loading mode takes and in what order, how
// sources resolve, and what a new record takes from the server.
#include "framework/display/libUDF.h"

#include "framework/kernel/Revision.h"
#include "platform/core/DesignText.h"
#include "platform/db/wwClientDataSet.h"
#include "tests/framework/data/DataModuleFixture.h"
#include "tests/framework/display/UdfTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace framework::testing {
namespace {

using namespace platform::literals;
using ::testing::HasSubstr;

class UDFFieldsTest : public DataModuleTest {
  protected:
    // Five definition lines: 0001 has no sources, 0002 takes one main-table field, 0003 takes two
    // sources, 0004 is disabled, and 0005 is of kind Z02, which loading for Z01 leaves out.
    UDFFieldsTest() {
        DefineUserField(demo_, "0001", 3, "UDF01", "=fixed");
        DefineUserField(demo_, "0002", 1, "UDF02", "=from a name", "CMSMR.MR003]");
        DefineUserField(demo_, "0003", 2, "UDF03", "=elsewhere", "INVMB.MB002];CMSMR.MR004]");
        DefineUserField(demo_, "0004", 4, "UDF04", "=off", "", "Z01", "N");
        DefineUserField(demo_, "0005", 5, "UDF05", "=other kind", "", "Z02");
        session_ = Connected();
    }

    // Loads the definitions for PTCI08, kind Z01, against the main data set of table CMSMR, and
    // keeps only the target field names in the order they are returned.
    std::vector<std::string> Targets(TUDFMode mode) {
        const auto definitions =
            LoadUDFDefinitions(*session_->broker, "PTCI08", "Z01", mode, *session_->dm->cdsMain, "CMSMR");
        std::vector<std::string> targets;
        for (const TUDFField& definition : definitions->Items) targets.push_back(definition.FieldName);
        return targets;
    }

    std::unique_ptr<JobSession> session_;
};

TEST_F(UDFFieldsTest, EachModeTakesItsEnabledLinesInLineOrder) {
    EXPECT_EQ(Targets(TUDFMode::WithSources), (std::vector<std::string>{"UDF02", "UDF03"}));
    EXPECT_EQ(Targets(TUDFMode::WithoutSources), (std::vector<std::string>{"UDF01"}));
    EXPECT_EQ(Targets(TUDFMode::All), (std::vector<std::string>{"UDF02", "UDF03", "UDF01"}));
}

TEST_F(UDFFieldsTest, OnlySourcesOfTheMainTableResolveToItsFields) {
    const auto definitions = LoadUDFDefinitions(*session_->broker, "PTCI08", "Z01", TUDFMode::WithSources,
                                                *session_->dm->cdsMain, "CMSMR");
    ASSERT_EQ(definitions->Items.size(), 2u);
    const TUDFField& byName = definitions->Items[0];
    ASSERT_EQ(byName.RelatedFields.size(), 1u);
    EXPECT_EQ(byName.RelatedFields[0].Field, session_->dm->F("MR003"));
    const TUDFField& mixed = definitions->Items[1];
    ASSERT_EQ(mixed.RelatedFields.size(), 2u);
    // INVMB.MB002 names another table, so its slot is kept but holds no field.
    EXPECT_EQ(mixed.RelatedFields[0].Field, nullptr) << "another table's field is never hooked";
    EXPECT_EQ(mixed.RelatedFields[1].Field, session_->dm->F("MR004"));
    // DependsOn is true only for a field among the resolved sources.
    EXPECT_TRUE(mixed.DependsOn(session_->dm->F("MR004")));
    EXPECT_FALSE(mixed.DependsOn(session_->dm->F("MR003")));

    const platform::TDataSet& main = *session_->dm->cdsMain;
    // Taken together, these four cases require the table name exactly as given, a trailing
    // character after the field, a non-empty field name and a table prefix.
    EXPECT_EQ(ResolveUDFSource("cmsmr.MR003]", main, "CMSMR"), nullptr) << "the table name is case-sensitive";
    EXPECT_EQ(ResolveUDFSource("CMSMR.MR003", main, "CMSMR"), nullptr) << "the closing character is dropped";
    EXPECT_EQ(ResolveUDFSource("CMSMR.", main, "CMSMR"), nullptr);
    EXPECT_EQ(ResolveUDFSource("MR003]", main, "CMSMR"), nullptr);
}

TEST_F(UDFFieldsTest, ANewRecordTakesTheServersValuesAndReportsARefusedOneOnce) {
    // UDF51 and UDF52 are both expected to be refused, yet only one message, naming UDF51, is
    // expected; NOSUCH names a field the data set does not have.
    DefineUserField(demo_, "0006", 6, "UDF51", "=not a number");
    DefineUserField(demo_, "0007", 7, "UDF52", "=nor this");
    DefineUserField(demo_, "0008", 8, "NOSUCH", "=no field");
    platform::TwwClientDataSet& main = *session_->dm->cdsMain;
    // The host is set to insert state and a record is appended before filling, so FillNewRecordUDF
    // works on a new record.
    session_->host.state = esInsert;
    main.Append();
    const auto definitions =
        LoadUDFDefinitions(*session_->broker, "PTCI08", "Z01", TUDFMode::WithoutSources, main, "CMSMR");
    FillNewRecordUDF(main, *definitions, *session_->broker);
    EXPECT_EQ(session_->dm->F("UDF01")->AsString(), "fixed");
    ASSERT_EQ(DialogTexts().size(), 1u) << "one message per record";
    EXPECT_THAT(DialogTexts()[0], HasSubstr("自定义栏位(UDF51)赋值错误"_gb));
    FillNewRecordUDF(main, *definitions, *session_->broker);
    EXPECT_EQ(DialogTexts().size(), 2u) << "the next pass reports again";
}

}  // namespace
}  // namespace framework::testing
