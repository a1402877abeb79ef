// Attachments of records: which records have any, the clean-up when a record is deleted (a key holding
// a quote included), and the attachment window that this system does not bring along.
#include "platform/core/DesignText.h"
#include "platform/db/Field.h"
#include "platform/db/wwClientDataSet.h"
#include "platform/vcl/StringList.h"
#include "server/storage/Utf8Text.h"
#include "tests/framework/forms/SingleFormFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace framework::testing {
namespace {

using namespace platform::literals;
using ::testing::HasSubstr;

class SingleAttachmentsTest : public SingleFormTest {
  protected:
    // Inserts one ATTACH row for the fixture's company with SeqNo 1 and FileName 'a'. Program and
    // key are bound as parameters, so a key holding a quote, such as "8||A'", reaches the table as
    // written.
    void Attach(const std::string& program, const std::string& keyValues) {
        Execute(
            "INSERT INTO ATTACH (Parent, CompanyID, KeyValues, SeqNo, FileName) VALUES (?, 'ZEDuvo65', ?, 1, "
            "'a')",
            {server::WideTextOf(program), server::WideTextOf(keyValues)});
    }

    // Reads every ATTACH row as "Parent:KeyValues", sorted by that text, so a comparison does not
    // depend on the order of the inserts.
    std::vector<std::string> Attached() {
        std::vector<std::string> keys;
        for (const server::Row& row :
             demo_.QueryCompany("SELECT Parent || ':' || KeyValues FROM ATTACH ORDER BY 1"))
            keys.push_back(server::Utf8Of(row[0]));
        return keys;
    }

    void GoTo(const std::string& kind, const std::string& code) {
        ASSERT_TRUE(form_->dm()->cdsMain->Locate("MR001;MR002", platform::Variant::ArrayOf({kind, code})));
    }
};

// A key string is the kind and the code joined by "||". Three keys are filed under PTCI08, and a
// fourth key, equal to the quoted one, is filed under OTHER.
TEST_F(SingleAttachmentsTest, DeletingARecordRemovesItsAttachmentsOnly) {
    AddRow("8", "A'", "quote", 1);
    AddRow("8", "A", "plain", 1);
    for (const char* key : {"8||A'", "8||A", "1||DIR"}) Attach("PTCI08", key);
    Attach("OTHER", "8||A'");
    Start();
    form_->LoadAttachmentKeys();
    // Only the three PTCI08 rows are loaded; the OTHER row with the same key text is not counted.
    EXPECT_EQ(form_->AttachmentKeys().Count(), 3);
    GoTo("8", "A'");
    EXPECT_TRUE(form_->HasAttachment());
    GoTo("1", "DLR");
    EXPECT_FALSE(form_->HasAttachment());

    GoTo("8", "A'");
    // Deleting 8/A' removes only PTCI08's "8||A'". The row with the same key under OTHER stays,
    // and so does "8||A", whose text is the quoted key without its quote. The in-memory list drops
    // from 3 keys to 2.
    ASSERT_TRUE(form_->DoDelete(false));
    EXPECT_EQ(Attached(), (std::vector<std::string>{"OTHER:8||A'", "PTCI08:1||DIR", "PTCI08:8||A"}));
    EXPECT_EQ(form_->AttachmentKeys().IndexOf("8||A'"), -1);
    EXPECT_EQ(form_->AttachmentKeys().Count(), 2);
}

// With attachments enabled, opening them adds exactly one dialog, and its text names the class
// checked below.
TEST_F(SingleAttachmentsTest, WithoutTheAttachmentWindowTheUserIsToldSo) {
    Start();
    form_->AttachmentsEnabled = true;
    const size_t before = DialogTexts().size();
    form_->OpenAttachments();
    ASSERT_EQ(DialogTexts().size(), before + 1);
    EXPECT_THAT(DialogTexts().back(), HasSubstr("VuraviR.Class1"));
}

}  // namespace
}  // namespace framework::testing
