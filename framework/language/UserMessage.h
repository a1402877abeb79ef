#pragma once
// Messages the language layer must show the user. The dialog layer does not exist below the forms, so
// they go through a replaceable sink; the UI puts its message box in when it starts.

#include <functional>
#include <string>

namespace framework {

using UserMessageSink = std::function<void(const std::string& message)>;

/// Puts `sink` in force and returns the one before; an empty function restores the default, which
/// appends the message to the alert log "language" and writes it to stderr. User-interface thread.
UserMessageSink SetUserMessageSink(UserMessageSink sink);

/// Shows an ANSI message to the user through the sink in force.
void ShowUserMessage(const std::string& message);

}  // namespace framework
