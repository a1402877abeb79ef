#pragma once
// The pool of connections of one PostgreSQL backend: a database borrows one while it works (a
// statement, a transaction, a read) and gives it back, rolled back; broken ones are dropped. At most `size`
// are open; a borrower waits for a free one (EStorageError after half a minute).

#include "server/storage/postgres/PgConnection_p.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace server {

class PgPool {
  public:
    PgPool(std::string conninfo, int size) : conninfo_(std::move(conninfo)), size_(size) {}

    /// An idle connection, one already in `schema` when there is one (it saves choosing the schema
    /// again), else a new one while fewer than `size` are open.
    std::unique_ptr<PgConnection> Acquire(const std::string& schema = {});
    void Release(std::unique_ptr<PgConnection> connection);
    /// Closes `broken` and every idle connection: one found broken means the server restarted or
    /// dropped its clients, and the idle ones learn it only when next used.
    void DiscardBroken(std::unique_ptr<PgConnection> broken);

  private:
    std::string conninfo_;
    int size_;
    int open_ = 0;
    std::vector<std::unique_ptr<PgConnection>> idle_;
    std::mutex mutex_;
    std::condition_variable freed_;
};

}  // namespace server
