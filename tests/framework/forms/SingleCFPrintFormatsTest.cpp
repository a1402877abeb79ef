// The print-format lookups offered to jobs built on the single-table window: which table SYS174
// chooses, the kind's own format before the shared one, the default only under SYS060, and the
// linked field types of a link definition.
#include "platform/core/Variant.h"
#include "server/storage/Utf8Text.h"
#include "tests/framework/forms/SingleFormFixture.h"

#include <gtest/gtest.h>

namespace framework::testing {
namespace {

using platform::Variant;

// Checks the print-format lookups of PTCI08 against rows seeded in ADMMQ and EFSMC. SYS174 picks
// the table, and a kind's own row wins over the shared '****' row of ADMMQ. GetDefaultPrintFormat
// gives a format only under SYS060 Y, and GetLinkedFieldTypes lists each ADMMR link field with its
// type letter. Answers are two-element Variants read back by Text as 'first|second'.
class SinglePrintFormatsTest : public SingleFormTest {
  protected:
    void SetUp() override {
        // The kind K'Q is stored with its SQL quote doubled, so its case shows that the lookup
        // quotes the kind it is given.
        Execute(
            "INSERT INTO ADMMQ (MQ001, MQ002, MQ003, MQ004) VALUES ('PTCI08', '****', 'ALL', 'a'), "
            "('PTCI08', 'K1', 'OWN', 'o'), ('PTCI08', 'K''Q', 'QUOTED', 'q')");
        Execute("INSERT INTO EFSMC (MC001, MC002, MC006, MC009) VALUES ('PTCI08', 'K1', 'EFS', 'e')");
    }

    static std::string Text(const Variant& answer) { return answer[0].ToStr() + "|" + answer[1].ToStr(); }
};

TEST_F(SinglePrintFormatsTest, TheKindsOwnFormatComesFirstFromTheTableSys174Chooses) {
    struct Case {
        const char* sys174;
        const char* sys060;
        const char* kind;
        const char* format;
        const char* defaultFormat;
    };
    // Traced: with SYS174 N and SYS060 N, K1 finds OWN but its default is 'N|'. With SYS060 Y, K2
    // has no ADMMQ row of its own and falls back to ALL. Under SYS174 Y, K2 has no EFSMC row and
    // gets 'N|', with no shared fallback.
    const Case cases[] = {
        {"N", "N", "K1", "0|OWN", "N|"},    {"N", "Y", "K1", "0|OWN", "OWN|o"},
        {"N", "Y", "K2", "0|ALL", "ALL|a"}, {"N", "Y", "K'Q", "0|QUOTED", "QUOTED|q"},
        {"Y", "Y", "K1", "0|EFS", "EFS|e"}, {"Y", "Y", "K2", "N|", "N|"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.sys174) + c.sys060 + c.kind);
        demo_.SetSysParam("SYS174", c.sys174);
        demo_.SetSysParam("SYS060", c.sys060);
        Start();
        Variant answer;
        form_->GetPrintFormat("PTCI08", c.kind, answer);
        EXPECT_EQ(Text(answer), c.format);
        form_->GetDefaultPrintFormat("PTCI08", c.kind, answer);
        EXPECT_EQ(Text(answer), c.defaultFormat);
        platform::Free(form_);
    }
}

TEST_F(SinglePrintFormatsTest, LinkedFieldTypesTellTextFromNumbers) {
    Execute(
        "INSERT INTO ADMMR (MR001, MR002, MR004, MR005, MR007, MR011) VALUES "
        "('PTCI08', 'K1', 'MR003', 'CMSMR', 'MR003', 1), ('PTCI08', 'K1', 'FLAG', 'OTHER', 'FLAG', 2)");
    Start();
    std::string text;
    form_->GetLinkedFieldTypes("PTCI08", "CMSMR", text, "MR002 = 'DIR'", "K1", "CMSMR");
    EXPECT_EQ(text, "MR003," + std::string("C,") + form_->dm()->cdsMain->FieldByName("MR003")->AsString() +
                        ";" + "FLAG,N,1;");
}

}  // namespace
}  // namespace framework::testing
