/*
 * Reads a company's system parameters from SYSTEM_PARAMETERS, either all at once as GetSysInfo's
 * two-row array or one value by name.
 */
#include "server/services/SystemParameters.h"

#include "server/storage/Query.h"
#include "server/storage/Utf8Text.h"

namespace server {

platform::Variant GetSysInfo(Database& system, std::string_view companyId) {
    const auto rows =
        QueryRows(system, "SELECT NAME, VALUE FROM SYSTEM_PARAMETERS WHERE COMPANY_ID = ? ORDER BY NAME",
                  {WideTextOf(companyId)});
    if (rows.empty()) return {};
    platform::Variant answer =
        platform::Variant::ArrayCreate({{0, 1}, {0, static_cast<int>(rows.size()) - 1}});
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        const Row& row = rows[static_cast<size_t>(i)];
        answer.PutElement({0, i}, row[0]);
        // A NULL value becomes empty text, so row 1 holds text for every name.
        answer.PutElement({1, i}, row[1].IsNull() ? WideTextOf("") : row[1]);
    }
    return answer;
}

std::string SystemParameter(Database& system, std::string_view companyId, std::string_view name) {
    // UPPER on both sides matches the name in any case; a missing row and a NULL value both give
    // empty text.
    const auto value = QueryValue(
        system, "SELECT VALUE FROM SYSTEM_PARAMETERS WHERE COMPANY_ID = ? AND UPPER(NAME) = UPPER(?)",
        {WideTextOf(companyId), WideTextOf(name)});
    return value && !value->IsNull() ? Utf8Of(*value) : std::string();
}

}  // namespace server
