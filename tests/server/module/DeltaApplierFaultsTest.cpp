// The apply path when the storage fails under it: nothing half-applied is ever kept.
#include "server/module/DeltaApplier.h"

#include "platform/db/ProviderProtocol.h"
#include "server/schema/CompanySchema.h"
#include "server/storage/StorageErrors.h"
#include "server/storage/TableDef.h"
#include "tests/server/module/ModuleFixture.h"

#include <gtest/gtest.h>

namespace servertest {
namespace {

using platform::Variant;

// A statement whose run fails as the engine's would.
class FailingStatement final : public server::Statement {
  public:
    // Wraps a real prepared statement and passes every call through except Step, which always
    // throws storage error code 10.
    FailingStatement(std::unique_ptr<server::Statement> inner, server::Database& database,
                     bool endsTransaction)
        : inner_(std::move(inner)), database_(database), endsTransaction_(endsTransaction) {}

    void Bind(int position, const Variant& value) override { inner_->Bind(position, value); }
    bool Step() override {
        // Some engine failures (I/O, full disk) end the transaction before they are reported.
        if (endsTransaction_) database_.Rollback();
        throw server::EStorageError("disk I/O error", 10);
    }
    void Reset() override { inner_->Reset(); }
    int ColumnCount() const override { return inner_->ColumnCount(); }
    std::string ColumnName(int column) const override { return inner_->ColumnName(column); }
    Variant Column(int column) const override { return inner_->Column(column); }

  private:
    std::unique_ptr<server::Statement> inner_;
    server::Database& database_;
    bool endsTransaction_;
};

// The company database with one write statement, or the commit, failing.
class FaultyDatabase final : public server::Database {
  public:
    explicit FaultyDatabase(server::Database& inner) : inner_(inner) {}

    // A write counts when it is prepared, not when it runs. The default -1 never matches because
    // the count starts at 0 and only grows.
    int failingWrite = -1;  ///< 0-based among INSERT, UPDATE and DELETE statements
    bool failureEndsTransaction = false;
    bool failCommit = false;

    std::unique_ptr<server::Statement> Prepare(std::string_view sql) override {
        auto statement = inner_.Prepare(sql);
        // Writes are recognised only by an upper-case prefix, so a statement with leading space or
        // lower-case text is not counted.
        const bool write =
            sql.starts_with("INSERT") || sql.starts_with("UPDATE") || sql.starts_with("DELETE");
        // Post-increment compares before counting, so failingWrite 0 picks the first write
        // statement prepared and 1 the second.
        if (write && writes_++ == failingWrite)
            return std::make_unique<FailingStatement>(std::move(statement), inner_, failureEndsTransaction);
        return statement;
    }
    server::ClientStatement PrepareClient(std::string_view sql, const server::AccessRule& rule) override {
        return inner_.PrepareClient(sql, rule);
    }
    const server::ClientBudget& Budget() const override { return inner_.Budget(); }
    void Begin() override { inner_.Begin(); }
    void Commit() override {
        // The inner transaction is rolled back before the throw, so a failed commit leaves nothing
        // open, as ExpectUntouched checks.
        if (failCommit) {
            inner_.Rollback();
            throw server::EStorageError("database is locked", 5);
        }
        inner_.Commit();
    }
    void Rollback() override { inner_.Rollback(); }
    bool InTransaction() const override { return inner_.InTransaction(); }
    int64_t ChangedRows() const override { return inner_.ChangedRows(); }
    bool HasTable(std::string_view table) override { return inner_.HasTable(table); }
    void CreateTable(const server::TableDef& table) override { inner_.CreateTable(table); }
    void KeepRowCount(const server::TableDef& table) override { inner_.KeepRowCount(table); }
    void WatchAccess(const server::TableDef& table) override { inner_.WatchAccess(table); }
    void WithdrawFromClients(const server::TableDef& table) override { inner_.WithdrawFromClients(table); }
    void KeepHistory(const server::TableDef& table, const std::vector<std::string>& unrecorded) override {
        inner_.KeepHistory(table, unrecorded);
    }
    void SetWriter(std::optional<server::HistoryWriter> writer) override {
        inner_.SetWriter(std::move(writer));
    }
    int SqlType() const override { return inner_.SqlType(); }

