#pragma once
// "pvdConSave": the saved query schemes (table DOCUS) of one user and program, by default those of
// the connected user and program. Read-only: schemes change through the scheme calls.

#include "server/module/TableProvider.h"

#include <string_view>

namespace server {

class SchemeProvider final : public TableProvider {
  public:
    explicit SchemeProvider(Session& session);

    /// Serves the schemes of `user` (who must be the connected user) for `program` from the next
    /// read on.
    void Load(std::string_view user, std::string_view program);

  protected:
    std::unique_ptr<RowCursor> OpenCursor() override;

  private:
    bool loaded_ = false;
};

}  // namespace server
