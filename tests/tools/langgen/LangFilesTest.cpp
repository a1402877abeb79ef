// The files the generator writes, read back by the XML layer the language controller uses.
#include "tools/langgen/LangFiles.h"

#include "platform/core/CodePage.h"
#include "platform/xml/XmlDocument.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace tools::langgen {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

// Converts a UTF-8 literal into the GB bytes that the CHS file's attributes read back as.
std::string Gb(const char* utf8) {
    return *platform::WideToMultiByte(platform::kCodePageGb, platform::Utf8ToWide(utf8));
}

// Any problem reported while parsing the dictionary fails the calling test.
EnglishDictionary Dictionary(const char* text) {
    std::vector<std::string> problems;
    EnglishDictionary dictionary = EnglishDictionary::Parse(text, problems);
    EXPECT_THAT(problems, IsEmpty());
    return dictionary;
}

// The package covers the form's own caption (empty element) with the XML-special characters " & <
// >, a list line with a tab, a dotted nested path, a second text on cboKind and one message with
// carriage returns. Its menu list is empty.
const LangPackage kPackage = {"TfrmKinds",
                              {{"", "Caption", "分类\"录入\" & <作业>"},
                               {"cboKind", "Items_0", "1:渠道\t1"},
                               {"Status", "Panels.Items_0.Text", "浏览"},
                               {"cboKind", "Hint", "分类"}},
                              {{"TfrmKinds", "sOpenDoc", "转出文档: \r%s\r\r是否打开?"}},
                              {}};

// One line per Chinese text: the Chinese, a tab, then the English. The message's carriage returns
// are written as the escape \r, and the list line is entered without its "\t1" because only its
// Chinese part is translated.
const char* const kEnglish =
    "分类\"录入\" & <作业>\tKinds \"Entry\" & <Job>\n1:渠道\t1:Channel\n浏览\tBrowse\n分类\tKind\n"
    "转出文档: \\r%s\\r\\r是否打开?\tExported to: \\r%s\\r\\rOpen it?\n";

TEST(LangFilesTest, WritesOneFilePerLanguageThatReadsBackAsDesigned) {
    // One package produces three files: CHS, CHT and ENG, each named after the class.
    const Generated generated = GenerateLanguageFiles({kPackage}, Dictionary(kEnglish));
    ASSERT_THAT(generated.problems, IsEmpty());
    ASSERT_EQ(generated.files.size(), 3u);

    platform::XmlDocument document = platform::XmlDocument::Create();
    ASSERT_TRUE(document.LoadXml(generated.files.at("CHS/TfrmKinds.Lng"))) << document.ParseErrorReason();
    const platform::XmlNode root = document.DocumentElement();
    // The root element carries the class name, and the form's own texts are its attributes.
    EXPECT_EQ(root.NodeName(), "TfrmKinds");
    EXPECT_EQ(root.GetAttribute("Caption"), Gb("分类\"录入\" & <作业>"));
    const platform::XmlNode kind = document.SelectSingleNode("//cboKind");
    EXPECT_THAT(kind.Attributes(), ElementsAre(platform::XmlAttribute{"Items_0", Gb("1:渠道\t1")},
                                               platform::XmlAttribute{"Hint", Gb("分类")}))
        << "one element per component, its texts in the order collected; the tab survives";
    // A nested path becomes a single attribute name, dots included.
    EXPECT_EQ(document.SelectSingleNode("//Status/@Panels.Items_0.Text").Text(), Gb("浏览"));
    EXPECT_EQ(document.SelectSingleNode("//sOpenDoc/@Msg").Text(), Gb("转出文档: \r%s\r\r是否打开?"))
        << "line breaks of a message survive";
}

TEST(LangFilesTest, TraditionalAndEnglishFilesCarryTheTranslations) {
    const Generated generated = GenerateLanguageFiles({kPackage}, Dictionary(kEnglish));
    // In the written bytes, the tab appears as the character reference &#9;.
    EXPECT_THAT(generated.files.at("CHT/TfrmKinds.Lng"), HasSubstr("Items_0=\"1:渠道&#9;1\""));
    EXPECT_THAT(generated.files.at("CHT/TfrmKinds.Lng"), HasSubstr("Panels.Items_0.Text=\"瀏覽\""));
    // XML-special characters in the English are escaped, and a carriage return is written as
    // &#13;.
    EXPECT_THAT(generated.files.at("ENG/TfrmKinds.Lng"),
                HasSubstr("<TfrmKinds Caption=\"Kinds &quot;Entry&quot; &amp; &lt;Job&gt;\">"));
    EXPECT_THAT(generated.files.at("ENG/TfrmKinds.Lng"),
                HasSubstr("<sOpenDoc Msg=\"Exported to: &#13;%s&#13;&#13;Open it?\"/>"));
}

