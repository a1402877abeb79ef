/*
 * Starts the program by passing the command line to helm::RunHelm and returning its exit code.
 */
#include "host/helm/Helm.h"

int main(int argc, char** argv) {
    return helm::RunHelm(argc, argv);
}
