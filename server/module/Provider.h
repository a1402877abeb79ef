#pragma once
// A provider of the remote data module: what the calls AS_DataRequest, AS_GetRecords and
// AS_ApplyUpdates of the provider protocol reach, by provider name.

#include "platform/core/Variant.h"
#include "server/module/RowCursor.h"

#include <memory>
#include <string_view>

namespace server {

struct TableDef;

class Provider {
  public:
    virtual ~Provider() = default;

    /// Takes the client's data (normally [condition, order]) for the next read from the first row.
    virtual void DataRequest(const platform::Variant& data) = 0;
    /// The next packet of at most `count` rows (-1: every remaining row); `rowsSent` is set to the
    /// number of rows in it. `options` are the protocol's kWithMetaData and kReset bits.
    platform::Variant GetRecords(int count, int options, int& rowsSent);
    /// Applies a delta; sets `errorCount` and answers [errors, committed]. A client that may send
    /// the same save again after a lost connection names it by a token (ApplyTokens.h).
    virtual platform::Variant ApplyUpdates(const platform::Variant& delta, int maxErrors, int& errorCount,
                                           std::string_view token) = 0;

  protected:
    /// A read position at the first row of the current request.
    virtual std::unique_ptr<RowCursor> OpenCursor() = 0;
    /// The columns of the packets.
    virtual const TableDef& Layout() const = 0;
    /// Drops the read position, so the next packet starts again at the first row.
    void ForgetPosition() { cursor_.reset(); }

  private:
    std::unique_ptr<RowCursor> cursor_;
};

/// Read-only providers answer every apply with this refusal.
[[noreturn]] void RefuseUpdates(const TableDef& table);

}  // namespace server
