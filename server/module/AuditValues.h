#pragma once
// The audit columns belong to the server: whatever a client's delta holds, an insert is stamped with
// the logged-in user, its company and group and the server's time, a change with the user and the
// time, and FLAG counts the saves. A client cannot make a row its own by writing CREATOR.

#include "platform/core/Variant.h"
#include "server/module/Refusals.h"

#include <optional>
#include <string>
#include <string_view>

namespace server {

/// Who saves, and when.
struct AuditStamp {
    std::string companyId;
    std::string userId;
    std::string userGroup;
    /// YYYYMMDDhhnnsszzz, the form every audit date is kept in.
    std::string time;
};

/// The server's clock as an audit date: YYYYMMDDhhnnsszzz.
std::string AuditTime();

/// COMPANY, CREATOR, USR_GROUP, CREATE_DATE, MODIFIER, MODI_DATE and FLAG, in any letter case.
bool IsAuditColumn(std::string_view column);
/// The audit columns written once, when the row is inserted, and never changed by a client.
bool IsCreationColumn(std::string_view column);

/// The value the server writes into an audit column of an inserted row: the stamp's, FLAG 1, Null
/// for MODIFIER and MODI_DATE.
platform::Variant InsertedValue(std::string_view column, const AuditStamp& stamp);
/// The value the server writes into MODIFIER or MODI_DATE of a changed row; nullopt for the other
/// columns (FLAG moves on with NextFlag).
std::optional<platform::Variant> ModifiedValue(std::string_view column, const AuditStamp& stamp);

/// The largest save count FLAG holds, in either sign.
inline constexpr double kMaxFlag = 999;

/// A refusal unless `flag` is Empty, Null or a finite number within -kMaxFlag..kMaxFlag: what a
/// client sends as FLAG is compared and counted on, so it must stay a save counter.
std::optional<Refusal> CheckFlag(const platform::Variant& flag);
/// The FLAG of the next save after the stored one: its absolute value plus one, modulo 1000. A stored
/// value no client could have sent (not a number, not finite, out of range) starts again at 1.
platform::Variant NextFlag(const platform::Variant& stored);

}  // namespace server
