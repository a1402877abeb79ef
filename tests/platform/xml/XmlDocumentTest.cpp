/*
 * Tests for XmlDocument loading, querying, building and saving. Text comes in from a file through
 * Load or from a string through LoadXml, and is decoded from its declared or detected encoding. It
 * then comes back out through attributes, Text and Xml as GB-encoded ANSI bytes. Further cases
 * check that a failed load leaves a reason and no document element, and that XPath yields only
 * nodes. They also check that characters the code page lacks become numeric references, and that
 * entity expansion reads no outside resource and stops runaway growth.
 */
#include <gtest/gtest.h>

#include "platform/core/DesignText.h"
#include "platform/xml/XmlDocument.h"
#include "tests/support/TestEnv.h"

using namespace platform;
using namespace platform::literals;

namespace {

// "中文" in its three encodings.
const std::string kGb = "\xD6\xD0\xCE\xC4";
const std::string kBig5 = "\xA4\xA4\xA4\xE5";
const std::string kUtf8 = "\xE4\xB8\xAD\xE6\x96\x87";

std::string Utf16LeWithBom(std::u16string_view text) {
    std::string bytes = "\xFF\xFE";
    for (char16_t c : text) {
        bytes.push_back(static_cast<char>(c & 0xFF));
        bytes.push_back(static_cast<char>(c >> 8));
    }
    return bytes;
}

}  // namespace

// Whatever the source encoding, every case expects the same GB bytes back, so loading must convert
// from the source through to the GB code page.
TEST(XmlDocument, DecodesTheDeclaredEncodingIntoAnsi) {
    struct Case {
        const char* what;
        std::string bytes;
        // Decides whether the bytes go through a file and Load or straight into LoadXml, so
        // detection on the file path is covered as well.
        bool fromFile;
        std::string expected;  // the attribute, as GB bytes
    };
    const Case cases[] = {
        // Files labelled GB2312 carry GBK characters such as 0x81 0x40.
        {"GB2312 with a GBK character",
         "<?xml version=\"1.0\" encoding=\"GB2312\"?><a n=\"\x81\x40" + kGb + "\"/>", false,
         "\x81\x40" + kGb},
        {"GBK file", "<?xml version='1.0' encoding='gbk'?><a n=\"" + kGb + "\"/>", true, kGb},
        {"BIG5", "<?xml version=\"1.0\" encoding=\"BIG5\"?><a n=\"" + kBig5 + "\"/>", false, kGb},
        {"UTF-8 declared", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a n=\"" + kUtf8 + "\"/>", false, kGb},
        {"UTF-8 file without declaration", "<a n=\"" + kUtf8 + "\"/>", true, kGb},
        {"ANSI text without declaration", "<a n=\"" + kGb + "\"/>", false, kGb},
        {"UTF-16 with byte-order mark", Utf16LeWithBom(u"<a n=\"\u4E2D\u6587\"/>"), true, kGb},
    };
    // One temporary directory serves every case; each file case overwrites the same doc.xml.
    testsupport::TempDir dir;
    for (const Case& c : cases) {
        XmlDocument doc = XmlDocument::Create();
        bool loaded = false;
        if (c.fromFile) {
            testsupport::writeFile(dir.file("doc.xml"), c.bytes);
            loaded = doc.Load(dir.file("doc.xml"));
        } else {
            loaded = doc.LoadXml(c.bytes);
        }
        // Stops at the first case that fails to load and prints the parser's reason.
        ASSERT_TRUE(loaded) << c.what << ": " << doc.ParseErrorReason();
        EXPECT_EQ(doc.DocumentElement().GetAttribute("n"), c.expected) << c.what;
    }
}

