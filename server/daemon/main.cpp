// appserverd: the application server for clients on other machines (docs/deployment.md).
#include "server/daemon/Daemon.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    return server::RunDaemon(std::vector<std::string>(argv + 1, argv + argc), std::cerr);
}
