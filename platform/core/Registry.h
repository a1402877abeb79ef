#pragma once
// The read-only registry: an INI-format file whose sections are keys, "[ROOT\path]", and whose
// entries are string values.

#include "platform/core/IniFile.h"

#include <optional>
#include <string>
#include <string_view>

namespace platform {

/// QVR_REGISTRY, else "/etc/qvr/registry.ini".
std::string RegistryFileName();

/// An open registry key.
class RegistryKey {
  public:
    /// Opens "[root\path]" (matched without regard to case); nullopt when the registry file is
    /// missing or unreadable or has no such key.
    static std::optional<RegistryKey> OpenReadOnly(std::string_view root, std::string_view path);

    /// The string value, or nullopt when the key has no value of that name.
    std::optional<std::string> ReadString(std::string_view name) const;
    bool ValueExists(std::string_view name) const;

  private:
    RegistryKey(std::string fileName, std::string section);

    IniFile file_;
    std::string section_;
};

}  // namespace platform
