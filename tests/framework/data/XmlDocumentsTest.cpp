#include "framework/data/XmlDocuments.h"

#include <gtest/gtest.h>

namespace framework {
namespace {

TEST(LoadXmlDocument, HoldsTheParsedText) {
    const platform::XmlDocument document =
        LoadXmlDocument("<dataimport headfields=\"MR001|MR002\"><row/></dataimport>");
    EXPECT_EQ(document.SelectSingleNode("//dataimport/@headfields").Text(), "MR001|MR002");
}

TEST(LoadXmlDocument, TheTextIsOfTheProcessCodePageWhateverItsDeclarationSays) {
    // "展会" in GB bytes under a declaration that names UTF-8, as a file's text handed on by the shell.
    const platform::XmlDocument document = LoadXmlDocument(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><dataimport><row "
        "MR003=\"\xD5\xB9\xBB\xE1\"/></dataimport>");
    ASSERT_TRUE(document.DocumentElement()) << document.ParseErrorReason();
    EXPECT_EQ(document.SelectSingleNode("//row/@MR003").Text(), "\xD5\xB9\xBB\xE1");
}

TEST(LoadXmlDocument, TextThatDoesNotParseGivesAnEmptyDocument) {
    const platform::XmlDocument document = LoadXmlDocument("<dataimport>");
    EXPECT_FALSE(document.DocumentElement());
    EXPECT_FALSE(document.ParseErrorReason().empty());
}

}  // namespace
}  // namespace framework
