/*
 * Gives the silent abort and the database error whose message joins its error stack.
 */
#include "platform/core/Exceptions.h"

namespace platform {

namespace {

std::string JoinMessages(const std::vector<DBError>& errors) {
    std::string joined;
    for (const DBError& error : errors) {
        // Breaks go only between entries: {"a", "b"} joins to "a\nb", and no entries give an empty
        // message.
        if (!joined.empty()) joined += '\n';
        joined += error.message;
    }
    return joined;
}

}  // namespace

void Abort() {
    throw EAbort();
}

EDBEngineError::EDBEngineError(std::vector<DBError> errors)
    : NamedException(JoinMessages(errors)), errors_(std::move(errors)) {}

}  // namespace platform
