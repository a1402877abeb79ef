#pragma once
// "pvdColor": the colour rows of the main table. A row holds the main table's key and, for each
// enabled colour component of the program, the attribute text of the first of its conditions the
// row meets (empty when none). The conditions are evaluated for the rows of each packet only, never
// for the whole table: a batch of main rows is read, and each condition runs through the client-SQL
// guard as the WHERE of a select of the main table restricted to those rows' keys. A condition that
// fails, or whose batches together used more than one client statement's budget, is written to the
// server's alert log and colours nothing from then on. Without a data request of its own
// the provider follows the main provider's current one. Read-only.

#include "server/module/Provider.h"
#include "server/module/TableProvider.h"
#include "server/storage/TableDef.h"

#include <optional>
#include <string>

namespace server {

class Session;

class ColorProvider final : public Provider {
  public:
    /// Main rows read and coloured at a time: the largest packet a client asks for.
    static constexpr size_t kBatchRows = 40;

    ColorProvider(Session& session, const TableProvider& main);

    void DataRequest(const platform::Variant& data) override;
    platform::Variant ApplyUpdates(const platform::Variant& delta, int maxErrors, int& errorCount,
                                   std::string_view token) override;

  protected:
    std::unique_ptr<RowCursor> OpenCursor() override;
    const TableDef& Layout() const override { return layout_; }

  private:
    Session& session_;
    const TableProvider& main_;
    std::optional<RequestTexts> request_;
    TableDef layout_;
};

}  // namespace server
