#pragma once
// Why a provider refuses one entry of a delta: the codes and messages its reconcile errors carry.

#include "platform/core/Variant.h"

#include <string>
#include <string_view>

namespace server {

/// Error codes of refused entries.
enum RefusalCode {
    kKeyViolation = 1,
    kRecordNotFound = 2,
    kRecordChanged = 3,
    kRequiredMissing = 4,
    kNestedNotSupported = 5,
    kValueTooLong = 6,
    kInvalidValue = 7,
    kNoRight = 8,
    kRefusedByDatabase = 9,
    kServerKept = 10,
};

struct Refusal {
    int code;
    /// For the user, in the design language (UTF-8).
    std::string message;
    /// The row as the server holds it, in the delta's column order and wire form; Empty when none.
    platform::Variant current;
};

Refusal KeyViolation(platform::Variant current);
Refusal RecordNotFound();
Refusal RecordChanged(platform::Variant current);
Refusal RequiredMissing(std::string_view column);
Refusal NestedNotSupported();
Refusal ValueTooLong(std::string_view column, int size);
Refusal InvalidValue(std::string_view column, std::string_view why);
/// `change` names what the user may not do: "新增", "修改" or "删除".
Refusal NoRight(std::string_view change);
Refusal RefusedByDatabase(std::string_view reason);
/// A client changed an audit column that only the server writes.
Refusal ServerKept(std::string_view column);

/// The error entry of the apply result for a refused top-level entry.
platform::Variant ErrorEntry(int entry, const Refusal& refusal, std::string_view context, int previousCode);

}  // namespace server