TEST(XmlDocument, FailedLoadsGiveAReasonAndAnEmptyDocument) {
    // The texts cover a mismatched end tag, an unclosed element, no input, a duplicated attribute,
    // text with no element, an undefined entity and an unknown encoding name.
    const char* const texts[] = {"<a><b></a>",
                                 "<a>",
                                 "",
                                 "<a x='1' x='2'/>",
                                 "just text",
                                 "<a>&undefined;</a>",
                                 "<?xml version=\"1.0\" encoding=\"NO-SUCH-CODE\"?><a/>"};
    for (const char* text : texts) {
        XmlDocument doc = XmlDocument::Create();
        // A good document is loaded first, so the check below shows that a failed load drops the
        // earlier content rather than keeping it.
        ASSERT_TRUE(doc.LoadXml("<ok/>"));
        EXPECT_FALSE(doc.LoadXml(text)) << text;
        EXPECT_FALSE(doc.ParseErrorReason().empty()) << text;
        EXPECT_FALSE(doc.DocumentElement()) << text;
        EXPECT_TRUE(doc.LoadXml("<ok/>"));
        // A successful load clears the reason left by the failure before it.
        EXPECT_EQ(doc.ParseErrorReason(), "");
    }
}

TEST(XmlDocument, MissingFileFails) {
    testsupport::TempDir dir;
    XmlDocument doc = XmlDocument::Create();
    // A file that cannot be read also leaves a reason, not only a parse error.
    EXPECT_FALSE(doc.Load(dir.file("absent.Lng")));
    EXPECT_FALSE(doc.ParseErrorReason().empty());
}

TEST(XmlDocument, XPathSelection) {
    XmlDocument doc = XmlDocument::Create();
    ASSERT_TRUE(doc.LoadXml("<root><group><item id='1' Msg='one'/><item id='2' Msg='" + kGb +
                            "'/></group><item id='3'/></root>"));
    // // matches at any depth, giving all three items, while the absolute path reaches only the
    // two inside group.
    EXPECT_EQ(doc.SelectNodes("//item").size(), 3u);
    EXPECT_EQ(doc.SelectNodes("/root/group/item").size(), 2u);
    EXPECT_EQ(doc.SelectSingleNode("//item[@id='2']").GetAttribute("Msg"), kGb);
    EXPECT_EQ(doc.SelectSingleNode("//item").GetAttribute("id"), "1");  // the first in document order

    // An attribute step yields an attribute node whose name and text are the attribute's own.
    const XmlNode attribute = doc.SelectSingleNode("//item[@id='2']/@Msg");
    ASSERT_TRUE(attribute);
    EXPECT_EQ(attribute.Type(), XmlNodeType::Attribute);
    EXPECT_EQ(attribute.NodeName(), "Msg");
    EXPECT_EQ(attribute.Text(), kGb);

    const XmlNode group = doc.SelectSingleNode("/root/group");
    EXPECT_EQ(group.SelectNodes("item").size(), 2u);
    // Positions in XPath count from 1, so item[2] is the second item, with id 2.
    EXPECT_EQ(group.SelectSingleNode("item[2]").GetAttribute("id"), "2");

    // A selection that matches nothing returns a null handle, which tests false.
    EXPECT_FALSE(doc.SelectSingleNode("//missing"));
    EXPECT_FALSE(doc.SelectSingleNode("//item/@missing"));
    // Bad expressions and results that are not nodes select nothing.
    for (const char* bad : {"//[", "", "count(//item)", "/", "//item[", "namespace::*"}) {
        EXPECT_FALSE(doc.SelectSingleNode(bad)) << bad;
        EXPECT_TRUE(doc.SelectNodes(bad).empty()) << bad;
    }
}

// The XPath expression is given as GB bytes like the document, so element names in Chinese match
// on both sides.
TEST(XmlDocument, ChineseNamesInXPath) {
    XmlDocument doc = XmlDocument::Create();
    ASSERT_TRUE(doc.LoadXml("<root><" + kGb + " Msg='x'/></root>"));
    EXPECT_EQ(doc.SelectSingleNode("//" + kGb + "/@Msg").Text(), "x");
    EXPECT_EQ(doc.SelectSingleNode("//" + kGb).NodeName(), kGb);
}

