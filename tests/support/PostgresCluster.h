#pragma once
// A private PostgreSQL cluster for tests and benchmarks (tests/support/postgres-cluster.sh): initdb
// and pg_ctl in a folder, a Unix socket there, run as an unprivileged user when started as root.
// Needs nothing of GoogleTest.

#include <optional>
#include <string>

namespace testsupport {

/// Whether the machine has PostgreSQL's server binaries; asks without starting anything.
bool PostgresServerPresent();

/// Starts the cluster in `folder` unless it runs already and answers libpq's connection string to
/// its database "postgres". Raises std::runtime_error when it does not start.
std::string StartPostgresCluster(const std::string& folder);

/// Stops the running cluster in `folder` (fast: its clients' connections are cut), keeps it down
/// for `downSeconds` and starts it again with its data. Raises std::runtime_error when it does not
/// come back.
void RestartPostgresCluster(const std::string& folder, int downSeconds);

/// Stops the cluster in `folder` and removes the folder.
void StopPostgresCluster(const std::string& folder);

/// Creates the database `name` in the cluster at `connection` and answers the connection string to
/// it; raises std::runtime_error when PostgreSQL refuses.
std::string CreatePostgresDatabase(const std::string& connection, const std::string& name);

/// A cluster of its own for the life of the object (a benchmark's), kept track of in a new folder
/// under /tmp.
class PostgresCluster {
  public:
    PostgresCluster();
    ~PostgresCluster() { StopPostgresCluster(folder_); }
    PostgresCluster(const PostgresCluster&) = delete;
    PostgresCluster& operator=(const PostgresCluster&) = delete;

    const std::string& Connection() const { return connection_; }
    /// RestartPostgresCluster of this cluster.
    void Restart(int downSeconds) const { RestartPostgresCluster(folder_, downSeconds); }

  private:
    std::string folder_;
    std::string connection_;
};

}  // namespace testsupport
