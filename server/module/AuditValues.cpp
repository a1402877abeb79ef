/*
 * Maps audit column names, in any letter case, to the values the server writes, and validates and
 * advances the FLAG save counter. Every public function goes through AuditOf, so an unknown name
 * yields Audit::None. Such a name gets Null on insert and nullopt on change.
 */
#include "server/module/AuditValues.h"

#include "platform/core/AnsiString.h"
#include "platform/core/DateTime.h"
#include "platform/core/Exceptions.h"
#include "server/storage/Utf8Text.h"

#include <cmath>

namespace server {
namespace {

using platform::Variant;

// Makes the counter wrap: a stored 999 gives 1000 mod 1000 = 0.
constexpr double kFlagModulus = 1000;

enum class Audit { None, Company, Creator, Group, CreateDate, Modifier, ModifyDate, Flag };

// A linear search over the seven names, compared with SameText.
Audit AuditOf(std::string_view column) {
    static constexpr std::pair<std::string_view, Audit> kColumns[] = {
        {"COMPANY", Audit::Company},   {"CREATOR", Audit::Creator},
        {"USR_GROUP", Audit::Group},   {"CREATE_DATE", Audit::CreateDate},
        {"MODIFIER", Audit::Modifier}, {"MODI_DATE", Audit::ModifyDate},
        {"FLAG", Audit::Flag},
    };
    for (const auto& [name, audit] : kColumns)
        if (platform::SameText(name, column)) return audit;
    return Audit::None;
}

// The stored value of a number a client or an old row may hold; nullopt for anything else.
std::optional<double> FiniteNumber(const Variant& value) {
    // A failed AsFloat and a NaN or infinite number both end as nullopt.
    try {
        const double number = value.AsFloat();
        if (std::isfinite(number)) return number;
    } catch (const platform::Exception&) {
    }
    return std::nullopt;
}

}  // namespace

// Uses the same format as the token stamps, so audit dates also compare correctly as text.
std::string AuditTime() {
    return platform::FormatDateTime("yyyymmddhhnnsszzz", platform::Now());
}

bool IsAuditColumn(std::string_view column) {
    return AuditOf(column) != Audit::None;
}

bool IsCreationColumn(std::string_view column) {
    const Audit audit = AuditOf(column);
    return audit == Audit::Company || audit == Audit::Creator || audit == Audit::Group ||
           audit == Audit::CreateDate;
}

// MODIFIER and MODI_DATE fall to the default branch and start as Null; FLAG starts at 1.
Variant InsertedValue(std::string_view column, const AuditStamp& stamp) {
    switch (AuditOf(column)) {
        case Audit::Company:
            return WideTextOf(stamp.companyId);
        case Audit::Creator:
            return WideTextOf(stamp.userId);
        case Audit::Group:
            return WideTextOf(stamp.userGroup);
        case Audit::CreateDate:
            return WideTextOf(stamp.time);
        case Audit::Flag:
            return Variant(1.0);
        default:
            return Variant::Null();
    }
}

std::optional<Variant> ModifiedValue(std::string_view column, const AuditStamp& stamp) {
    switch (AuditOf(column)) {
        case Audit::Modifier:
            return WideTextOf(stamp.userId);
        case Audit::ModifyDate:
            return WideTextOf(stamp.time);
        default:
            return std::nullopt;
    }
}

// Arrays and dispatch values are refused before AsFloat is tried, so only single values reach the
// number check.
std::optional<Refusal> CheckFlag(const Variant& flag) {
    if (flag.IsEmptyOrNull()) return std::nullopt;
    if (flag.IsArray() || flag.IsDispatch()) return InvalidValue("FLAG", "不是单个值");
    double number = 0;
    try {
        number = flag.AsFloat();
    } catch (const platform::Exception&) {
        return InvalidValue("FLAG", "\"" + Utf8Of(flag) + "\" 不是数字");
    }
    // The bounds are inclusive: 999 passes and 999.5 is refused.
    if (!std::isfinite(number) || std::fabs(number) > kMaxFlag)
        return InvalidValue("FLAG", Utf8Of(flag) + " 超出 -999 至 999 的范围");
    return std::nullopt;
}

Variant NextFlag(const Variant& stored) {
    // An Empty or Null stored value counts as 0, so its next FLAG is 1.
    const std::optional<double> number = stored.IsEmptyOrNull() ? 0.0 : FiniteNumber(stored);
    if (!number || std::fabs(*number) > kMaxFlag) return Variant(1.0);
    // A stored -4.6 gives fabs 4.6, then round 5, then 6. A stored 999 gives 0.
    return Variant(std::fmod(std::round(std::fabs(*number)) + 1, kFlagModulus));
}

}  // namespace server
