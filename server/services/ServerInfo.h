#pragma once
// WhatIs / Whatis: facts about the server.

#include "platform/core/Variant.h"

#include <string>
#include <string_view>

namespace server {

class Database;

/// The server's date as the compact text YYYYMMDD.
std::string ServerToday();

/// "TODAY": the server's date as the compact text YYYYMMDD (ServerToday); "SQLTYPE": the naming dialect the
/// company database reads (Database::SqlType). Names compare without regard to case;
/// ERequestRefused for any other.
platform::Variant WhatIs(std::string_view name, const Database& company);

}  // namespace server
