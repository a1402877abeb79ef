#pragma once
// Raises a flag for the life of the guard and lowers it at the end, also on errors: a control marks
// that it is busy with something its own events must not restart.

namespace platform {

class ScopedFlag {
  public:
    explicit ScopedFlag(bool& flag) : flag_(flag) { flag_ = true; }
    ~ScopedFlag() { flag_ = false; }
    ScopedFlag(const ScopedFlag&) = delete;
    ScopedFlag& operator=(const ScopedFlag&) = delete;

  private:
    bool& flag_;
};

}  // namespace platform
