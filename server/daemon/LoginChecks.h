#pragma once
// Password checks in flight: each takes tens of megabytes and a core for a good fraction of a
// second, so only a few run at once, on the shared worker threads, and the rest wait their turn in
// arrival order without holding a worker. Calls of logged-in users keep the other workers. At most
// one check waits per connection, so the connection limits bound the queue.

#include <asio/thread_pool.hpp>

#include <deque>
#include <functional>
#include <mutex>

namespace server {

class LoginChecks {
  public:
    LoginChecks(asio::thread_pool& workers, int mostAtOnce) : workers_(workers), mostAtOnce_(mostAtOnce) {}

    /// Runs `check` on a worker as soon as fewer than the most checks at once are running.
    void Run(std::function<void()> check);

  private:
    void Start(std::function<void()> check);

    asio::thread_pool& workers_;
    const int mostAtOnce_;
    std::mutex mutex_;
    int running_ = 0;
    std::deque<std::function<void()>> waiting_;
};

}  // namespace server
