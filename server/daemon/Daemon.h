#pragma once
// The daemon's run: reads the installation's configuration (QVR_REGISTRY, DirivoS.ini), opens the
// storage, listens, and serves until SIGTERM or SIGINT, after which it answers the calls in flight
// and ends with status 0.
//
//   appserverd [--listen ADDRESS] [--port N] [--port-file FILE]
//
// --listen and --port override the configuration; --port 0 takes any free port, and --port-file
// writes the port listened on into FILE once the daemon accepts connections (for scripts and tests).

#include <ostream>
#include <string>
#include <vector>

namespace server {

/// The exit status: 0 after a clean stop, 1 when the daemon could not start, 2 for a bad command line.
int RunDaemon(const std::vector<std::string>& args, std::ostream& log);

}  // namespace server
