#include "host/helm/services/ClientCodePage.h"

#include "host/helm/services/ClientIni.h"
#include "platform/core/CodePage.h"
#include "platform/core/IniFile.h"
#include "platform/core/NumberText.h"

#include <string>

namespace helm {
namespace {

// Only the two Chinese code pages have interfaces of their own; every other one is English.
unsigned InterfaceCodePageOf(unsigned codePage) {
    return codePage == platform::kCodePageGb || codePage == platform::kCodePageBig5 ? codePage
                                                                                    : platform::kCodePageOem;
}

}  // namespace

unsigned ConfiguredInterfaceCodePage() {
    const unsigned system = InterfaceCodePageOf(platform::AnsiCodePage());
    const std::string file = FindClientIni().file;
    if (file.empty()) return system;
    const int32_t configured =
        platform::StrToIntDef(platform::IniFile(file).ReadString("CodePage", "UICodePage", ""), 0);
    return configured > 0 ? InterfaceCodePageOf(static_cast<unsigned>(configured)) : system;
}

}  // namespace helm
