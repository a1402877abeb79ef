#pragma once
// A provider over one table of the company database. A data request [condition, order] only ever
// becomes the WHERE and ORDER BY of the provider's own select (the client-SQL guard compiles it so
// that it reads that table and nothing else), and rows are read on the session's reader connection.
// Read-only unless a derived provider applies updates.

#include "server/module/Provider.h"
#include "server/module/Session.h"
#include "server/storage/Statement.h"

#include <functional>
#include <memory>
#include <string>

namespace server {

/// The texts of a data request.
struct RequestTexts {
    std::string condition;
    std::string order;
};

/// [condition, order] (order may be left out); Empty or Null asks for every row in key order.
/// ERequestRefused for anything else.
RequestTexts ReadDataRequest(const platform::Variant& data);

class TableProvider : public Provider {
  public:
    /// Rows are read on the session's reader connection of `lane`.
    TableProvider(Session& session, const TableDef& table, ReadLane lane = ReadLane::Main);

    /// Checks the request compiles under the guard (ERequestRefused, keeping the previous request,
    /// when not) and makes it the current one.
    void DataRequest(const platform::Variant& data) override;
    platform::Variant ApplyUpdates(const platform::Variant& delta, int maxErrors, int& errorCount,
                                   std::string_view token) override;

    const TableDef& Table() const { return table_; }
    const RequestTexts& Request() const { return request_; }

  protected:
    std::unique_ptr<RowCursor> OpenCursor() override;
    const TableDef& Layout() const override { return table_; }

    /// The provider's select for `request`, compiled on the reader connection of the provider's lane.
    virtual std::unique_ptr<Statement> PrepareSelect(const RequestTexts& request);
    /// Whether a row (every column in table order) belongs to what the provider serves, beyond the
    /// client's condition; an empty scope serves every row.
    using RowScope = std::function<bool(const Row&)>;
    /// Serves only the rows in `scope` from the next read on.
    void SetScope(RowScope scope);
    /// At most this many rows from the next read position on (0: no limit).
    void SetRowLimit(int limit) { rowLimit_ = limit; }
    int RowLimit() const { return rowLimit_; }
    Session& session() const { return session_; }
    Database& Reader() const { return session_.CompanyReader(lane_); }

  private:
    Session& session_;
    const TableDef& table_;
    ReadLane lane_;
    RowScope scope_;
    RequestTexts request_;
    int rowLimit_ = 0;
};

}  // namespace server
