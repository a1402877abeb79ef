/*
 * Drives the cluster script by running it in a shell with an action and a quoted folder, and uses
 * libpq only to create databases. Results come back through the script's exit status (77 for
 * missing server binaries, 0 for success); StartPostgresCluster then reads the connection string
 * the script leaves in the folder's conninfo file. PostgresCluster ties one such cluster to a new
 * folder under /tmp.
 */
#include "tests/support/PostgresCluster.h"

#include "tests/support/TestEnv.h"

#include <libpq-fe.h>
#include <sys/wait.h>

#include <cstdlib>
#include <stdexcept>

namespace testsupport {
namespace {

// The script's exit status without PostgreSQL's server binaries.
constexpr int kNoServerBinaries = 77;

// For example, action "restart", folder "/tmp/x" and argument "5" run '<script>' restart '/tmp/x'
// 5; an end by a signal gives -1.
int RunScript(const std::string& action, const std::string& folder, const std::string& argument = "") {
    const std::string command = std::string("'") + QVR_POSTGRES_CLUSTER_SCRIPT + "' " + action + " '" +
                                folder + "'" + (argument.empty() ? "" : " " + argument);
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

bool PostgresServerPresent() {
    // Only status 77 means absent, so any other status, including a failure, counts as present.
    return RunScript("check", "/nonexistent") != kNoServerBinaries;
}

std::string StartPostgresCluster(const std::string& folder) {
    const int status = RunScript("start", folder);
    const auto conninfo = readFile(folder + "/conninfo");
    // Either a nonzero status or a missing conninfo file counts as a failed start.
    if (status != 0 || !conninfo)
        throw std::runtime_error("the PostgreSQL cluster in " + folder + " does not start");
    std::string text = *conninfo;
    while (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

void RestartPostgresCluster(const std::string& folder, int downSeconds) {
    if (RunScript("restart", folder, std::to_string(downSeconds)) != 0)
        throw std::runtime_error("the PostgreSQL cluster in " + folder + " does not start again");
}

void StopPostgresCluster(const std::string& folder) {
    RunScript("stop", folder);
}

PostgresCluster::PostgresCluster() {
    // mkdtemp replaces the XXXXXX in place with a unique suffix and creates the folder.
    char folder[] = "/tmp/qvr-pg-XXXXXX";
    if (!::mkdtemp(folder)) throw std::runtime_error("cannot make a folder for a PostgreSQL cluster");
    folder_ = folder;
    connection_ = StartPostgresCluster(folder_);
}

std::string CreatePostgresDatabase(const std::string& connection, const std::string& name) {
    PGconn* conn = PQconnectdb(connection.c_str());
    PGresult* result = PQexec(conn, ("CREATE DATABASE " + name).c_str());
    const bool created = PQresultStatus(result) == PGRES_COMMAND_OK;
    // The message is copied before PQfinish frees the connection that owns it.
    const std::string message = PQerrorMessage(conn);
    PQclear(result);
    PQfinish(conn);
    if (!created) throw std::runtime_error("creating the database " + name + ": " + message);
    // In a libpq connection string a repeated keyword takes its last value, so the appended dbname
    // selects the new database.
    return connection + " dbname=" + name;
}

}  // namespace testsupport
