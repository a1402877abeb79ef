/*
 * Maps class names to descriptors in one process-wide map ordered by CompareText, so lookups
 * ignore case.
 */
#include "platform/vcl/ClassRegistry.h"

#include "platform/core/AnsiString.h"
#include "platform/vcl/ClassInfo.h"

#include <map>
#include <string>

namespace platform {
namespace {

struct IgnoringCase {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const { return CompareText(a, b) < 0; }
};

std::map<std::string, const ClassInfo*, IgnoringCase>& Registry() {
    static std::map<std::string, const ClassInfo*, IgnoringCase> registry;
    return registry;
}

}  // namespace

void RegisterClass(const ClassInfo& classInfo) {
    // emplace leaves an existing key untouched, so a later registration under the same name in any
    // case keeps the first descriptor.
    Registry().emplace(classInfo.Name(), &classInfo);
}

const ClassInfo* FindClass(std::string_view name) {
    const auto found = Registry().find(name);
    return found == Registry().end() ? nullptr : found->second;
}

}  // namespace platform
