#include "platform/automation/ProgIdFactory.h"

#include <mutex>
#include <unordered_map>

#include "platform/core/AnsiString.h"
#include "platform/core/Exceptions.h"

namespace platform {

namespace {

// HRESULTs of the failures, as a 32-bit signed code.
constexpr int kInvalidClassString = static_cast<int>(0x800401F3u);
constexpr int kUnspecifiedError = static_cast<int>(0x80004005u);

// The registry is process-wide; the application-server daemon creates objects from its own threads.
struct Registry {
    std::mutex mutex;
    std::unordered_map<std::string, DispatchFactory> factories;  // by lower-case ProgID
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

}  // namespace

void RegisterProgId(std::string progId, DispatchFactory factory) {
    Registry& registry = TheRegistry();
    const std::lock_guard lock(registry.mutex);
    registry.factories[AnsiLowerCase(progId)] = std::move(factory);
}

void UnregisterProgId(std::string_view progId) {
    Registry& registry = TheRegistry();
    const std::lock_guard lock(registry.mutex);
    registry.factories.erase(AnsiLowerCase(progId));
}

bool IsProgIdRegistered(std::string_view progId) {
    Registry& registry = TheRegistry();
    const std::lock_guard lock(registry.mutex);
    return registry.factories.contains(AnsiLowerCase(progId));
}

Variant CreateOleObject(std::string_view progId) {
    DispatchFactory factory;
    {
        Registry& registry = TheRegistry();
        const std::lock_guard lock(registry.mutex);
        const auto found = registry.factories.find(AnsiLowerCase(progId));
        if (found == registry.factories.end())
            throw EOleSysError("Invalid class string: " + std::string(progId), kInvalidClassString);
        factory = found->second;
    }
    // Called outside the lock: a factory may create further objects.
    DispatchPtr object = factory();
    if (!object) throw EOleSysError("Unspecified error: " + std::string(progId), kUnspecifiedError);
    return Variant(std::move(object));
}

}  // namespace platform
