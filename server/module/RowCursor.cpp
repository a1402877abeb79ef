#include "server/module/RowCursor.h"

namespace server {

RowCursor::RowCursor(Source source, int limit) : source_(std::move(source)), limit_(limit) {}

void RowCursor::ReadAhead() {
    if (next_ || exhausted_) return;
    if (limit_ > 0 && delivered_ >= limit_) {
        exhausted_ = true;
    } else {
        next_ = source_();
        exhausted_ = !next_;
    }
    // Dropping the source ends its statement, so a finished cursor holds no read lock.
    if (exhausted_) source_ = {};
}

std::vector<Row> RowCursor::Take(int count) {
    std::vector<Row> rows;
    while (count < 0 || static_cast<int>(rows.size()) < count) {
        ReadAhead();
        if (!next_) break;
        rows.push_back(std::move(*next_));
        next_.reset();
        ++delivered_;
    }
    return rows;
}

bool RowCursor::AtEnd() {
    ReadAhead();
    return !next_;
}

}  // namespace server
