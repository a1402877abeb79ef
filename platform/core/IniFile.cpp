/*
 * Implements IniFile over a vector of lines that is reloaded from the file on every call. Section
 * headers are found with ParseIniLine. FindSection gives the half-open range from a header to the
 * next header, and ForEachEntry visits only the Entry lines of the first matching section, so
 * reads see the first of duplicated sections and keys. Reads start from LoadLines, which treats
 * any failed read as an empty file. Writes start from LoadLinesToChange, which throws when the
 * file exists but cannot be read. They then edit the vector and rewrite the whole file through
 * SaveLines.
 */
#include "platform/core/IniFile.h"

#include "platform/core/AnsiString.h"
#include "platform/core/FileIo.h"
#include "platform/core/IniLine.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

namespace platform {
namespace {

using Lines = std::vector<std::string>;

/// Lines [header, end) of a section: its header and everything up to the next header.
struct SectionRange {
    // Index of the section's header line.
    size_t header;
    // Index of the next header of any name, or lines.size() when the section runs to the end of
    // the file.
    size_t end;
};

bool IsSectionHeader(const std::string& line, std::string_view section) {
    const IniLine parsed = ParseIniLine(line);
    return parsed.kind == IniLine::Kind::Section && SameText(parsed.name, section);
}

// `from` lets EraseSection search again where it erased; the header search includes line `from`.
// For ["[a]", "x=1", "[b]", "[a]"] and section "a", the result is {0, 2}.
std::optional<SectionRange> FindSection(const Lines& lines, std::string_view section, size_t from = 0) {
    const auto header = std::find_if(lines.begin() + static_cast<std::ptrdiff_t>(from), lines.end(),
                                     [&](const std::string& line) { return IsSectionHeader(line, section); });
    if (header == lines.end()) return std::nullopt;
    const auto end = std::find_if(header + 1, lines.end(), [](const std::string& line) {
        return ParseIniLine(line).kind == IniLine::Kind::Section;
    });
    return SectionRange{static_cast<size_t>(header - lines.begin()),
                        static_cast<size_t>(end - lines.begin())};
}

/// Calls visit(index, parsed line) for each entry of the first section of that name.
template <class Visit>
void ForEachEntry(const Lines& lines, std::string_view section, Visit visit) {
    const auto range = FindSection(lines, section);
    if (!range) return;
    // Only lines strictly inside the range are visited, and comments, blank lines and malformed
    // lines among them are skipped.
    for (size_t i = range->header + 1; i < range->end; ++i) {
        const IniLine parsed = ParseIniLine(lines[i]);
        if (parsed.kind == IniLine::Kind::Entry) visit(i, parsed);
    }
}

// The first spelling wins: a later name that matches it under SameText is dropped. Each check
// scans every name collected so far.
void AddOnce(std::vector<std::string>& names, std::string_view name) {
    const bool known = std::any_of(names.begin(), names.end(),
                                   [&](const std::string& known) { return SameText(known, name); });
    if (!known) names.emplace_back(name);
}

}  // namespace

IniFile::IniFile(std::string fileName) : fileName_(std::move(fileName)) {}

std::optional<std::string> IniFile::ReadValue(std::string_view section, std::string_view key) const {
    std::optional<std::string> value;
    ForEachEntry(LoadLines(), section, [&](size_t, const IniLine& entry) {
        // The lambda still visits every entry, but `!value` keeps the first matching key, and
        // later duplicates are ignored.
        if (!value && SameText(entry.name, key)) value = std::string(entry.value);
    });
    return value;
}

std::string IniFile::ReadString(std::string_view section, std::string_view key,
                                std::string_view defaultValue) const {
    return ReadValue(section, key).value_or(std::string(defaultValue));
}

int32_t IniFile::ReadInteger(std::string_view section, std::string_view key, int32_t defaultValue) const {
    const auto value = ReadValue(section, key);
    // A key that is present but empty or not a number also gives the default, because StrToIntDef
    // fails on it: "abc" gives defaultValue.
    return value ? StrToIntDef(*value, defaultValue) : defaultValue;
}

bool IniFile::ReadBool(std::string_view section, std::string_view key, bool defaultValue) const {
    // The default travels as 1 or 0, and any nonzero integer reads as true: "2" gives true, while
    // "yes" gives defaultValue.
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

std::vector<std::string> IniFile::ReadSection(std::string_view section) const {
    std::vector<std::string> keys;
    ForEachEntry(LoadLines(), section, [&](size_t, const IniLine& entry) { AddOnce(keys, entry.name); });
    return keys;
}

std::vector<std::string> IniFile::ReadSectionValues(std::string_view section) const {
    std::vector<std::string> keys;
    std::vector<std::string> values;
    ForEachEntry(LoadLines(), section, [&](size_t, const IniLine& entry) {
        const size_t before = keys.size();
        AddOnce(keys, entry.name);
        // Only a key's first occurrence adds a value, so "A=1" followed by "a=2" gives just "A=1".
        if (keys.size() > before) values.push_back(keys.back() + "=" + std::string(entry.value));
    });
    return values;
}

std::vector<std::string> IniFile::ReadSections() const {
    std::vector<std::string> sections;
    // Every header in the file is looked at, including repeated ones, but each name is listed
    // once.
    for (const std::string& line : LoadLines()) {
        const IniLine parsed = ParseIniLine(line);
        if (parsed.kind == IniLine::Kind::Section) AddOnce(sections, parsed.name);
    }
    return sections;
}

bool IniFile::SectionExists(std::string_view section) const {
    return FindSection(LoadLines(), section).has_value();
}

bool IniFile::ValueExists(std::string_view section, std::string_view key) const {
    return ReadValue(section, key).has_value();
}

void IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    Lines lines = LoadLinesToChange();
    // Key and value are written exactly as given; reads later trim them and drop matching quotes.
    std::string entry = std::string(key) + "=" + std::string(value);
    const auto range = FindSection(lines, section);
    if (!range) {
        // A missing section is appended at the end of the file, together with its key.
        lines.push_back("[" + std::string(section) + "]");
        lines.push_back(std::move(entry));
        SaveLines(lines);
        return;
    }
    std::optional<size_t> existing;
    // Starting at the header means that a key added to a section without entries goes directly
    // below its header.
    size_t lastEntry = range->header;
    ForEachEntry(lines, section, [&](size_t index, const IniLine& parsed) {
        // Only the first matching key is replaced; any later duplicates stay in the file and stay
        // hidden from reads.
        if (!existing && SameText(parsed.name, key)) existing = index;
        lastEntry = index;
    });
    if (existing)
        lines[*existing] = std::move(entry);
    else  // after the section's last key, so comments and blank lines before the next section stay there
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(lastEntry + 1), std::move(entry));
    SaveLines(lines);
}

