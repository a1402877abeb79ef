#include "server/services/Phrases.h"

#include "server/storage/Query.h"
#include "server/storage/Utf8Text.h"

namespace server {

platform::Variant GetPhrases(Database& system, std::string_view companyId, std::string_view userId) {
    // A user's own phrases come first: they are the ones the user keeps for himself.
    const auto rows = QueryRows(system,
                                "SELECT PHRASE FROM PHRASES WHERE COMPANY_ID = ? AND USER_ID IN (?, '') "
                                "ORDER BY CASE WHEN USER_ID = '' THEN 1 ELSE 0 END, SEQ",
                                {WideTextOf(companyId), WideTextOf(userId)});
    std::vector<platform::Variant> phrases;
    phrases.reserve(rows.size());
    for (const Row& row : rows) phrases.push_back(row[0]);
    return platform::Variant::ArrayOf(std::move(phrases));
}

}  // namespace server
