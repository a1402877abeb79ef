#pragma once
// The helm program: reads its command line, logs in, and either runs a script or shows the shell on
// a screen. Exit status: 0 done (every expectation of a script held), 1 a refused login, an unreachable
// server, a job that could not start or a failed expectation, 2 a usage or script error.

namespace helm {

int RunHelm(int& argc, char** argv);

}  // namespace helm
