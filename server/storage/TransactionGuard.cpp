#include "server/storage/TransactionGuard.h"

#include "server/storage/Database.h"

namespace server {

TransactionGuard::TransactionGuard(Database& database) : database_(database) {
    database_.Begin();
}

TransactionGuard::~TransactionGuard() {
    if (!open_) return;
    try {
        database_.Rollback();
    } catch (...) {
        // A destructor must not throw; the engine drops an unfinished transaction on its own when
        // the connection closes.
    }
}

void TransactionGuard::Commit() {
    database_.Commit();
    open_ = false;
}

}  // namespace server
