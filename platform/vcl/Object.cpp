/*
 * Supplies the root ClassInfo, case-insensitive class name tests and Free, which runs
 * BeforeDestruction while the object is still whole and then deletes it.
 */
#include "platform/vcl/Object.h"

#include "platform/core/AnsiString.h"

namespace platform {

const ClassInfo& TObject::StaticClass() {
    static const ClassInfo info("TObject", nullptr, nullptr);
    return info;
}

void Free(TObject* object) {
    if (!object) return;
    object->BeforeDestruction();
    delete object;
}

bool TObject::ClassNameIs(std::string_view name) const {
    return SameText(ClassName(), name);
}

}  // namespace platform
