/*
 * Finds the registry file, opens a key as the INI section named root, a backslash and path, and
 * reads string values from that section through IniFile; a key exists only when its section does.
 */
#include "platform/core/Registry.h"

#include <cstdlib>
#include <utility>

namespace platform {

std::string RegistryFileName() {
    const char* name = std::getenv("QVR_REGISTRY");
    // An unset or empty variable falls back to the default path.
    return name && *name ? std::string(name) : std::string("/etc/qvr/registry.ini");
}

RegistryKey::RegistryKey(std::string fileName, std::string section)
    : file_(std::move(fileName)), section_(std::move(section)) {}

std::optional<RegistryKey> RegistryKey::OpenReadOnly(std::string_view root, std::string_view path) {
    RegistryKey key(RegistryFileName(), std::string(root) + "\\" + std::string(path));
    if (!key.file_.SectionExists(key.section_)) return std::nullopt;
    return key;
}

std::optional<std::string> RegistryKey::ReadString(std::string_view name) const {
    return file_.ReadValue(section_, name);
}

bool RegistryKey::ValueExists(std::string_view name) const {
    return ReadString(name).has_value();
}

}  // namespace platform
