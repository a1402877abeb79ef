/*
 * Runs the whole generation for a source tree, and compares the result with a folder or writes it
 * there. GenerateFromSources reads english.tsv from the current revision's folder, collects
 * messages and then packages, generates the files, and puts the collection problems ahead of the
 * generator's. For the earlier revision it keeps only the files that differ from the current
 * folder's. CompareWithFolder and WriteToFolder both use ExistingFiles to find .Lng files that are
 * no longer generated.
 */
#include "tools/langgen/LangGenerator.h"

#include "framework/kernel/Revision.h"
#include "platform/core/FileIo.h"
#include "tools/langgen/EnglishDictionary.h"
#include "tools/langgen/LangMessages.h"
#include "tools/langgen/LangPackages.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace tools::langgen {
namespace {

namespace fs = std::filesystem;

// The .Lng files under the language folders, as paths below `folder`.
std::vector<std::string> ExistingFiles(const std::string& folder) {
    std::vector<std::string> files;
    for (const Language& language : kLanguages) {
        const fs::path languageFolder = fs::path(folder) / language.folder;
        std::error_code error;
        // With the error_code overload, a missing language folder yields no entries instead of
        // throwing.
        for (const fs::directory_entry& entry : fs::directory_iterator(languageFolder, error))
            if (entry.is_regular_file() && entry.path().extension() == ".Lng")
                files.push_back(std::string(language.folder) + "/" + entry.path().filename().string());
    }
    // Sorting keeps the reported problems and differences in a stable order.
    std::sort(files.begin(), files.end());
    return files;
}

// The earlier revision keeps only the files in which it differs from the current one's, laid over
// them when installed; a file of the current revision it lacks cannot be taken away that way.
void KeepOnlyDifferences(Generated& generated, const std::string& currentFolder) {
    std::map<std::string, std::string> differing;
    // A file identical to the current revision's is dropped. A current file that cannot be read
    // compares unequal, so the generated file is kept.
    for (auto& [path, text] : generated.files) {
        const std::optional<std::string> current =
            platform::ReadWholeFile((fs::path(currentFolder) / path).string());
        // Moving the text out of generated.files is allowed because the whole map is replaced at
        // the end.
        if (current != text) differing.emplace(path, std::move(text));
    }
    for (const std::string& path : ExistingFiles(currentFolder))
        if (!generated.files.contains(path))
            generated.problems.push_back(
                path + ": the earlier revision has no such file, which its files laid over " + currentFolder +
                " cannot express");
    generated.files = std::move(differing);
}

}  // namespace

std::string LanguageFolderOf(const std::string& sourceDir) {
    const fs::path data = fs::path(sourceDir) / "data";
    // kCurrentRevision chooses which of the two data folders this build reads and writes.
    return (data / (framework::kCurrentRevision ? framework::kLanguageFilesFolder
                                                : framework::kRevisionLanguageFilesFolder))
        .string();
}

Generated GenerateFromSources(const std::string& sourceDir) {
    std::vector<std::string> problems;
    // One dictionary serves both revisions.
    const fs::path currentFolder = fs::path(sourceDir) / "data" / framework::kLanguageFilesFolder;
    // The dictionary is always read from the current revision's folder, even when building for the
    // earlier one.
    const std::string dictionaryFile = (currentFolder / "english.tsv").string();
    const std::optional<std::string> dictionaryText = platform::ReadWholeFile(dictionaryFile);
    if (!dictionaryText) problems.push_back(dictionaryFile + ": cannot be read");
    // An unreadable dictionary is parsed as empty, so generation still runs and every English text
    // is reported as missing.
    const EnglishDictionary dictionary = EnglishDictionary::Parse(dictionaryText.value_or(""), problems);
    const std::vector<LangMessage> messages = CollectMessages(sourceDir, problems);
    // Packages take the messages, so messages must be collected first.
    const std::vector<LangPackage> packages = CollectPackages(messages, problems);

    Generated generated = GenerateLanguageFiles(packages, dictionary);
    // Problems from reading the dictionary, sources and classes come before the generator's.
    generated.problems.insert(generated.problems.begin(), problems.begin(), problems.end());
    if (!framework::kCurrentRevision) KeepOnlyDifferences(generated, currentFolder.string());
    return generated;
}

std::vector<std::string> CompareWithFolder(const std::map<std::string, std::string>& files,
                                           const std::string& folder) {
    std::vector<std::string> differences;
    for (const auto& [path, text] : files) {
        const std::optional<std::string> existing =
            platform::ReadWholeFile((fs::path(folder) / path).string());
        // Each generated path has one of three outcomes: missing, different, or matching (no
        // line).
        if (!existing)
            differences.push_back(path + ": missing");
        else if (*existing != text)
            differences.push_back(path + ": differs from what the forms and data modules give now");
    }
    for (const std::string& path : ExistingFiles(folder))
        if (!files.contains(path)) differences.push_back(path + ": no longer generated");
    return differences;
}

bool WriteToFolder(const std::map<std::string, std::string>& files, const std::string& folder,
                   std::string& error) {
    for (const auto& [path, text] : files) {
        const fs::path file = fs::path(folder) / path;
        std::error_code ignored;
        // A directory that cannot be created shows up as the write failure that follows.
        fs::create_directories(file.parent_path(), ignored);
        const std::optional<std::string> existing = platform::ReadWholeFile(file.string());
        // Files whose content is already the same are not rewritten.
        if (existing == text) continue;
        if (!platform::WriteFileAtomically(file.string(), text)) {
            // The reason for the failure is taken from errno.
            error = file.string() + ": " + std::strerror(errno);
            return false;
        }
    }
    // Stale .Lng files in the language folders are removed after the writes. The first failure
    // stops the run, and files already written stay in place.
    for (const std::string& path : ExistingFiles(folder)) {
        if (files.contains(path)) continue;
        std::error_code removeError;
        if (!fs::remove(fs::path(folder) / path, removeError)) {
            error = path + ": " + removeError.message();
            return false;
        }
    }
    return true;
}

}  // namespace tools::langgen
