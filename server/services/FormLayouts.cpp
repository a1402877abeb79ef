/*
 * Reads one program's form-layout document for a company from FORM_LAYOUTS, converts the stored
 * text to UTF-8 and yields the empty string when no row exists.
 */
#include "server/services/FormLayouts.h"

#include "server/storage/Query.h"
#include "server/storage/Utf8Text.h"

namespace server {

std::string GetFormat(Database& system, std::string_view companyId, std::string_view programId) {
    const auto document =
        QueryValue(system, "SELECT DOCUMENT FROM FORM_LAYOUTS WHERE COMPANY_ID = ? AND PROGRAM_ID = ?",
                   {WideTextOf(companyId), WideTextOf(programId)});
    return document ? Utf8Of(*document) : "";
}

}  // namespace server
