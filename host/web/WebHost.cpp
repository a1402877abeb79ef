/*
 * Dispatches the command line. `--session 3` runs a session worker on descriptor 3. No arguments
 * runs the front server until it stops. Anything else prints usage and exits with status 2.
 * Configuration or listening failures are reported on stderr with status 1.
 */
#include "host/web/WebHost.h"

#include "host/web/FrontServer.h"
#include "host/web/SessionWorker.h"
#include "platform/core/Exceptions.h"

#include <csignal>
#include <iostream>
#include <string>
#include <string_view>

namespace web {

int RunWebHost(int argc, char** argv) {
    if (argc == 3 && std::string_view(argv[1]) == "--session") {
        // Only descriptor 3 is accepted, the number SpawnWorker gives the child; any other value
        // is a bad command line.
        if (std::string_view(argv[2]) != "3") return 2;
        return RunSessionWorker(3);
    }
    if (argc > 1) {
        std::cerr << "usage: qvweb   (the server installation comes from QVR_REGISTRY; section WebHost of "
                     "DirivoS.ini, docs/web-client.md)\n";
        return 2;
    }
    // A browser or worker that goes away mid-write is an error code, not a signal.
    std::signal(SIGPIPE, SIG_IGN);
    try {
        FrontServer front(LoadWebHostConfig());
        const int port = front.Listen();
        const WebHostConfig config = LoadWebHostConfig();
        FrontServer::Log("listening on https://" + (config.address == "0.0.0.0" ? std::string("localhost") : config.address) +
                         ":" + std::to_string(port) + "/");
        front.Run(true);
    } catch (const platform::Exception& error) {
        std::cerr << "qvweb: " << error.Message() << std::endl;
        return 1;
    } catch (const std::exception& error) {
        std::cerr << "qvweb: " << error.what() << std::endl;
        return 1;
    }
    return 0;
}

}  // namespace web
