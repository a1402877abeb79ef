#include "server/daemon/LoginChecks.h"

#include <asio/post.hpp>

namespace server {

void LoginChecks::Run(std::function<void()> check) {
    {
        const std::lock_guard lock(mutex_);
        if (running_ >= mostAtOnce_) {
            waiting_.push_back(std::move(check));
            return;
        }
        ++running_;
    }
    Start(std::move(check));
}

void LoginChecks::Start(std::function<void()> check) {
    asio::post(workers_, [this, check = std::move(check)]() mutable {
        for (;;) {
            try {
                check();
            } catch (...) {
                // A check answers its own failures; nothing it raises may end a worker thread.
            }
            // The next waiting check runs on this worker, in the slot just freed.
            const std::lock_guard lock(mutex_);
            if (waiting_.empty()) {
                --running_;
                return;
            }
            check = std::move(waiting_.front());
            waiting_.pop_front();
        }
    });
}

}  // namespace server
