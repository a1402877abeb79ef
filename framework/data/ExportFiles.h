#pragma once
// Where the exports of the query result go: the user's folder "c_data/<user>" in the client's
// working folder, and a file named after the program and the moment ("PTCI08_20240131093000.xls").
// A user id or program code that is not a plain file name ("../x", "a/b") names no folder or file:
// nothing is written outside the user's folder.

#include "platform/core/DateTime.h"

#include <string>
#include <string_view>

namespace framework {

/// The export folder of `userId`, ending in a separator, from the client configuration; c_data
/// itself without a user id; empty when the user id is not a plain file name.
std::string ExportFolder(std::string_view userId);
/// `folder` + program + "_" + yyyymmddhhnnss of `moment` + `extension` (with its dot); empty when
/// the program code makes no plain file name.
std::string ExportFileName(std::string_view folder, std::string_view programId, platform::TDateTime moment,
                           std::string_view extension);
/// Creates the folder (and every missing level above it) when missing; false when it is not there
/// afterwards, errno telling why.
bool MakeExportFolder(const std::string& folder);
/// Why a file could not be written, from the system's error number, as the user can act on it: the
/// disk is full, there is no right to write there, the folder is missing; anything else in the
/// system's words. A design text (GB) from the interface language's file, to be converted for the
/// screen like the message it follows.
std::string WriteFailureReason(int error);

}  // namespace framework
