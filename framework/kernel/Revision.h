#pragma once
// The framework revision this build delivers. Revision-dependent behaviour tests this one constant;
// the build sets it from the FRAMEWORK_REVISION option.

namespace framework {

#ifndef QVR_FRAMEWORK_REVISION
#define QVR_FRAMEWORK_REVISION 9
#endif

inline constexpr int kFrameworkRevision = QVR_FRAMEWORK_REVISION;

/// True for revision 9 and later: colour management, user-defined field computation, the code-page
/// fix, the message-centre settings and the system-control addresses exist only there.
inline constexpr bool kCurrentRevision = kFrameworkRevision >= 9;

/// The folders below a source tree's data/ that make this revision's language files: MultiLanguage,
/// and for the earlier revision, laid over it, the files in which its texts differ (its options
/// dialog captions some texts otherwise and lacks others).
inline constexpr const char* kLanguageFilesFolder = "MultiLanguage";
inline constexpr const char* kRevisionLanguageFilesFolder = kCurrentRevision ? "" : "MultiLanguage-rev7";

}  // namespace framework
