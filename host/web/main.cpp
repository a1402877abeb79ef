/*
 * Entry point: hands the command line to the web host and returns its exit status.
 */
#include "host/web/WebHost.h"

int main(int argc, char** argv) {
    return web::RunWebHost(argc, argv);
}
