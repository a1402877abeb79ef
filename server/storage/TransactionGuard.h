#pragma once
// A write transaction tied to a scope: it commits only when told to, so every error path, exceptions
// included, rolls back.

namespace server {

class Database;

class TransactionGuard {
  public:
    /// Opens a write transaction on `database`.
    explicit TransactionGuard(Database& database);
    /// Rolls back unless Commit succeeded.
    ~TransactionGuard();
    TransactionGuard(const TransactionGuard&) = delete;
    TransactionGuard& operator=(const TransactionGuard&) = delete;

    void Commit();

  private:
    Database& database_;
    bool open_ = true;
};

}  // namespace server
