#include "platform/vcl/Object.h"

#include "platform/core/AnsiString.h"

namespace platform {

const ClassInfo& TObject::StaticClass() {
    static const ClassInfo info("TObject", nullptr, nullptr);
    return info;
}

bool TObject::ClassNameIs(std::string_view name) const {
    return SameText(ClassName(), name);
}

}  // namespace platform
