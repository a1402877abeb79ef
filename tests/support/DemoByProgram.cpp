// The demo installation made by running the administrator's tool, for test programs that must not
// link the framework (it is the loaded module's own).
#include "tests/support/DemoServer.h"

#include <cstdlib>

namespace testsupport {

bool CreateDemoInstallation(const std::string& folder, std::string& error) {
    const std::string command = std::string("'") + QVR_QVTOOL_FILE + "' demo-init '" + folder + "' > /dev/null";
    if (std::system(command.c_str()) == 0) return true;
    error = "failed: " + command;
    return false;
}

}  // namespace testsupport
