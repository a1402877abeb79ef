#include "server/storage/postgres/PgPool_p.h"

#include "server/storage/StorageErrors.h"

#include <algorithm>
#include <chrono>

namespace server {

std::unique_ptr<PgConnection> PgPool::Acquire(const std::string& schema) {
    std::unique_lock lock(mutex_);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (;;) {
        const auto inSchema = std::ranges::find_if(
            idle_, [&](const std::unique_ptr<PgConnection>& idle) { return idle->Schema() == schema; });
        if (inSchema != idle_.end()) std::iter_swap(inSchema, idle_.end() - 1);
        while (!idle_.empty()) {
            std::unique_ptr<PgConnection> connection = std::move(idle_.back());
            idle_.pop_back();
            if (!connection->Broken()) return connection;
            --open_;
        }
        if (open_ < size_) break;
        if (freed_.wait_until(lock, deadline) == std::cv_status::timeout)
            throw EStorageError(
                "all " + std::to_string(size_) + " PostgreSQL connections of the pool are busy", 0);
    }
    ++open_;
    lock.unlock();
    try {
        return std::make_unique<PgConnection>(conninfo_);
    } catch (...) {
        const std::lock_guard relock(mutex_);
        --open_;
        freed_.notify_one();
        throw;
    }
}

void PgPool::Release(std::unique_ptr<PgConnection> connection) {
    if (connection && !connection->Broken()) {
        // Roles, timeouts and row scopes are set for a transaction only (SET LOCAL), so its end
        // clears them; the schema stays, and the next borrower sets its own when it differs.
        try {
            if (connection->InTransaction()) connection->EndTransaction("ROLLBACK", "rolling back");
        } catch (const EStorageError&) {
            connection.reset();
        }
    } else {
        connection.reset();
    }
    const std::lock_guard lock(mutex_);
    if (connection)
        idle_.push_back(std::move(connection));
    else
        --open_;
    freed_.notify_one();
}

void PgPool::DiscardBroken(std::unique_ptr<PgConnection> broken) {
    std::vector<std::unique_ptr<PgConnection>> closing;
    {
        const std::lock_guard lock(mutex_);
        closing.swap(idle_);
        open_ -= static_cast<int>(closing.size()) + (broken ? 1 : 0);
        freed_.notify_all();
    }
    // Closed outside the lock: closing a connection waits for the network.
}

}  // namespace server
