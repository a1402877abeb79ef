// The demo installation made by the administrator's tool linked into the test program.
#include "tests/jobs/partner-classification/JobFixture.h"
#include "tools/DemoInit.h"

#include <sstream>

namespace jobs::testing {

bool CreateDemoInstallation(const std::string& folder, std::string& error) {
    std::ostringstream out, err;
    const bool created = tools::InitDemo({folder, false, {}}, out, err) == 0;
    error = err.str();
    return created;
}

}  // namespace jobs::testing
