#pragma once
// Messages the language layer must show the user, through a replaceable sink: by default the message
// dialog of the UI backend, which a tool without one replaces (qvtool writes to its error stream).

#include <functional>
#include <string>

namespace framework {

using UserMessageSink = std::function<void(const std::string& message)>;

/// Puts `sink` in force and returns the one before; an empty function restores the default, which
/// appends the message to the alert log "language" and shows it in a message dialog (ShowMessage).
/// User-interface thread.
UserMessageSink SetUserMessageSink(UserMessageSink sink);

/// Shows an ANSI message to the user through the sink in force.
void ShowUserMessage(const std::string& message);

}  // namespace framework
