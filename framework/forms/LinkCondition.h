#pragma once
// Links from a grid cell to another job (ADMMR): which definition row a record follows and the
// condition the other job starts with. Every value of the record enters the condition as an SQL text
// with its inner quotes doubled, so a value holding a quote finds that value and nothing else.

#include "platform/core/Variant.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace framework {

/// One row of a link definition, trimmed.
struct TLinkRow {
    std::string SourceA;    ///< MR004
    std::string SourceB;    ///< MR005, equal to SourceA for one source field
    std::string Program;    ///< MR006, the job to start
    std::string TargetX;    ///< MR007
    std::string TargetY;    ///< MR008, equal to TargetX for one target field
    std::string Separator;  ///< MR009, between two joined values
};

/// The definition rows of a link as "SimpleSql" answers them for the field list
/// "MR002,MR003,MR004,MR005,MR006,MR007,MR008,MR009,MR010,MR011": with a discriminator field named
/// in the first row (MR003), the first row whose MR010 is the discriminator's value `valueOf(MR003)`;
/// without one, the first row. nullopt when none fits.
std::optional<TLinkRow> ChooseLinkRow(const platform::Variant& rows,
                                      const std::function<std::string(const std::string&)>& valueOf);

/// The condition for the target job from the record's values of SourceA and SourceB (as they stand;
/// only the tests for emptiness trim them); `sqlType` 0 joins texts with "+" and SUBSTRING, 1 with
/// "||". nullopt when the values leave nothing to look for.
std::optional<std::string> BuildLinkCondition(const TLinkRow& row, const std::string& valueA,
                                              const std::string& valueB, uint8_t sqlType);

}  // namespace framework
