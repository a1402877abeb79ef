#pragma once
// Which installation a language component takes its settings from: the client's or the server's.

#include "platform/vcl/TypeInfo.h"

namespace framework {

enum TDesignType { dtClient, dtServer };

/// "TDesignType": the enumeration dtClient, dtServer.
const platform::TypeInfo& DesignTypeType();

}  // namespace framework
