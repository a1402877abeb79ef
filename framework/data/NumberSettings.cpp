/*
 * Reads the user's number-field settings from the application server as an XML document and builds
 * the document they are saved as. ReadNumberFieldSettings calls the GetUserDefine service with the
 * broker's company, user and program and the setting name, loads the answer and reads four
 * elements through SettingOf. NumberFieldSettingsDocument writes the same four element names, so a
 * saved document reads back to the same values.
 */
#include "framework/data/NumberSettings.h"

#include "framework/data/Brokers.h"
#include "framework/data/XmlDocuments.h"
#include "platform/core/AnsiString.h"
#include "platform/core/Exceptions.h"
#include "platform/xml/XmlNode.h"

namespace framework {
namespace {

using platform::Variant;

// A setting element absent from the document keeps its default, True.
bool SettingOf(const platform::XmlNode& root, std::string_view name) {
    const platform::XmlNode element = root.SelectSingleNode(name);
    // A present element whose trimmed text is anything other than "True", such as "False", "yes"
    // or empty, gives false.
    return !element || platform::SameText(platform::Trim(element.Text()), "True");
}

const char* TrueFalse(bool value) {
    return value ? "True" : "False";
}

}  // namespace

std::optional<NumberFieldSettings> ReadNumberFieldSettings(TBrokers& broker) {
    try {
        const Variant answer = broker.CallService(
            "GetUserDefine",
            Variant::ArrayOf({broker.CompanyID, broker.UserID, broker.ProgramID, kNumberSettingName}));
        // An empty or null answer means nothing is stored, and the caller keeps its defaults.
        if (answer.IsEmptyOrNull() || answer.AsString().empty()) return std::nullopt;
        const platform::XmlDocument document = LoadXmlDocument(answer.AsString());
        const platform::XmlNode root = document.DocumentElement();
        // A document without a root element is treated like no document.
        if (!root) return std::nullopt;
        // The values follow the struct's member order: quantity zeros, quantity thousands, money
        // zeros, money thousands.
        return NumberFieldSettings{
            SettingOf(root, "QuantityFieldAutoZero"), SettingOf(root, "QuantityFieldThousand"),
            SettingOf(root, "MoneyFieldAutoZero"), SettingOf(root, "MoneyFieldThousand")};
    } catch (const platform::Exception&) {
        // Settings that cannot be read leave the defaults.
        return std::nullopt;
    }
}

std::string NumberFieldSettingsDocument(const NumberFieldSettings& settings) {
    // The Enabled attribute is written but never read back by ReadNumberFieldSettings.
    return std::string("<NumberFieldsSetting Enabled=\"True\">  <QuantityFieldAutoZero>") +
           TrueFalse(settings.quantityAutoZero) + "</QuantityFieldAutoZero>  <QuantityFieldThousand>" +
           TrueFalse(settings.quantityThousands) + "</QuantityFieldThousand>  <MoneyFieldAutoZero>" +
           TrueFalse(settings.moneyAutoZero) + "</MoneyFieldAutoZero>  <MoneyFieldThousand>" +
           TrueFalse(settings.moneyThousands) + "</MoneyFieldThousand></NumberFieldsSetting>";
}

}  // namespace framework
