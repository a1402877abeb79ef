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

}  // namespace framework
