#pragma once
// BeginUpdate now, EndUpdate when the scope ends, also on error: bulk changes of string lists and
// collections notify once.

namespace platform {

template <class T>
class ScopedUpdate {
  public:
    explicit ScopedUpdate(T& target) : target_(target) { target_.BeginUpdate(); }
    ~ScopedUpdate() { target_.EndUpdate(); }
    ScopedUpdate(const ScopedUpdate&) = delete;
    ScopedUpdate& operator=(const ScopedUpdate&) = delete;

  private:
    T& target_;
};

}  // namespace platform
