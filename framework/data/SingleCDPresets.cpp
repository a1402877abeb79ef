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
    const int names = ShellDefaults.LowBound(1);
    for (int i = ShellDefaults.LowBound(2); i <= ShellDefaults.HighBound(2); ++i) {
        const platform::TField* field = cdsMain->FindField(ShellDefaults.GetElement({names, i}).ToStr());
        if (!field) continue;
        const std::string problem =
            PresetProblem(*field, ShellDefaults.GetElement({names + 1, i}),
                          FormHost() ? FormHost()->OfferedValues(*field) : std::vector<std::string>{});
        if (problem.empty()) continue;
        if (Broker) Broker->ShowMsg("E", "000038", {platform::Variant("\r\n" + problem)}, false);
        return false;
    }
    return true;
}

}  // namespace framework
