// The language files of this build's revision (data/MultiLanguage, or the earlier revision's
// differences in data/MultiLanguage-rev7) are what the forms, data modules, message lookups and
// english.tsv of this source tree give: a changed caption without a regenerated file, or a new
// Chinese text without its English, fails here.
#include "framework/kernel/Revision.h"
#include "tools/langgen/LangGenerator.h"

#include <gtest/gtest.h>

#include <sstream>

namespace tools::langgen {
namespace {

std::string Lines(const std::vector<std::string>& lines) {
    std::ostringstream text;
    for (const std::string& line : lines) text << "\n  " << line;
    return text.str();
}

class CheckedInFilesTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { generated_ = new Generated(GenerateFromSources(QVR_SOURCE_DIR)); }
    static void TearDownTestSuite() {
        delete generated_;
        generated_ = nullptr;
    }

    static Generated* generated_;
};

Generated* CheckedInFilesTest::generated_ = nullptr;

TEST_F(CheckedInFilesTest, EveryTextHasItsTranslations) {
    EXPECT_TRUE(generated_->problems.empty())
        << "the language files cannot be made (add the English to data/MultiLanguage/english.tsv):"
        << Lines(generated_->problems);
}

TEST_F(CheckedInFilesTest, MatchTheFormsAndDataModules) {
    ASSERT_TRUE(generated_->problems.empty());
    const std::string folder = LanguageFolderOf(QVR_SOURCE_DIR);
    const std::vector<std::string> differences = CompareWithFolder(generated_->files, folder);
    EXPECT_TRUE(differences.empty()) << folder
                                     << " is out of date; run \"ninja langfiles\" in a build of this "
                                        "revision and check in the result:"
                                     << Lines(differences);
}

TEST_F(CheckedInFilesTest, TheDictionaryHoldsNoStaleEntries) {
    if (!framework::kCurrentRevision) GTEST_SKIP() << "the earlier revision has fewer texts";
    EXPECT_TRUE(generated_->unusedEntries.empty())
        << "english.tsv has entries that no text uses any more:" << Lines(generated_->unusedEntries);
}

}  // namespace
}  // namespace tools::langgen