TEST(LangFilesTest, TextsConvertedWhenShownAreOnlyTranslatedToEnglish) {
    LangPackage package = kPackage;
    package.texts.push_back({"QvUserIntl1", "UserDialogInfo.BtnClose", "分类", true});
    const Generated generated = GenerateLanguageFiles({package}, Dictionary(kEnglish));
    ASSERT_THAT(generated.problems, IsEmpty());
    EXPECT_THAT(generated.files.at("CHS/TfrmKinds.Lng"), Not(HasSubstr("QvUserIntl1")));
    EXPECT_THAT(generated.files.at("CHT/TfrmKinds.Lng"), Not(HasSubstr("QvUserIntl1")));
    EXPECT_THAT(generated.files.at("ENG/TfrmKinds.Lng"),
                HasSubstr("<QvUserIntl1 UserDialogInfo.BtnClose=\"Kind\"/>"));
}

TEST(LangFilesTest, MissingEnglishLeavesTheEnglishFileOutAndSaysWhatToAdd) {
    // The dictionary covers two of the five Chinese texts here.
    const Generated generated = GenerateLanguageFiles({kPackage}, Dictionary("浏览\tBrowse\n分类\tKind\n"));
    EXPECT_FALSE(generated.files.contains("ENG/TfrmKinds.Lng"));
    EXPECT_TRUE(generated.files.contains("CHS/TfrmKinds.Lng"));
    // Each problem ends in a tab followed by nothing, ready to receive the missing English in
    // english.tsv. The message is shown with its escapes, as the dictionary file needs it.
    EXPECT_THAT(generated.problems,
                ElementsAre("no English in english.tsv for: 1:渠道\t",
                            "no English in english.tsv for: 分类\"录入\" & <作业>\t",
                            "no English in english.tsv for: 转出文档: \\r%s\\r\\r是否打开?\t"));
}

TEST(LangFilesTest, APackageWithoutTextsHasNoFiles) {
    // A package with no texts, messages or menus produces no files at all, not empty ones.
    const Generated generated = GenerateLanguageFiles({{"TQVForm", {}, {}, {}}}, Dictionary(""));
    EXPECT_THAT(generated.files, IsEmpty());
}

TEST(LangFilesTest, AMessageKeyThatIsAlsoAComponentNameIsRefused) {
    // The reader takes the first element of a name: the message would replace the component's texts.
    const LangPackage clash = {"TfrmA", {{"sSave", "Caption", "保存"}}, {{"TfrmA", "sSave", "保存"}}, {}};
    // Although English is present for the text, no file is written, and one problem names the
    // clashing key.
    const Generated generated = GenerateLanguageFiles({clash}, Dictionary("保存\tSave\n"));
    EXPECT_THAT(generated.files, IsEmpty());
    EXPECT_THAT(generated.problems, ElementsAre(HasSubstr("message key sSave is also a component's name")));
}

TEST(LangFilesTest, TwoItemsOfAMenuMustNotShareAnEnglishAccelerator) {
    // Each inner list holds one menu's captions in order, with "-" as a separator. &Add and &Query
    // in the second menu do not clash.
    const LangPackage menus = {"TfrmA", {}, {}, {{"新增(&A)", "-", "审核(&V)"}, {"新增(&A)", "查询(&Q)"}}};
    const Generated generated =
        GenerateLanguageFiles({menus}, Dictionary("新增(&A)\t&Add\n审核(&V)\t&Approve\n查询(&Q)\t&Query\n"));
    // Only the first menu clashes, so exactly one problem is reported.
    EXPECT_THAT(generated.problems,
                ElementsAre("TfrmA menu: \"&Add\" and \"&Approve\" share the accelerator &A"));
}

}  // namespace
}  // namespace tools::langgen
