/*
 * Tests for XmlNode handles: walking children, siblings and parents, reading and editing
 * attributes, replacing text, moving and removing children, and XPath relative to a node. Handles
 * keep working once detached from the tree. After attribute removal, SetText, RemoveChild, a
 * reload or a root change, they still read and edit their own content. A default handle is null,
 * and every call on it reads as empty or does nothing.
 */
#include <gtest/gtest.h>

#include "platform/core/DesignText.h"
#include "platform/xml/XmlDocument.h"

using namespace platform;
using namespace platform::literals;

namespace {

// EXPECT rather than ASSERT, since ASSERT cannot be used in a function that returns a value; a
// failed parse is recorded and the test goes on.
XmlDocument Parsed(std::string_view text) {
    XmlDocument doc = XmlDocument::Create();
    EXPECT_TRUE(doc.LoadXml(text)) << doc.ParseErrorReason();
    return doc;
}

std::vector<std::string> Names(const XmlNodeList& nodes) {
    std::vector<std::string> names;
    for (const XmlNode& node : nodes) names.push_back(node.NodeName());
    return names;
}

}  // namespace

// Whitespace-only text between elements is not kept as children, but comments and processing
// instructions are; the processing instruction is named by its target.
TEST(XmlNode, ChildrenAreAllNodeKindsButNotIndentation) {
    XmlDocument doc = Parsed("<a>\n  <b/>\n  <!--note-->\n  <c>text<![CDATA[<raw>]]></c>\n  <?pi x?>\n</a>");
    const XmlNode a = doc.DocumentElement();
    EXPECT_EQ(Names(a.ChildNodes()), (std::vector<std::string>{"b", "#comment", "c", "pi"}));
    const XmlNode c = a.SelectSingleNode("c");
    EXPECT_EQ(Names(c.ChildNodes()), (std::vector<std::string>{"#text", "#cdata-section"}));
    // Text joins the text and CDATA children, and the CDATA markup comes back unescaped.
    EXPECT_EQ(c.Text(), "text<raw>");
    EXPECT_EQ(c.FirstChild().Type(), XmlNodeType::Text);
    EXPECT_EQ(c.ParentNode(), a);
    // The root element reports no parent; the document itself is not handed out as a node.
    EXPECT_FALSE(a.ParentNode());
    EXPECT_EQ(a.FirstChild().NextSibling().Text(), "note");
}

TEST(XmlNode, Attributes) {
    XmlDocument doc = Parsed("<a z='1' y='" + "值"_gb + "' x=''/>");
    const XmlNode a = doc.DocumentElement();
    // Attributes keep document order, and an empty value is present as "", unlike a missing one.
    EXPECT_EQ(a.Attributes(), (std::vector<XmlAttribute>{{"z", "1"}, {"y", "值"_gb}, {"x", ""}}));
    EXPECT_EQ(a.GetAttribute("x"), "");
    EXPECT_EQ(a.GetAttribute("missing"), std::nullopt);
    EXPECT_EQ(a.GetAttribute("Z"), std::nullopt);  // XML names are case-sensitive

    // Setting an existing attribute keeps its place and a new one goes last; an invalid name and a
    // removal of a missing attribute change nothing.
    a.SetAttribute("y", "new & <quoted>");
    a.SetAttribute("w", "added");
    a.SetAttribute("bad name", "ignored");
    a.RemoveAttribute("z");
    a.RemoveAttribute("missing");
    EXPECT_EQ(a.Attributes(),
              (std::vector<XmlAttribute>{{"y", "new & <quoted>"}, {"x", ""}, {"w", "added"}}));
    // Attribute values are written in double quotes with &, < and > escaped.
    EXPECT_EQ(a.Xml(), "<a y=\"new &amp; &lt;quoted&gt;\" x=\"\" w=\"added\"/>");
    EXPECT_EQ(a.SelectSingleNode("@w").Xml(), "w=\"added\"");
}

// A removed attribute's handle still holds its value and can be edited, with no effect on the
// element.
TEST(XmlNode, AttributeHandleStaysUsableAfterRemoval) {
    XmlDocument doc = Parsed("<a n='1'/>");
    const XmlNode attribute = doc.SelectSingleNode("/a/@n");
    doc.DocumentElement().RemoveAttribute("n");
    EXPECT_EQ(attribute.Text(), "1");
    attribute.SetText("2");
    EXPECT_EQ(attribute.Text(), "2");
    EXPECT_EQ(doc.DocumentElement().GetAttribute("n"), std::nullopt);
}

