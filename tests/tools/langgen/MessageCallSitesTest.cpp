// Finding the messages the code looks up: the call shapes the sources use, and what must not count.
#include "tools/langgen/MessageCallSites.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace tools::langgen {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The messages field lists, in order, the package, key and default text expected from the snippet.
struct SourceCase {
    const char* name;
    const char* source;
    std::vector<LangMessage> messages;
};

class CallSiteTest : public ::testing::TestWithParam<SourceCase> {};

TEST_P(CallSiteTest, FindsTheLiteralLookups) {
    const CallSites sites = FindCallSites(GetParam().source, "x.cpp");
    EXPECT_EQ(sites.messages, GetParam().messages);
    // Every case here must also leave nothing opaque: each lookup is either fully literal or not a
    // lookup at all.
    EXPECT_THAT(sites.opaque, IsEmpty());
}

// The first five shapes must be found, and the last two must yield nothing. Adjacent literals are
// joined and escapes are decoded, so \x21 ends the text as '!'. In the lookalike case, a quote
// inside a character literal must not start a string, and MyGetLangMessage is a different name.
INSTANTIATE_TEST_SUITE_P(
    Shapes, CallSiteTest,
    ::testing::Values(
        SourceCase{
            "DesignTextDefault",
            R"(x = GetLangMessage(dtClient, "TdmSingle", "sFailedSave", platform::DesignText("保存失败"));)",
            {{"TdmSingle", "sFailedSave", "保存失败"}}},
        SourceCase{"SpreadOverLines",
                   "t = GetLangMessage(dtClient, \"TfrmSingle\", \"sUDFError\",\n"
                   "                   platform::DesignText(\"自定义栏位(%s)赋值错误\"));",
                   {{"TfrmSingle", "sUDFError", "自定义栏位(%s)赋值错误"}}},
        SourceCase{"GetLangTextWithGbLiteral",
                   R"(GetLangText("TfrmSingle", "sUdfFieldDisplay", label, true, "自定义项%d"_gb);)",
                   {{"TfrmSingle", "sUdfFieldDisplay", "自定义项%d"}}},
        SourceCase{"QualifiedCall",
                   R"(framework::GetLangMessage(dtClient, "TdmA", "sKey", "text");)",
                   {{"TdmA", "sKey", "text"}}},
        SourceCase{
            "AdjacentLiteralsAndEscapes",
            R"(GetLangText("TfrmA", "sOpenDoc", text, true, "转出文档: \r%s\r\r" "是否打开文档?\x21");)",
            {{"TfrmA", "sOpenDoc", "转出文档: \r%s\r\r是否打开文档?!"}}},
        SourceCase{"CommentedOutCallsAndLookalikes",
                   "// GetLangMessage(dtClient, \"TdmA\", \"sOld\", \"old\");\n"
                   "/* GetLangText(\"TfrmA\", \"sGone\", t, true, \"gone\"); */\n"
                   "const char* s = \"GetLangMessage(dtClient, \\\"TdmA\\\", \\\"sQuoted\\\", \\\"q\\\")\";\n"
                   "char c = '\"'; MyGetLangMessage(dtClient, \"TdmA\", \"sOther\", \"o\");",
                   {}},
        SourceCase{"Declarations",
                   "std::string GetLangMessage(TDesignType designType, const std::string& packageName,\n"
                   "                           const std::string& key, const std::string& defaultText);\n"
                   "void GetLangText(const std::string& section, const std::string& key, std::string& text,\n"
                   "                 bool convertDefault, const std::string& defaultText) const;",
                   {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CallSiteTest, LookupsThatComputeTheirKeyAreReportedWithTheirLine) {
    const CallSites sites = FindCallSites(
        "void f() {\n"
        "    for (const AuditColumn& column : kAuditColumns)\n"
        "        label = GetLangMessage(dtClient, \"TdmRadical\", std::string(column.labelKey),\n"
        "                               platform::DesignText(column.defaultLabel));\n"
        "    g(GetLangMessage(dtClient, package, \"sKey\", \"text\"));\n"
        "}\n",
        "framework/data/RadicalCD.cpp");
    EXPECT_THAT(sites.messages, IsEmpty());
    ASSERT_EQ(sites.opaque.size(), 2u);
    EXPECT_EQ(sites.opaque[0].file, "framework/data/RadicalCD.cpp");
    EXPECT_EQ(sites.opaque[0].line, 3);
    EXPECT_EQ(sites.opaque[1].line, 5);
}

}  // namespace
}  // namespace tools::langgen
