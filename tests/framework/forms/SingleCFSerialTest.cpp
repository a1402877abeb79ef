// Serial numbers for derived jobs: dated by the record's date field, or by today, in the company's
// date style and counted by the server; a record or a table that leaves no serial says so.
#include "platform/core/DesignText.h"
#include "platform/db/Field.h"
#include "platform/db/wwClientDataSet.h"
#include "tests/framework/forms/SingleFormFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace framework::testing {
namespace {

using namespace platform::literals;
using ::testing::HasSubstr;

class SerialTest : public SingleFormTest {
  protected:
    /// The serial of a new kind-1 row, counted in `table` (ADMMR's second key column has room for a
    /// date and two or three digits, CMSMR's for none), dated by UDF01 holding `date` or by today.
    std::string Serial(const char* table, int style, const char* date) {
        form_->DateStyle = style;
        form_->DateSeparator = "/";
        EXPECT_TRUE(form_->DoAdd(true));
        TdmClassifications& dm = *form_->dm();
        dm.SerialDateField = date ? "UDF01" : "";
        if (date) F("UDF01")->SetAsString(date);
        const std::string shownTable = dm.MainTable;
        dm.MainTable = table;
        std::string serial;
        form_->GetNextSerial(serial);
        dm.MainTable = shownTable;
        form_->DoCancel(false);
        return serial;
    }
};

TEST_F(SerialTest, ASerialBeginsWithTheRecordsDateInTheCompanysStyle) {
    Execute("INSERT INTO ADMMR (MR001, MR002, MR011) VALUES ('1', '2024010507', 1), ('1', '0105202403', 1)");
    Start();
    const struct {
        const char* what;
        int style;
        const char* date;
        const char* serial;
    } cases[] = {
        {"year first, after the largest of that date", 1, "20240105", "2024010508"},
        {"the date as the field shows it", 1, "2024/01/05", "2024010508"},
        {"month first", 2, "20240105", "0105202404"},
        {"day first, none of that date yet", 3, "20240105", "0501202401"},
        {"the Minguo year, three digits left", 4, "20240105", "1130105001"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Serial("ADMMR", c.style, c.date), c.serial);
    }
    EXPECT_TRUE(DialogTexts().empty());
}

TEST_F(SerialTest, WithoutADateFieldTodayDatesTheSerial) {
    Start();
    const std::string serial = Serial("ADMMR", 1, nullptr);
    EXPECT_EQ(serial, form_->dm()->Today + "01");
}

TEST_F(SerialTest, NoSerialIsUnknownAndSaysSo) {
    Start();
    const struct {
        const char* what;
        const char* table;
        const char* date;
    } cases[] = {
        {"the record has no date yet", "ADMMR", ""},
        {"the code has no room for a dated serial", "CMSMR", "20240105"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const size_t before = DialogTexts().size();
        EXPECT_EQ(Serial(c.table, 1, c.date), "unknown");
        ASSERT_EQ(DialogTexts().size(), before + 1);
        EXPECT_THAT(DialogTexts().back(), HasSubstr("取流水号失败"_gb));
    }
}

}  // namespace
}  // namespace framework::testing
