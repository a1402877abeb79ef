#include "server/storage/sqlite/SqliteBackend.h"

#include "platform/core/Paths.h"
#include "server/storage/StorageErrors.h"
#include "server/storage/sqlite/SqliteDatabase_p.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace server {
namespace {

constexpr const char* kCreatedBy = "qvtool demo-init or qvtool create-db";

}  // namespace

SqliteBackend::SqliteBackend(std::string dataFolder, SchemaPlan companyPlan, SchemaPlan systemPlan)
    : dataFolder_(platform::IncludeTrailingPathDelimiter(dataFolder)),
      companyPlan_(std::move(companyPlan)),
      systemPlan_(std::move(systemPlan)) {}

std::string SqliteBackend::SystemFile() const {
    // Company database names begin with a letter, so no company file can take this name.
    return dataFolder_ + "_system.db";
}

std::string SqliteBackend::CompanyFile(std::string_view databaseName) const {
    if (!IsDatabaseName(databaseName))
        throw ERequestRefused("\"" + std::string(databaseName) + "\" is not a database name");
    return dataFolder_ + std::string(databaseName) + ".db";
}

std::unique_ptr<Database> SqliteBackend::OpenSystem() {
    return OpenExisting(SystemFile(), systemPlan_, "the system database");
}

std::unique_ptr<Database> SqliteBackend::OpenCompany(std::string_view databaseName) {
    return OpenExisting(CompanyFile(databaseName), companyPlan_,
                        "the company database " + std::string(databaseName));
}

std::unique_ptr<Database> SqliteBackend::CreateSystem() {
    return Create(SystemFile(), systemPlan_);
}

std::unique_ptr<Database> SqliteBackend::CreateCompany(std::string_view databaseName) {
    return Create(CompanyFile(databaseName), companyPlan_);
}

std::unique_ptr<Database> SqliteBackend::OpenExisting(const std::string& fileName, const SchemaPlan& plan,
                                                      const std::string& what) {
    // An empty file would open as an empty database and be given a new schema: checked first, so
    // that nothing is written into it.
    struct stat info {};
    if (::stat(fileName.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        throw EDatabaseMissing(what + " does not exist: " + fileName + " is missing; " + kCreatedBy +
                               " creates it");
    if (info.st_size == 0)
        throw EDatabaseMissing(what + " is empty: " + fileName + " holds no data; " + kCreatedBy +
                               " creates it");
    auto database = std::make_unique<SqliteDatabase>(fileName, SqliteOpen::Existing, Budget());
    if (!HoldsSchema(*database))
        throw EDatabaseMissing(what + " is empty: " + fileName + " holds no tables of this server; " +
                               kCreatedBy + " creates it");
    Migrate(*database, plan);
    return database;
}

std::unique_ptr<Database> SqliteBackend::Create(const std::string& fileName, const SchemaPlan& plan) {
    // The databases hold password hashes and the companies' data: the server's account alone reads
    // them. SQLite gives a database's journal, write-ahead log and shared memory file the mode of the
    // database file, so making that file first with the mode covers them all.
    if (!platform::ForcePrivateDirectories(dataFolder_))
        throw EStorageError("the data folder " + dataFolder_ + " cannot be created", SQLITE_CANTOPEN);
    const int file = ::open(fileName.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (file < 0)
        throw EStorageError("the database " + fileName + " cannot be created: " + std::strerror(errno),
                            SQLITE_CANTOPEN);
    ::close(file);
    auto database = std::make_unique<SqliteDatabase>(fileName, SqliteOpen::Create, Budget());
    Migrate(*database, plan);
    return database;
}

}  // namespace server
