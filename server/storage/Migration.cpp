/*
 * Brings a database's schema to a plan's version. It checks that the plan's steps rise, reads
 * SCHEMA_VERSION without a lock, and only when the database is behind opens a transaction, reads
 * the version again, runs the newer steps and rewrites the single version row. Another kind of
 * schema or a newer version is refused with EStorageError. The steps run inside the guard, so an
 * exception from any of them skips the commit.
 */
#include "server/storage/Migration.h"

#include "server/storage/ColumnBuilders.h"
#include "server/storage/Database.h"
#include "server/storage/Query.h"
#include "server/storage/StorageErrors.h"
#include "server/storage/TableDef.h"
#include "server/storage/TransactionGuard.h"
#include "server/storage/Utf8Text.h"

#include <stdexcept>

namespace server {
namespace {

// The error code given with every schema refusal below.
constexpr int kSchemaRefused = -1;
constexpr std::string_view kVersionTable = "SCHEMA_VERSION";

TableDef SchemaVersionTable() {
    return Table(std::string(kVersionTable), {Text("KIND", 10, true), Integer("VERSION", true)}, {"KIND"});
}

int CurrentVersion(const SchemaPlan& plan) {
    int previous = 0;
    for (const MigrationStep& step : plan.steps) {
        // Versions must rise strictly and start above 0: steps 1, 2, 5 give 5, while a 0 or a
        // repeat throws. An empty plan answers 0.
        if (step.version <= previous) throw std::logic_error("migration steps must have ascending versions");
        previous = step.version;
    }
    return previous;
}

// The version the database records, 0 for a new one; refuses another kind and a newer version.
int RecordedVersion(Database& database, const SchemaPlan& plan, int target) {
    if (!database.HasTable(kVersionTable)) return 0;
    const auto rows = QueryRows(database, "SELECT KIND, VERSION FROM SCHEMA_VERSION");
    // A version table that exists but is empty counts as a new database.
    if (rows.empty()) return 0;
    const std::string kind = Utf8Of(rows.front()[0]);
    // More than one row is refused as well; the message names the kind of the first row.
    if (rows.size() != 1 || kind != plan.kind)
        throw EStorageError("the database holds a " + kind + " schema, not a " + plan.kind + " schema",
                            kSchemaRefused);
    const int recorded = rows.front()[1].AsInteger();
    if (recorded > target)
        throw EStorageError("the database has " + plan.kind + " schema version " + std::to_string(recorded) +
                                " from a newer server; this server knows versions up to " +
                                std::to_string(target),
                            kSchemaRefused);
    return recorded;
}

}  // namespace

bool HoldsSchema(Database& database) {
    return database.HasTable(kVersionTable) &&
           QueryValue(database, "SELECT COUNT(*) FROM SCHEMA_VERSION").value_or(0).AsInteger() > 0;
}

int Migrate(Database& database, const SchemaPlan& plan) {
    const int target = CurrentVersion(plan);
    // The usual case reads the version without taking the write lock.
    if (RecordedVersion(database, plan, target) == target) return target;

    TransactionGuard transaction(database);
    // Read again under the lock: another server process may have migrated in between.
    const int recorded = RecordedVersion(database, plan, target);
    // When another process migrated first, the recorded version equals the target and the
    // transaction commits with nothing written.
    if (recorded < target) {
        if (!database.HasTable(kVersionTable)) database.CreateTable(SchemaVersionTable());
        // Steps the recorded version already covers are skipped; recorded 2 with steps 1, 2, 5
        // runs only 5.
        for (const MigrationStep& step : plan.steps)
            if (step.version > recorded) step.apply(database);
        // Deleting, then inserting, leaves exactly one row, which RecordedVersion requires.
        ExecuteWrite(database, "DELETE FROM SCHEMA_VERSION");
        ExecuteWrite(database, "INSERT INTO SCHEMA_VERSION (KIND, VERSION) VALUES (?, ?)",
                     {plan.kind, target});
    }
    transaction.Commit();
    return target;
}

}  // namespace server
