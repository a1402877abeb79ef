#pragma once
// The whole generation from a source tree, and the comparison with (or the update of) its checked-in
// language files under data/MultiLanguage; for the earlier revision, the files in which it differs,
// under data/MultiLanguage-rev7.

#include "tools/langgen/LangFiles.h"

#include <string>
#include <vector>

namespace tools::langgen {

/// The folder of a source tree that holds the language files of the revision this program is built
/// for.
std::string LanguageFolderOf(const std::string& sourceDir);

/// The language files of the classes linked into this program, with the messages found in the
/// sources of `sourceDir` and the English of its english.tsv. Built for the earlier revision, only
/// the files that differ from the current revision's checked-in ones.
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
