#pragma once
// INI files with the semantics of Windows' private profile calls.

#include "platform/core/Exceptions.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// A write to an INI file failed.
using EIniFileException = NamedException<"EIniFileException">;

/// An INI file, read afresh on every call. Section and key names compare without regard to ASCII
/// case; names and values are trimmed and a value in matching quotes loses them. Comments (';'),
/// blank lines, lines outside any section and malformed lines are skipped by reads and kept by writes.
/// When a section or key is duplicated the first one counts. A missing file reads as empty. Bytes
/// are ANSI and never transcoded.
class IniFile {
  public:
    explicit IniFile(std::string fileName);

    const std::string& FileName() const { return fileName_; }

    /// The value, or nullopt when the section or key is absent.
    std::optional<std::string> ReadValue(std::string_view section, std::string_view key) const;
    std::string ReadString(std::string_view section, std::string_view key,
                           std::string_view defaultValue) const;
    /// Decimal or "0x" hexadecimal; anything else gives the default.
    int32_t ReadInteger(std::string_view section, std::string_view key, int32_t defaultValue) const;
    /// ReadInteger(...) != 0.
    bool ReadBool(std::string_view section, std::string_view key, bool defaultValue) const;
    /// Key names of the section in file order, each once.
    std::vector<std::string> ReadSection(std::string_view section) const;
    /// "key=value" for each key of ReadSection.
    std::vector<std::string> ReadSectionValues(std::string_view section) const;
    /// Section names in file order, each once.
    std::vector<std::string> ReadSections() const;
    /// True when the section header is present, even without keys.
    bool SectionExists(std::string_view section) const;
    bool ValueExists(std::string_view section, std::string_view key) const;

    // Writes keep every other line in its place and replace the file atomically; the first write
    // creates the file, not its folder. They raise EIniFileException on failure.

    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    void WriteInteger(std::string_view section, std::string_view key, int32_t value);
    /// Removes the key (every line of it) from the section; no write when it is absent.
    void DeleteKey(std::string_view section, std::string_view key);
    /// Removes every section of that name with all its lines; no write when it is absent.
    void EraseSection(std::string_view section);

  private:
    /// The lines to read from: a missing or unreadable file has none.
    std::vector<std::string> LoadLines() const;
    /// The lines a write starts from; EIniFileException when the file exists but cannot be read.
    std::vector<std::string> LoadLinesToChange() const;
    void SaveLines(const std::vector<std::string>& lines) const;

    std::string fileName_;
};

}  // namespace platform
