// The demo installation made by the administrator's tool linked into the test program.
#include "tests/support/DemoServer.h"
#include "tools/DemoInit.h"

#include <sstream>

namespace testsupport {

bool CreateDemoInstallation(const std::string& folder, std::string& error) {
    std::ostringstream out, err;
    const bool created = tools::InitDemo({folder, false, {}}, out, err) == 0;
    error = err.str();
    return created;
}

}  // namespace testsupport
