#pragma once
// A fault of the script itself: a line the driver cannot read or act on (unknown command, bad syntax,
// a component that is not there). It ends the run with status 2.

#include <stdexcept>
#include <string>

namespace helm::script {

class ScriptError : public std::runtime_error {
  public:
    ScriptError(int line, const std::string& message)
        : std::runtime_error("line " + std::to_string(line) + ": " + message), line_(line) {}

    int Line() const { return line_; }

  private:
    int line_;
};

}  // namespace helm::script
