#include "framework/data/XmlDocuments.h"

#include <gtest/gtest.h>

namespace framework {
namespace {

TEST(LoadXmlDocument, HoldsTheParsedText) {
    const platform::XmlDocument document =
        LoadXmlDocument("<dataimport headfields=\"MR001|MR002\"><row/></dataimport>");
    EXPECT_EQ(document.SelectSingleNode("//dataimport/@headfields").Text(), "MR001|MR002");
}

TEST(LoadXmlDocument, TextThatDoesNotParseGivesAnEmptyDocument) {
    const platform::XmlDocument document = LoadXmlDocument("<dataimport>");
    EXPECT_FALSE(document.DocumentElement());
    EXPECT_FALSE(document.ParseErrorReason().empty());
}

}  // namespace
}  // namespace framework
