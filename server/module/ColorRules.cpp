/*
 * Reads a program's colour document from ADMNH by its upper-cased program id, parses it as UTF-8
 * XML, and turns each "head" component whose enable attribute is "Y" into a ColorComponent,
 * keeping its conditions in document order. A missing, NULL or unparsable document gives an empty
 * list rather than an error.
 */
#include "server/module/ColorRules.h"

#include "platform/core/AnsiString.h"
#include "platform/core/CodePage.h"
#include "platform/xml/XmlDocument.h"
#include "server/storage/Query.h"
#include "server/storage/Utf8Text.h"

namespace server {
namespace {

// Linear scan of the node's attributes; a missing one reads as "", so a condition without msg
// still yields "msg=" in its attribute text.
std::string Attribute(const platform::XmlNode& node, std::string_view name) {
    for (const platform::XmlAttribute& attribute : node.Attributes(platform::kCodePageUtf8))
        if (attribute.name == name) return attribute.value;
    return {};
}

}  // namespace

std::vector<ColorComponent> LoadColorRules(Database& company, std::string_view programId) {
    const auto document = QueryValue(company, "SELECT NH003 FROM ADMNH WHERE NH001 = ?",
                                     {WideTextOf(platform::AnsiUpperCase(programId))});
    std::vector<ColorComponent> components;
    if (!document || document->IsNull()) return components;

    // Stored as characters: whatever encoding its declaration names, the text is UTF-8 here.
    platform::XmlDocument xml = platform::XmlDocument::Create();
    if (!xml.LoadXmlText(Utf8Of(*document), platform::kCodePageUtf8)) return components;
    for (const platform::XmlNode& node : xml.SelectNodes("//colormanager/head/component[@enable=\"Y\"]")) {
        ColorComponent& component = components.emplace_back();
        component.name = Attribute(node, "name");
        // Only direct "condition" children of the component count; value "A>0" with bkcolor "red",
        // no colorx and msg "x" gives attributes "bkcolor=red;colorx=;msg=x".
        for (const platform::XmlNode& condition : node.SelectNodes("condition"))
            component.conditions.push_back(
                {Attribute(condition, "value"), "bkcolor=" + Attribute(condition, "bkcolor") +
                                                    ";colorx=" + Attribute(condition, "colorx") +
                                                    ";msg=" + Attribute(condition, "msg")});
    }
    return components;
}

}  // namespace server
