/*
 * Writes a form's ownership tree depth first into one string, one line per component. DumpForm
 * starts at depth 0 with the form, and DumpComponent appends a component's line, then recurses
 * into each component it owns.
 */
#include "host/helm/script/FormDump.h"

#include "host/helm/script/TextCodec.h"
#include "platform/db/DataSet.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/Properties.h"

#include <array>
#include <string_view>

namespace helm::script {
namespace {

// Indexed by the numeric value of the dataset's State(); any value past the six names prints
// "Other".
constexpr std::array<std::string_view, 6> kStateNames{"Inactive", "Browse", "Edit",
                                                      "Insert",   "SetKey", "CalcFields"};

void DumpComponent(const platform::TComponent& component, int depth, std::string& out) {
    // Two spaces per ownership level, so the form's own components start at two spaces.
    out.append(static_cast<size_t>(depth) * 2, ' ');
    out += component.ClassName();
    if (!component.Name().empty()) out += " " + component.Name();
    // Only properties the class publishes are read; the ANSI value is converted to UTF-8 and
    // escaped so it stays inside one quoted line.
    for (std::string_view text : {"Caption", "Text"}) {
        if (!platform::GetPropInfo(&component, text)) continue;
        const std::string ansi = platform::GetPropValue(&component, text).ToStr();
        out +=
            " " + std::string(text) + "=\"" + EscapeForOutput(ComponentTextToUtf8(&component, ansi)) + "\"";
    }
    // Only a published flag that reads false adds a word, so visible, enabled components add
    // nothing.
    for (std::string_view flag : {"Visible", "Enabled"})
        if (platform::GetPropInfo(&component, flag) && !platform::GetPropValue(&component, flag).AsBoolean())
            out += flag == "Visible" ? " hidden" : " disabled";
    if (const auto* dataSet = dynamic_cast<const platform::TDataSet*>(&component)) {
        const size_t state = static_cast<size_t>(dataSet->State());
        out += " state=" + std::string(state < kStateNames.size() ? kStateNames[state] : "Other");
        out += " records=" + std::to_string(dataSet->RecordCount());
    }
    out += '\n';
    for (int i = 0; i < component.ComponentCount(); ++i)
        DumpComponent(*component.Components(i), depth + 1, out);
}

}  // namespace

std::string DumpForm(const platform::TCustomForm& form) {
    std::string out;
    DumpComponent(form, 0, out);
    return out;
}

}  // namespace helm::script
