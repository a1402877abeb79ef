#include "tools/LayoutForms.h"

#include "jobs/partner-classification/Ptci08CF.h"
#include "platform/core/AnsiString.h"

#include <utility>

namespace tools {

const platform::ClassInfo* ProgramFormClass(std::string_view program) {
    // A new job module adds its program and form here.
    static const std::pair<std::string_view, const platform::ClassInfo*> kForms[] = {
        {"PTCI08", &jobs::TfrmPtci08::StaticClass()},
    };
    for (const auto& [code, formClass] : kForms)
        if (platform::SameText(code, program)) return formClass;
    return nullptr;
}

}  // namespace tools
