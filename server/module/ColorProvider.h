#pragma once
// "pvdColor": the colour rows of the main table. A row holds the main table's key and, for each
// enabled colour component of the program, the attribute text of the first of its conditions the
// row meets (empty when none). Every condition runs through the client-SQL guard as the WHERE of a
// select of the main table, like a data request. Without a data request of its own the provider
// follows the main provider's current one. Read-only.

#include "server/module/Provider.h"
#include "server/module/TableProvider.h"
#include "server/storage/TableDef.h"

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace server {

class Session;

class ColorProvider final : public Provider {
  public:
    /// The main rows (by key text) meeting a condition, and what they show.
    struct Rule {
        std::set<std::string> rows;
        std::string attributes;
    };

    ColorProvider(Session& session, const TableProvider& main);

    void DataRequest(const platform::Variant& data) override;
    platform::Variant ApplyUpdates(const platform::Variant& delta, int maxErrors, int& errorCount,
                                   std::string_view token) override;

  protected:
    std::unique_ptr<RowCursor> OpenCursor() override;
    const TableDef& Layout() const override { return layout_; }

  private:
    /// The rules of each enabled component with the rows they meet; lays out the packets' columns.
    std::vector<std::vector<Rule>> MatchRules(const std::vector<size_t>& keys);

    Session& session_;
    const TableProvider& main_;
    std::optional<RequestTexts> request_;
    TableDef layout_;
};

}  // namespace server
