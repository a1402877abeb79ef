/*
 * Assign hands the copy to the source's AssignTo, whose base version raises EConvertError naming
 * both classes.
 */
#include "platform/vcl/Persistent.h"

#include "platform/core/Exceptions.h"
#include "platform/vcl/PropertyBuilder.h"

namespace platform {

QVR_PUBLISHED(TPersistent, p) {}

void TPersistent::Assign(const TPersistent& source) {
    source.AssignTo(*this);
}

void TPersistent::AssignTo(TPersistent& destination) const {
    throw EConvertError("Cannot assign a " + ClassName() + " to a " + destination.ClassName());
}

}  // namespace platform
