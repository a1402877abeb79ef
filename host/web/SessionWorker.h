#pragma once
// The worker of one browser session: a process of its own running the shell with the web view, so
// that the model's process-wide state (application, screen, code page, loaded modules) belongs to
// one user. The front process hands it the login and relays the browser's messages.

namespace web {

/// Runs a session on the connected socket `fd`: takes the login frame, checks it (the password as
/// appserverd would, then the shell's own login) and answers it; once accepted shows the shell's
/// main window in the browser until it closes or the line does. The exit status: 0 done, 1 refused.
int RunSessionWorker(int fd);

}  // namespace web
