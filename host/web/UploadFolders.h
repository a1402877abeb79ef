#pragma once
// The folders where session workers keep their uploads. The front makes each one before it starts
// the worker and removes it when it reaps the worker, so a worker that is killed or crashes leaves
// nothing behind; at its start it removes the folders of fronts that are gone.

#include <string>

namespace web {

/// A new private folder for a worker's uploads under TMPDIR, named after this process
/// (`qvweb-upload-<pid>-XXXXXX`); empty when none can be made.
std::string MakeUploadFolder();

/// Removes `folder` and everything in it; nothing when it is empty or gone.
void RemoveUploadFolder(const std::string& folder);

/// Removes the upload folders under TMPDIR of this user whose maker is no longer a running qvweb
/// (a front or a worker that was killed before it could clean up). Returns how many went.
int SweepUploadFolders();

/// The environment variable that hands a worker its folder.
inline constexpr const char* kUploadFolderVariable = "QVWEB_UPLOADS";

}  // namespace web
