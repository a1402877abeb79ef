#pragma once
// The two ways a server request fails: the engine could not do what was asked, or the server
// refused to do it at all. Callers answer the client differently, so they are different classes.

#include "platform/core/Exceptions.h"

namespace server {

/// The database engine failed (constraint violation, locked file, disk full ...); carries the
/// engine's own error code.
using EStorageError = platform::CodedException<"EStorageError", platform::EDatabaseError>;

/// A client request was refused before anything ran: SQL outside the server's rules, an unknown
/// table, column or kind. The message says why, for the client to show.
using ERequestRefused = platform::NamedException<"ERequestRefused", platform::EDatabaseError>;

}  // namespace server
