#pragma once
// A compiled statement of a storage engine: parameters are bound, rows are stepped through and read
// as variants.

#include "platform/core/Variant.h"

#include <cstdint>
#include <string>

namespace server {

/// What a statement does, as the engine found while compiling it.
enum class StatementKind { Select, Insert, Update, Delete, Other };

class Statement {
  public:
    virtual ~Statement() = default;

    /// Binds parameter `position` (1-based). Empty and Null bind NULL; integers, booleans (1 and 0)
    /// and floats (currency and dates as their double) bind numbers; texts bind UTF-8. Anything else
    /// raises EStorageError.
    virtual void Bind(int position, const platform::Variant& value) = 0;
    /// Runs to the next row: true when one is ready to read, false when the statement is done.
    /// A statement that changes data raises EStorageError unless a transaction is open.
    virtual bool Step() = 0;
    /// Back to before the first row, keeping the bindings.
    virtual void Reset() = 0;

    virtual int ColumnCount() const = 0;
    /// The result column's name (0-based), as the select list names it.
    virtual std::string ColumnName(int column) const = 0;
    /// The current row's value of a column (0-based): NULL as Null, integers as Integer (Int64 when
    /// wider), floats as Double, texts as wide text.
    virtual platform::Variant Column(int column) const = 0;

    /// The share of the client budget (ClientBudget::steps) a client's statement has used since it
    /// started, over all its steps: the engine's count of work, or where it counts time, the part of
    /// its time limit spent, in the same units. 0 for the server's own statements.
    virtual int64_t BudgetUsed() const { return 0; }
};

}  // namespace server