TEST(XmlDocument, BuildSerialiseAndReload) {
    XmlDocument doc = XmlDocument::Create();
    // A new document with no element serialises to an empty string, with no declaration.
    EXPECT_EQ(doc.Xml(), "");
    XmlNode root = doc.CreateElement("MT_User");
    ASSERT_TRUE(doc.SetDocumentElement(root));
    root.SetAttribute("CompanyID", "01");
    XmlNode components = root.AppendChild(doc.CreateElement("Components"));
    XmlNode component = components.AppendChild(doc.CreateElement("Component"));
    component.SetAttribute("ID", "edMR002");
    // The caption mixes Chinese with the characters XML must escape, so the text must be escaped
    // on output and restored on reload.
    component.AppendChild(doc.CreateElement("Caption")).SetText("名称"_gb + " <&>\"");
    component.AppendChild(doc.CreateTextNode("tail"));

    const std::string xml = doc.Xml();
    // Serialising declares GB2312 even though nothing was loaded with that encoding.
    EXPECT_NE(xml.find("encoding=\"GB2312\""), std::string::npos) << xml;
    EXPECT_NE(xml.find("名称"_gb), std::string::npos) << xml;

    XmlDocument copy = XmlDocument::Create();
    ASSERT_TRUE(copy.LoadXml(xml)) << copy.ParseErrorReason();
    EXPECT_EQ(copy.DocumentElement().NodeName(), "MT_User");
    EXPECT_EQ(copy.DocumentElement().GetAttribute("CompanyID"), "01");
    EXPECT_EQ(copy.SelectSingleNode("/MT_User/Components/Component[@ID='edMR002']/Caption").Text(),
              "名称"_gb + " <&>\"");
    // Serialising the reloaded copy gives the same bytes, so output is stable across a round trip.
    EXPECT_EQ(copy.Xml(), xml);
}

TEST(XmlDocument, SaveKeepsTheLoadedEncodingAndReplacesTheFile) {
    testsupport::TempDir dir;
    const std::string file = dir.file("layout.xml");
    // The file already holds other bytes, so the reload below shows Save replaced them rather than
    // adding to them.
    testsupport::writeFile(file, "old content");
    XmlDocument doc = XmlDocument::Create();
    ASSERT_TRUE(doc.LoadXml("<?xml version=\"1.0\" encoding=\"GB2312\"?><a n=\"" + kGb + "\"><b/></a>"));
    ASSERT_TRUE(doc.Save(file));

    const auto bytes = testsupport::readFile(file);
    ASSERT_TRUE(bytes);
    // The encoding declared at load time is the one written on save.
    EXPECT_NE(bytes->find("encoding=\"GB2312\""), std::string::npos) << *bytes;
    EXPECT_NE(bytes->find(kGb), std::string::npos) << *bytes;

    XmlDocument reloaded = XmlDocument::Create();
    ASSERT_TRUE(reloaded.Load(file)) << reloaded.ParseErrorReason();
    EXPECT_EQ(reloaded.DocumentElement().GetAttribute("n"), kGb);
    EXPECT_TRUE(reloaded.SelectSingleNode("/a/b"));
}

TEST(XmlDocument, CharactersOutsideTheCodePageSurviveAsReferences) {
    XmlDocument doc = XmlDocument::Create();
    ASSERT_TRUE(doc.LoadXml("<?xml version=\"1.0\" encoding=\"UTF-8\"?><a>\xE0\xB8\x81</a>"));  // Thai KO KAI
    const std::string xml = doc.Xml();
    // The character has no place in the GB code page, so it is written as its decimal reference
    // rather than lost.
    EXPECT_NE(xml.find("&#3585;"), std::string::npos) << xml;
    XmlDocument copy = XmlDocument::Create();
    ASSERT_TRUE(copy.LoadXml(xml));
    // Reloading the reference and writing it out again keeps it in reference form.
    EXPECT_EQ(copy.DocumentElement().Xml(), "<a>&#3585;</a>");
}

