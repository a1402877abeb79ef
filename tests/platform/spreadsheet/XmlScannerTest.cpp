// The XML scanner under the ".xlsx" reader: the nodes of the markup workbooks hold, whatever bytes
// the stream hands over at a time, and a refusal for what is not well-formed.
#include "platform/spreadsheet/XmlScanner_p.h"

#include <gtest/gtest.h>

#include <string>

namespace platform::spreadsheet {
namespace {

/// The nodes as one line: "<name a=v>" (attributes r, t and id when present), "</name>",
/// "'text'"; the stream handed over `chunk` bytes at a time.
std::string Trace(const std::string& xml, size_t chunk) {
    size_t at = 0;
    XmlScanner scanner([&](char* buffer, size_t size) {
        const size_t n = std::min({size, chunk, xml.size() - at});
        xml.copy(buffer, n, at);
        at += n;
        return n;
    });
    std::string trace;
    while (scanner.Next()) {
        switch (scanner.Kind()) {
            case XmlScanner::Node::kStart:
                trace += "<" + std::string(scanner.LocalName());
                for (const char* name : {"r", "t", "id"})
                    if (const std::string* value = scanner.Attribute(name)) trace += " " + std::string(name) + "=" + *value;
                trace += ">";
                break;
            case XmlScanner::Node::kEnd: trace += "</" + std::string(scanner.LocalName()) + ">"; break;
            case XmlScanner::Node::kText: trace += "'" + scanner.Text() + "'"; break;
            case XmlScanner::Node::kNone: break;
        }
    }
    return trace;
}

TEST(XmlScannerTest, GivesTheNodesOfWellFormedMarkupInAnyChunks) {
    const struct {
        const char* xml;
        const char* nodes;
    } cases[] = {
        {"<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
         "<worksheet xmlns=\"urn:x\"><sheetData><row r=\"2\"><c r=\"A2\" t=\"s\"><v>0</v></c><c r='B2'/></row>"
         "</sheetData></worksheet>",
         "<worksheet><sheetData><row r=2><c r=A2 t=s><v>'0'</v></c><c r=B2></c></row></sheetData></worksheet>"},
        // Prefixes fall away from elements and attributes; namespace declarations are no attributes.
        {"<x:sheet xmlns:x=\"urn:x\" xmlns:r=\"urn:r\" r:id=\"rId1\"></x:sheet >",
         "<sheet id=rId1></sheet>"},
        {"\xEF\xBB\xBF<t>a &lt;&gt;&amp;&quot;&apos; &#20998;&#x7C7B;&#x1F600;</t>",
         "<t>'a <>&\"' 分类😀'</t>"},
        // Line ends become '\n' in texts; blanks become spaces in attributes.
        {"<t r=\"a\tb\r\nc\">x\r\ny\rz</t>", "<t r=a b c>'x\ny\nz'</t>"},
        {"<!-- before --><t><![CDATA[<b>&amp;</b>]]><?pi data?><!-- inside --></t><!-- after -->",
         "<t>'<b>&amp;</b>'</t>"},
        {"<t xml:space=\"preserve\"> </t>", "<t>' '</t>"},
        // An empty element is a start and an end, as "<e></e>" is.
        {"<e/>", "<e></e>"},
        // A prefix never declared costs the part nothing: only its local name counts.
        {"<a x:r=\"1\"><y:b/></a>", "<a r=1><b></b></a>"},
        // Another declared encoding is read into UTF-8.
        {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><t r=\"\xE9\">caf\xE9</t>", "<t r=\xC3\xA9>'caf\xC3\xA9'</t>"},
    };
    for (const auto& c : cases)
        for (const size_t chunk : {size_t{1}, size_t{3}, size_t{1} << 20}) {
            SCOPED_TRACE(std::string(c.xml) + " in chunks of " + std::to_string(chunk));
            EXPECT_EQ(Trace(c.xml, chunk), c.nodes);
        }
}

TEST(XmlScannerTest, RefusesWhatIsNotWellFormed) {
    const char* const cases[] = {
        "",
        "   ",
        "<a>",
        "<a></b>",
        "<a></a><b/>",
        "</a>",
        "text<a/>",
        "<a>x</a>tail",
        "<a b=\"1\" b=\"2\"/>",
        "<a b=\"1\"c=\"2\"/>",
        "<a b=1/>",
        "<a b/>",
        "<a b=\"<\"/>",
        "<a <b/>",
        "<a>&unknown;</a>",
        "<a>&#0;</a>",
        "<a>&#x110000;</a>",
        "<a>&#xD800;</a>",
        "<a>&amp</a>",
        "<a>\x01</a>",
        "<a>\xC3</a>",
        "<a>\xC0\xAF</a>",
        "<a>\xED\xA0\x80</a>",
        "<a>\xEF\xBF\xBF</a>",
        "<!DOCTYPE a [<!ENTITY e \"x\">]><a>&e;</a>",
        "<?xml version=\"1.0\" encoding=\"UTF-16\"?><a/>",
        "<a><!-- open</a>",
        "<a><![CDATA[open</a>",
        "<a></a b>",
        "<1a/>",
    };
    for (const char* xml : cases) {
        SCOPED_TRACE(xml);
        EXPECT_THROW(Trace(xml, 2), EXmlScan);
    }
}

TEST(XmlScannerTest, NamesWhyItRefuses) {
    const struct {
        std::string xml;
        const char* reason;
    } cases[] = {
        {"<!DOCTYPE a><a/>", "document type declaration"},
        {"<a>\n</b>", "line 2"},
        // libxml2's default limits hold: nothing parses as huge.
        {"<a r=\"" + std::string(10'000'001, 'x') + "\"/>", "too long"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xml.substr(0, 40));
        try {
            Trace(c.xml, size_t{1} << 16);
            ADD_FAILURE() << "read";
        } catch (const EXmlScan& error) {
            EXPECT_NE(std::string(error.what()).find(c.reason), std::string::npos) << error.what();
        }
    }
}

}  // namespace
}  // namespace platform::spreadsheet
