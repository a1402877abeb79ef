/*
 * Chooses the catalogue language for a code page and fetches one message text. A single query with
 * ranked candidates does the whole fallback.
 */
#include "server/services/MessageCatalog.h"

#include "server/schema/SystemSchema.h"
#include "server/storage/Query.h"
#include "server/storage/Utf8Text.h"

namespace server {

std::string_view MessageLanguageOf(unsigned codePage) {
    if (codePage == 936) return kLanguageGb;
    if (codePage == 950) return kLanguageBig5;
    return kLanguageEnglish;
}

std::optional<std::string> GetMessage(Database& system, std::string_view kind, std::string_view code,
                                      std::string_view language) {
    const auto text =
        QueryValue(system,
                   "SELECT TEXT FROM MESSAGES WHERE CODE = ? AND KIND IN (?, ?) AND LANGUAGE IN (?, ?) "
                   "ORDER BY CASE WHEN LANGUAGE = ? THEN 0 ELSE 1 END, "
                   "CASE WHEN KIND = ? THEN 0 ELSE 1 END LIMIT 1",
                   {WideTextOf(code), WideTextOf(kind), WideTextOf(kAnyMessageKind), WideTextOf(language),
                    WideTextOf(kLanguageGb), WideTextOf(language), WideTextOf(kind)});
    if (!text) return std::nullopt;
    return Utf8Of(*text);
}

}  // namespace server
