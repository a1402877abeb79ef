#pragma once
// The two ways a server request fails: the engine could not do what was asked, or the server
// refused to do it at all. Callers answer the client differently, so they are different classes.

#include "platform/core/Exceptions.h"

namespace server {

/// The database engine failed (constraint violation, locked file, disk full ...); carries the
/// engine's own error code.
using EStorageError = platform::CodedException<"EStorageError", platform::EDatabaseError>;

/// A client request was refused: SQL outside the server's rules, an unknown table, column or kind
/// (before anything ran), or a client's statement stopped for exceeding its budget or scope (its
/// work undone with the request's transaction). The message says why, for the client to show.
using ERequestRefused = platform::NamedException<"ERequestRefused", platform::EDatabaseError>;

/// A client's session ended for good: its user was disabled or lost his login while connected. The
/// daemon answers the call with the reason and closes the connection.
using ESessionEnded = platform::NamedException<"ESessionEnded", ERequestRefused>;

/// A database the server was asked to open does not exist or holds no schema of this server.
/// Opening never creates one; the message names the database and where it was looked for.
using EDatabaseMissing = platform::NamedException<"EDatabaseMissing", platform::EDatabaseError>;

}  // namespace server
