/*
 * Answers the two facts WhatIs knows about the server: the date on the server's own clock and the
 * SQL dialect of the company database; it refuses any other name.
 */
#include "server/services/ServerInfo.h"

#include "platform/core/AnsiString.h"
#include "platform/core/DateTime.h"
#include "server/storage/Database.h"
#include "server/storage/StorageErrors.h"

namespace server {

std::string ServerToday() {
    return platform::FormatDateTime("yyyymmdd", platform::Date());
}

platform::Variant WhatIs(std::string_view name, const Database& company) {
    if (platform::SameText(name, "TODAY")) return platform::Variant(ServerToday());
    if (platform::SameText(name, "SQLTYPE")) return platform::Variant(company.SqlType());
    throw ERequestRefused("WhatIs knows TODAY and SQLTYPE, not \"" + std::string(name) + "\"");
}

}  // namespace server
