/*
 * Locates a help text from a system code and a help identifier. Both are first checked as plain
 * names. Each extension is then tried under the upper-cased system folder of the canonical help
 * folder, and a file counts only if its canonical path still lies inside that folder.
 */
#include "host/helm/services/HelpFiles.h"

#include "platform/core/AnsiString.h"
#include "platform/core/Exceptions.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace helm {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kHelpExtensions[] = {".htm", ".html", ".txt"};

bool IsPlainName(std::string_view name, size_t maxLength, std::string_view extraCharacters) {
    // Names such as "../x" or "a/b" fail, since neither '.' nor '/' is a letter, a digit or an
    // allowed extra.
    return !name.empty() && name.size() <= maxLength && std::all_of(name.begin(), name.end(), [&](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) ||
               extraCharacters.find(c) != std::string_view::npos;
    });
}

// Symbolic links inside the help folder may not lead out of it either.
bool IsBelow(const fs::path& file, const fs::path& folder) {
    std::error_code error;
    const fs::path real = fs::canonical(file, error);
    if (error) return false;
    // Compares path components, not characters, so a folder "help" does not cover "help2".
    const auto [end, _] = std::mismatch(folder.begin(), folder.end(), real.begin(), real.end());
    return end == folder.end();
}

}  // namespace

std::optional<std::string> FindHelpFile(const std::string& helpFolder, std::string_view system,
                                        std::string_view helpId) {
    if (!IsPlainName(system, 3, "") || !IsPlainName(helpId, 32, "_-"))
        throw platform::EOleError("CallHelp: \"" + std::string(system) + "\", \"" + std::string(helpId) +
                                  "\" is no help identifier");
    std::error_code error;
    const fs::path folder = fs::canonical(helpFolder, error);
    // An empty or unresolvable help folder means no help rather than an error.
    if (helpFolder.empty() || error) return std::nullopt;
    for (const std::string_view extension : kHelpExtensions) {
        // For system "gl" and id "AP-01", this tries <folder>/GL/AP-01.htm, then .html, then .txt;
        // the first regular file found wins.
        const fs::path file =
            folder / platform::AnsiUpperCase(system) / (std::string(helpId) + std::string(extension));
        if (fs::is_regular_file(file, error) && IsBelow(file, folder)) return file.string();
    }
    return std::nullopt;
}

}  // namespace helm