TEST(XmlDocument, EntitiesNeverReadFiles) {
    testsupport::TempDir dir;
    const std::string secret = dir.file("secret.txt");
    testsupport::writeFile(secret, "TOP-SECRET");
    // A marker file, and a DTD that declares an outside entity pointing at it, for the texts below
    // to try to pull in.
    testsupport::writeFile(dir.file("evil.dtd"), "<!ENTITY leak SYSTEM \"file://" + secret + "\">");
    // They use a file URL, a plain path, a parameter entity loaded from the outside DTD, an
    // outside DOCTYPE subset and an HTTP address on the local machine.
    const std::string texts[] = {
        "<!DOCTYPE a [<!ENTITY e SYSTEM \"file://" + secret + "\">]><a>&e;</a>",
        "<!DOCTYPE a [<!ENTITY e SYSTEM \"" + secret + "\">]><a>&e;</a>",
        "<!DOCTYPE a [<!ENTITY % p SYSTEM \"file://" + dir.file("evil.dtd") + "\"> %p;]><a>&leak;</a>",
        "<!DOCTYPE a SYSTEM \"file://" + dir.file("evil.dtd") + "\"><a>&leak;</a>",
        "<!DOCTYPE a [<!ENTITY e SYSTEM \"http://127.0.0.1:9/x\">]><a>&e;</a>",
    };
    for (const std::string& text : texts) {
        XmlDocument doc = XmlDocument::Create();
        doc.LoadXml(text);  // may load or fail; either way nothing is read
        // The marker must appear neither in the serialised document nor in the element's text.
        EXPECT_EQ(doc.Xml().find("TOP-SECRET"), std::string::npos) << text;
        EXPECT_EQ(doc.DocumentElement().Text().find("TOP-SECRET"), std::string::npos) << text;
    }
}

TEST(XmlDocument, InternalEntitiesExpandButAmplificationFails) {
    XmlDocument doc = XmlDocument::Create();
    ASSERT_TRUE(doc.LoadXml("<!DOCTYPE a [<!ENTITY co \"QVR\">]><a n=\"&co;\">&co; &amp;</a>"));
    // An internal entity expands in text and attributes alike, and &amp; still becomes a plain &.
    EXPECT_EQ(doc.DocumentElement().Text(), "QVR &");
    EXPECT_EQ(doc.DocumentElement().GetAttribute("n"), "QVR");

    // Each entity is ten of the one before: 10^10 characters if nothing stopped it.
    std::string laughs = "<!DOCTYPE a [<!ENTITY l0 \"ha\">";
    // Only l0 is literal text; each of l1 to l10 is made of ten references to the one before, so
    // l10 alone stands for the whole growth.
    for (int i = 1; i <= 10; ++i) {
        std::string tenfold;
        for (int k = 0; k < 10; ++k) tenfold += "&l" + std::to_string(i - 1) + ";";
        laughs += "<!ENTITY l" + std::to_string(i) + " \"" + tenfold + "\">";
    }
    laughs += "]><a>&l10;</a>";
    // The load fails as a whole and records why, rather than expanding partway.
    EXPECT_FALSE(doc.LoadXml(laughs));
    EXPECT_FALSE(doc.ParseErrorReason().empty());
}

TEST(XmlDocument, IsMovable) {
    XmlDocument doc = XmlDocument::Create();
    ASSERT_TRUE(doc.LoadXml("<a><b/></a>"));
    const XmlNode b = doc.SelectSingleNode("//b");
    XmlDocument moved = std::move(doc);
    // A handle taken before the move compares equal to the same node reached through the moved-to
    // document.
    EXPECT_EQ(moved.SelectSingleNode("//b"), b);
    // A moved-from document can be assigned a new one and then behaves as empty.
    doc = XmlDocument::Create();
    EXPECT_FALSE(doc.DocumentElement());
}
