#pragma once
// The migration plans of the two kinds of database. A schema change appends a step; the steps
// already released never change.

#include "server/storage/Migration.h"

namespace server {

SchemaPlan CompanySchemaPlan();
SchemaPlan SystemSchemaPlan();

}  // namespace server
