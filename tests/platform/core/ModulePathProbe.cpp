// A shared object for EnvironmentTest: reports what ModulePath says from inside it.

#include "platform/core/Environment.h"

#include <string>

extern "C" const char* ProbeModulePath() {
    static const std::string path = platform::ModulePath();
    return path.c_str();
}