  private:
    server::Database& inner_;
    int writes_ = 0;
};

class DeltaApplierFaultsTest : public ModuleFixture {
  protected:
    // faulty_ wraps the fixture's company database. Row A01 starts with FLAG 1, the value the
    // modify entry in Run expects.
    DeltaApplierFaultsTest() : faulty_(*company_) { AddRow("1", "A01", "北京", 1); }

    // Each call builds a fresh DeltaApplier on faulty_ for CMSMR with PTCI08 rights for user U1 in
    // group G1. previousCodes_ is a member, so it outlives the call.
    Variant Run(int maxErrors, int& errorCount) {
        const server::TableDef& cmsmr = *server::FindTable(server::CompanyTables(), "CMSMR");
        server::DeltaApplier applier(faulty_, cmsmr,
                                     {server::ProgramRights::Decode("PTCI08,N,N,YYYYYYYYYYYY"),
                                      "U1",
                                      "'G1'",
                                      kCompanyId,
                                      "PTCI08",
                                      "G1",
                                      {}},
                                     previousCodes_);
        // The delete carries FLAG 2, the value A01 has only once the modify with FLAG 1 has
        // landed. The delete therefore goes through only after the modify.
        return applier.Apply(Delta({InsertEntry("1", "A02", u"新"), ModifyEntry("1", "A01", u"改", 1),
                                    DeleteEntry("1", "A01", 2)}),
                             maxErrors, errorCount);
    }

    // Both rows must be as the constructor left them, and no transaction may be left open.
    void ExpectUntouched() {
        EXPECT_EQ(Stored("1", "A01"), "北京/1");
        EXPECT_EQ(Stored("1", "A02"), "<none>");
        EXPECT_FALSE(company_->InTransaction());
    }

    FaultyDatabase faulty_;
    std::map<std::string, int> previousCodes_;
};

TEST_P(DeltaApplierFaultsTest, AFailureThatEndsTheTransactionFailsTheWholeCall) {
    faulty_.failingWrite = 1;
    faulty_.failureEndsTransaction = true;
    int errors = 0;
    // Even with no limit on refusals, a failure that has already ended the transaction makes Apply
    // throw instead of counting a refusal.
    EXPECT_THROW(Run(-1, errors), server::EStorageError);
    ExpectUntouched();
}

TEST_P(DeltaApplierFaultsTest, AFailingCommitKeepsNothing) {
    faulty_.failCommit = true;
    int errors = 0;
    EXPECT_THROW(Run(-1, errors), server::EStorageError);
    ExpectUntouched();
}

TEST_P(DeltaApplierFaultsTest, AStatementTheEngineRefusesCountsAsARefusal) {
    faulty_.failingWrite = 0;
    int errors = 0;
    // With maxErrors 0, one refused statement is beyond the limit, so nothing is committed.
    EXPECT_FALSE(Committed(Run(0, errors)));
    ExpectUntouched();
}

TEST_P(DeltaApplierFaultsTest, WithinMaxErrorsTheOtherEntriesAreKept) {
    faulty_.failingWrite = 0;
    int errors = 0;
    // The first write fails, so the insert is refused while the modify and delete are kept, and
    // the call still commits.
    const Variant result = Run(-1, errors);
    EXPECT_TRUE(Committed(result));
    EXPECT_EQ(ErrorCodes(result), std::vector<int>{server::kRefusedByDatabase});
    EXPECT_EQ(Stored("1", "A02"), "<none>");
    EXPECT_EQ(Stored("1", "A01"), "<none>") << "changed, then deleted with the FLAG it had then";
}

INSTANTIATE_TEST_SUITE_P(Backends, DeltaApplierFaultsTest, testing::ValuesIn(AllBackends()), BackendName);

}  // namespace
}  // namespace servertest
