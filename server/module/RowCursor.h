#pragma once
// A provider's read position: the rows of its current query, handed out packet by packet. It reads
// one row ahead, so a packet knows exactly whether another row follows.

#include "server/storage/Query.h"

#include <functional>
#include <optional>
#include <vector>

namespace server {

class RowCursor {
  public:
    /// The next row of the query, nullopt after the last one.
    using Source = std::function<std::optional<Row>()>;

    /// Rows of `source`, at most `limit` of them when `limit` is above 0.
    explicit RowCursor(Source source, int limit = 0);

    /// Up to `count` further rows; every remaining row when `count` is negative.
    std::vector<Row> Take(int count);
    /// True when no row follows the ones taken.
    bool AtEnd();

  private:
    /// Fills the look-ahead row unless the end was reached.
    void ReadAhead();

    Source source_;
    int limit_;
    int delivered_ = 0;
    std::optional<Row> next_;
    bool exhausted_ = false;
};

}  // namespace server
