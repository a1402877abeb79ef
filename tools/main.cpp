// qvtool: the administrator's command line.
#include <iostream>

#include "tools/QvTool.h"

// An exception escaping the command is printed after the "qvtool:" prefix, and the process exits
// with kFailed.
int main(int argc, char** argv) {
    try {
        return tools::RunQvTool(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
    } catch (const std::exception& e) {
        std::cerr << "qvtool: " << e.what() << "\n";
        return tools::kFailed;
    }
}
