#pragma once
// Rows the provider refused: the error each one carries to OnReconcileError, decoded from the result
// of AS_ApplyUpdates.

#include "platform/core/Exceptions.h"
#include "platform/core/Variant.h"

#include <string>
#include <vector>

namespace platform {

/// Why the provider refused a row: its message, the context it gives (the statement or the key),
/// its error code and the previous code of the same row (0 on a first refusal).
class EReconcileError : public NamedException<"EReconcileError", EDatabaseError> {
  public:
    EReconcileError(std::string message, std::string context, int errorCode, int previousError)
        : NamedException(std::move(message)),
          context_(std::move(context)),
          errorCode_(errorCode),
          previousError_(previousError) {}

    const std::string& Context() const noexcept { return context_; }
    int ErrorCode() const noexcept { return errorCode_; }
    int PreviousError() const noexcept { return previousError_; }

  private:
    std::string context_;
    int errorCode_;
    int previousError_;
};

struct RefusedRow {
    /// [entry] or [entry, column, nested entry, ...] into the delta.
    std::vector<int> path;
    EReconcileError error;
    /// The row as the server has it now, as wire values in column order; Empty when it has none.
    Variant currentValues;
};

struct ApplyResult {
    std::vector<RefusedRow> refused;
    /// The provider kept the rows it applied; false when it rolled everything back.
    bool committed = false;
};

/// The result of AS_ApplyUpdates; EDatabaseError "Invalid apply result: ..." when it is malformed.
ApplyResult DecodeApplyResult(const Variant& result);

}  // namespace platform