void IniFile::WriteInteger(std::string_view section, std::string_view key, int32_t value) {
    WriteString(section, key, IntToStr(value));
}

void IniFile::DeleteKey(std::string_view section, std::string_view key) {
    Lines lines = LoadLinesToChange();
    std::vector<size_t> doomed;
    ForEachEntry(lines, section, [&](size_t index, const IniLine& parsed) {
        if (SameText(parsed.name, key)) doomed.push_back(index);
    });
    // Nothing matched, so the file is left untouched.
    if (doomed.empty()) return;
    // The indices are in ascending order, so erasing from the back keeps the earlier ones valid: 5
    // is erased before 3.
    for (auto index = doomed.rbegin(); index != doomed.rend(); ++index)
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(*index));
    SaveLines(lines);
}

void IniFile::EraseSection(std::string_view section) {
    Lines lines = LoadLinesToChange();
    bool erased = false;
    for (auto range = FindSection(lines, section); range;
         range = FindSection(lines, section, range->header)) {
        // After an erase, the next header moves down to index range->header, so the next search
        // resumes right there. With ranges [0,2) and [3,5), the second one becomes [1,3) and is
        // found next. The loop ends when no section of that name is left.
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(range->header),
                    lines.begin() + static_cast<std::ptrdiff_t>(range->end));
        erased = true;
    }
    if (erased) SaveLines(lines);
}

std::vector<std::string> IniFile::LoadLines() const {
    // Reads treat any failure of ReadWholeFile as an empty file.
    return SplitIniLines(ReadWholeFile(fileName_).value_or(std::string()));
}

std::vector<std::string> IniFile::LoadLinesToChange() const {
    const std::optional<std::string> content = ReadWholeFile(fileName_);
    // A file that exists but cannot be read (too large, a device, no permission) would be replaced
    // by the one changed line.
    if (!content && errno != ENOENT)
        throw EIniFileException("Unable to read " + fileName_ +
                                " before writing it: " + std::strerror(errno));
    // A missing file starts with no lines, so the first write creates it.
    return SplitIniLines(content.value_or(std::string()));
}

void IniFile::SaveLines(const std::vector<std::string>& lines) const {
    // Each write rewrites the whole file with CR LF line ends, whatever line ends the file had
    // before.
    if (!WriteFileAtomically(fileName_, JoinIniLines(lines)))
        throw EIniFileException("Unable to write to " + fileName_ + ": " + std::strerror(errno));
}

}  // namespace platform
