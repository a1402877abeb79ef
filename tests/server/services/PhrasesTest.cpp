/*
 * Checks server::GetPhrases, which returns a user's phrase list for one company from the system
 * PHRASES table as an array of texts. Rows with an empty USER_ID are shared by every user of that
 * company.
 */
#include "server/services/Phrases.h"

#include "server/storage/Utf8Text.h"
#include "tests/server/support/ServerFixture.h"

#include <gtest/gtest.h>

namespace servertest {
namespace {

class PhrasesTest : public ServerFixture {
  protected:
    // Walks from LowBound to HighBound, so an empty answer gives an empty vector.
    std::vector<std::string> Phrases(const char* company, const char* user) {
        const platform::Variant phrases = server::GetPhrases(*system_, company, user);
        std::vector<std::string> texts;
        for (int i = phrases.LowBound(); i <= phrases.HighBound(); ++i)
            texts.push_back(server::Utf8Of(phrases[i]));
        return texts;
    }
};

TEST_P(PhrasesTest, TheUsersOwnPhrasesComeBeforeTheSharedOnes) {
    // Each group is ordered by SEQ, with the user's own phrases before the shared ones, so SEQ 1
    // comes before SEQ 2. Another user's phrases never show, and an unknown company gives an empty
    // list.
    Write(*system_,
          "INSERT INTO PHRASES (COMPANY_ID, USER_ID, SEQ, PHRASE) VALUES "
          "(?, '', 2, '暂停交易'), (?, '', 1, '重点客户'), (?, 'U1', 1, '我的'), (?, 'U2', 1, '别人的')",
          {kCompanyId, kCompanyId, kCompanyId, kCompanyId});

    EXPECT_EQ(Phrases(kCompanyId, "U1"), (std::vector<std::string>{"我的", "重点客户", "暂停交易"}));
    EXPECT_EQ(Phrases(kCompanyId, "U3"), (std::vector<std::string>{"重点客户", "暂停交易"}));
    EXPECT_TRUE(Phrases("QV09", "U1").empty());
}

INSTANTIATE_TEST_SUITE_P(Backends, PhrasesTest, testing::ValuesIn(AllBackends()), BackendName);

}  // namespace
}  // namespace servertest