// SetText drops every child, leaving each one detached with no parent but still readable.
TEST(XmlNode, SetTextReplacesChildrenAndKeepsTheirHandles) {
    XmlDocument doc = Parsed("<a><b>x</b>y</a>");
    const XmlNode a = doc.DocumentElement();
    const XmlNode b = a.FirstChild();
    a.SetText("plain <text>");
    EXPECT_EQ(a.Xml(), "<a>plain &lt;text&gt;</a>");
    EXPECT_EQ(b.Text(), "x");  // detached, still readable
    EXPECT_FALSE(b.ParentNode());
    a.SetText("");
    // Empty text leaves no child at all rather than an empty text node.
    EXPECT_TRUE(a.ChildNodes().empty());
}

TEST(XmlNode, AppendMovesAndRefusesCycles) {
    XmlDocument doc = Parsed("<r><a><b/></a><c/></r>");
    const XmlNode r = doc.DocumentElement();
    const XmlNode a = r.SelectSingleNode("a");
    const XmlNode b = a.SelectSingleNode("b");
    const XmlNode c = r.SelectSingleNode("c");

    // Appending a node that already has a parent moves it, and the call returns the same handle.
    EXPECT_EQ(c.AppendChild(b), b);  // moved, not copied
    EXPECT_EQ(r.Xml(), "<r><a/><c><b/></c></r>");
    // Refused appends, whether of an ancestor, the node itself, a null selection, a null handle or
    // a node of another document, each return null and leave the tree unchanged.
    EXPECT_FALSE(b.AppendChild(r));  // an ancestor
    EXPECT_FALSE(b.AppendChild(b));
    EXPECT_FALSE(b.AppendChild(r.SelectSingleNode("a/@x")));
    EXPECT_FALSE(b.AppendChild(XmlNode()));

    XmlDocument other = Parsed("<o/>");
    EXPECT_FALSE(b.AppendChild(other.DocumentElement()));  // another document
    EXPECT_EQ(r.Xml(), "<r><a/><c><b/></c></r>");
}

TEST(XmlNode, AdjacentTextNodesStayDistinct) {
    XmlDocument doc = Parsed("<a/>");
    const XmlNode a = doc.DocumentElement();
    // Adjacent text nodes are not merged, so each keeps its own handle.
    const XmlNode first = a.AppendChild(doc.CreateTextNode("one"));
    const XmlNode second = a.AppendChild(doc.CreateTextNode("two"));
    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    EXPECT_EQ(a.ChildNodes().size(), 2u);
    EXPECT_EQ(a.Text(), "onetwo");
    EXPECT_EQ(a.RemoveChild(first), first);
    EXPECT_EQ(first.Text(), "one");
    EXPECT_EQ(a.Text(), "two");
    // Removing a node that is no longer a child returns null.
    EXPECT_FALSE(a.RemoveChild(first));  // no longer a child
}

TEST(XmlNode, HandlesSurviveReloadAndRootReplacement) {
    XmlDocument doc = Parsed("<a><b>kept</b></a>");
    const XmlNode oldRoot = doc.DocumentElement();
    const XmlNode b = doc.SelectSingleNode("//b");
    ASSERT_TRUE(doc.SetDocumentElement(doc.CreateElement("z")));
    EXPECT_EQ(doc.DocumentElement().NodeName(), "z");
    EXPECT_EQ(oldRoot.Text(), "kept");
    // A node of the detached old root can become the new root.
    ASSERT_TRUE(doc.SetDocumentElement(b));  // a node of the old root becomes the root
    // The serialised form has the declaration, a newline, the root and a trailing newline.
    EXPECT_EQ(doc.Xml().substr(doc.Xml().find("?>") + 2), "\n<b>kept</b>\n");

    ASSERT_TRUE(doc.LoadXml("<new/>"));
    EXPECT_EQ(b.Text(), "kept");
    // After a reload, nodes of the earlier content are refused as root, though they stay readable.
    EXPECT_FALSE(doc.SetDocumentElement(b));  // belongs to the earlier content
    EXPECT_FALSE(doc.CreateElement("not a name"));
}

TEST(XmlNode, NullHandleIsHarmless) {
    // Every read on a default handle returns an empty result, and every write is ignored without
    // error.
    const XmlNode none;
    EXPECT_FALSE(none);
    EXPECT_EQ(none.Type(), XmlNodeType::Other);
    EXPECT_EQ(none.NodeName(), "");
    EXPECT_EQ(none.Text(), "");
    EXPECT_EQ(none.GetAttribute("a"), std::nullopt);
    EXPECT_TRUE(none.Attributes().empty());
    EXPECT_TRUE(none.ChildNodes().empty());
    EXPECT_TRUE(none.SelectNodes("*").empty());
    EXPECT_FALSE(none.SelectSingleNode("*"));
    EXPECT_FALSE(none.FirstChild());
    EXPECT_FALSE(none.NextSibling());
    EXPECT_FALSE(none.ParentNode());
    EXPECT_EQ(none.Xml(), "");
    none.SetText("x");
    none.SetAttribute("a", "b");
    none.RemoveAttribute("a");
    EXPECT_FALSE(none.AppendChild(none));
    EXPECT_FALSE(none.RemoveChild(none));
}
