/*
 * Describes TDesignType to the property system; built once on the first call and shared by every
 * later call.
 */
#include "framework/language/DesignType.h"

namespace framework {

const platform::TypeInfo& DesignTypeType() {
    static const platform::TypeInfo type = platform::EnumerationType("TDesignType", {"dtClient", "dtServer"});
    return type;
}

}  // namespace framework
