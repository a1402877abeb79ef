#pragma once
// Runs one qvtool command in-process and keeps what it printed.

#include <sstream>
#include <string>
#include <vector>

#include "tools/QvTool.h"

namespace testsupport {

struct QvResult {
    int status;
    std::string out, err;
};

inline QvResult Qv(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int status = tools::RunQvTool(args, out, err);
    return {status, out.str(), err.str()};
}

}  // namespace testsupport
