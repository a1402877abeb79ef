// qvr-langgen: writes (or, with --check, compares) the language files of every form and data module
// under data/MultiLanguage of a source tree (in a build of the earlier revision: the files in which
// it differs, under data/MultiLanguage-rev7). A developer tool: run through the "langfiles" target.
#include "tools/langgen/LangGenerator.h"

#include <cstdlib>
#include <iostream>
#include <string>

namespace {

constexpr const char* kUsage = "usage: qvr-langgen [--check] SOURCE_DIR\n";

void PrintAll(const char* heading, const std::vector<std::string>& lines) {
    if (lines.empty()) return;
    std::cerr << heading << "\n";
    for (const std::string& line : lines) std::cerr << "  " << line << "\n";
}

}  // namespace

int main(int argc, char** argv) {
    bool check = false;
    std::string sourceDir;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--check")
            check = true;
        else if (sourceDir.empty() && !argument.starts_with("-"))
            sourceDir = argument;
        else
            return std::cerr << kUsage, 2;
    }
    if (sourceDir.empty()) return std::cerr << kUsage, 2;
    // Forms are made as designed: GB texts, and no installation of this machine to adapt them to.
    setenv("QVR_ACP", "936", 1);
    setenv("QVR_REGISTRY", "/dev/null", 1);

    try {
        using namespace tools::langgen;
        const Generated generated = GenerateFromSources(sourceDir);
        PrintAll("english.tsv has entries no text uses:", generated.unusedEntries);
        if (!generated.problems.empty()) {
            PrintAll("qvr-langgen: the language files cannot be made:", generated.problems);
            return 1;
        }
        const std::string folder = LanguageFolderOf(sourceDir);
        if (check) {
            const std::vector<std::string> differences = CompareWithFolder(generated.files, folder);
            PrintAll(
                "qvr-langgen: the checked-in language files are out of date (build the langfiles target):",
                differences);
            return differences.empty() ? 0 : 1;
        }
        std::string error;
        if (!WriteToFolder(generated.files, folder, error)) {
            std::cerr << "qvr-langgen: " << error << "\n";
            return 1;
        }
        std::cout << generated.files.size() << " language files in " << folder << "\n";
        return 0;
    } catch (const std::exception& error) {
        std::cerr << "qvr-langgen: " << error.what() << "\n";
        return 1;
    }
}
