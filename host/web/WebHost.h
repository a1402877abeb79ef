#pragma once
// The qvweb program: `qvweb` runs the front process (docs/web-client.md); `qvweb --session 3` is a
// worker the front started. Exit status: 0 done, 1 the configuration or the port could not be used,
// 2 a bad command line.

namespace web {

int RunWebHost(int argc, char** argv);

}  // namespace web
