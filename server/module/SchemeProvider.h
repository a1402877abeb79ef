#pragma once
// "pvdConSave": the saved query schemes (table DOCUS) of one user and program, by default those of
// the connected user and program. Read-only: schemes change through the scheme calls. DOCUS holds
// every user's schemes and is out of the clients' SQL, so a data request may ask for an order but
// no condition: a condition run on the table would tell what other users' rows hold even though
// only the user's own rows come back.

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
    std::unique_ptr<Statement> PrepareSelect(const RequestTexts& request) override;

  private:
    bool loaded_ = false;
};

}  // namespace server
