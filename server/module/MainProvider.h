#pragma once
// "pvdMain": the program's main table (M11_TABLE of the program, CMSMR for the classification job),
// read and changed as the user's rights for the program allow.

#include "server/module/TableProvider.h"

#include <map>
#include <string>

namespace server {

class MainProvider final : public TableProvider {
  public:
    MainProvider(Session& session, const TableDef& table);

    /// Limits the rows of the next data request's query (0 or less: no limit).
    void SetTopRow(int rows) { nextTopRow_ = rows; }
    /// Rows of the current request's query, within its row limit.
    int CountRows();

    void DataRequest(const platform::Variant& data) override;
    /// Applies through DeltaApplier on the session's write connection.
    platform::Variant ApplyUpdates(const platform::Variant& delta, int maxErrors, int& errorCount,
                                   std::string_view token) override;

  protected:
    std::unique_ptr<RowCursor> OpenCursor() override;

  private:
    int nextTopRow_ = 0;
    std::map<std::string, int> previousCodes_;
};

}  // namespace server
