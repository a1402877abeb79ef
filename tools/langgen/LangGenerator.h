#pragma once
// The whole generation from a source tree, and the comparison with (or the update of) its checked-in
// language files under data/MultiLanguage.

#include "tools/langgen/LangFiles.h"

#include <string>
#include <vector>

namespace tools::langgen {

/// data/MultiLanguage of a source tree.
std::string LanguageFolderOf(const std::string& sourceDir);

/// The language files of the classes linked into this program, with the messages found in the
/// sources of `sourceDir` and the English of its english.tsv.
Generated GenerateFromSources(const std::string& sourceDir);

/// How the files under `folder` ({CHS,CHT,ENG}/*.Lng) differ from `files`: one line per file that is
/// missing, different or no longer generated. Empty when they match.
std::vector<std::string> CompareWithFolder(const std::map<std::string, std::string>& files,
                                           const std::string& folder);

/// Writes `files` under `folder` and removes the .Lng files of the language folders that are no
/// longer generated. False, with the reason in `error`, when a file cannot be written or removed.
bool WriteToFolder(const std::map<std::string, std::string>& files, const std::string& folder,
                   std::string& error);

}  // namespace tools::langgen
