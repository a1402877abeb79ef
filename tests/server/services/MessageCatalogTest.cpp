/*
 * Checks server::GetMessage, which picks a message text by kind, code and language from the system
 * MESSAGES table. It also checks MessageLanguageOf, which maps a Windows code page to one of the
 * three language codes. The fixture mixes rows for single kinds with rows of kind *, which serve
 * every kind under the same code.
 */
#include "server/services/MessageCatalog.h"

#include "tests/server/support/ServerFixture.h"

#include <gtest/gtest.h>

namespace servertest {
namespace {

class MessageCatalogTest : public ServerFixture {
  protected:
    MessageCatalogTest() {
        Write(*system_,
              "INSERT INTO MESSAGES (KIND, CODE, LANGUAGE, TEXT) VALUES "
              "('E', '000002', 'GB', '%s重复'), ('E', '000002', 'BIG5', '%s重複'), ('E', '000002', 'EN', '%s "
              "repeats'), "
              "('W', '000002', 'GB', '%s可能重复'), "
              "('*', '000032', 'GB', '%s'), ('*', '000032', 'EN', '[%s]'), "
              "('E', '000004', 'GB', '没有权限')");
    }
};

TEST_P(MessageCatalogTest, FindsTheKindInTheLanguageThenFallsBack) {
    // A kind without a text in the requested language falls back to its GB text. A kind with no
    // row of its own falls back to the * rows, in the language if present and otherwise in GB. An
    // unknown code, or a kind with neither its own row nor a * row, gives nullopt.
    const std::tuple<const char*, const char*, const char*, std::optional<std::string>> cases[] = {
        {"E", "000002", "GB", "%s重复"},     {"E", "000002", "BIG5", "%s重複"},
        {"E", "000002", "EN", "%s repeats"}, {"W", "000002", "GB", "%s可能重复"},
        {"W", "000002", "EN", "%s可能重复"},  // no English text for W: its GB text
        {"I", "000032", "EN", "[%s]"},        // no text of its own kind: the one for every kind
        {"E", "000032", "BIG5", "%s"},        // neither kind nor language: every kind in GB
        {"E", "000004", "EN", "没有权限"},   {"E", "999999", "GB", std::nullopt},
        {"Q", "000004", "GB", std::nullopt},
    };
    for (const auto& [kind, code, language, expected] : cases)
        EXPECT_EQ(server::GetMessage(*system_, kind, code, language), expected) << kind << code << language;
}

TEST(MessageLanguageTest, TheCodePageChoosesTheLanguage) {
    // 936 and 950 select GB and BIG5. Other pages, such as 437 and 1252, select EN.
    EXPECT_EQ(server::MessageLanguageOf(936), "GB");
    EXPECT_EQ(server::MessageLanguageOf(950), "BIG5");
    EXPECT_EQ(server::MessageLanguageOf(437), "EN");
    EXPECT_EQ(server::MessageLanguageOf(1252), "EN");
}

INSTANTIATE_TEST_SUITE_P(Backends, MessageCatalogTest, testing::ValuesIn(AllBackends()), BackendName);

}  // namespace
}  // namespace servertest
