// The shell's values for a new or changed row are checked against their fields before any is
// written: a value that does not fit is refused with the message for a bad start parameter.
#include "framework/data/Brokers.h"
#include "framework/data/DataModuleHost.h"
#include "framework/data/PresetCheck.h"
#include "framework/data/SingleCD.h"
#include "platform/db/Field.h"
#include "platform/db/wwClientDataSet.h"

namespace framework {

bool TdmSingle::ShellDefaultsFit() {
    std::string problem;
    ForEachPreset(ShellDefaults, [&](platform::TField& field, const platform::Variant& value) {
        if (problem.empty())
            problem = PresetProblem(
                field, value, FormHost() ? FormHost()->OfferedValues(field) : std::vector<std::string>{});
    });
    if (problem.empty()) return true;
    if (Broker) Broker->ShowMsg("E", "000038", {platform::Variant("\r\n" + problem)}, false);
    return false;
}

}  // namespace framework
