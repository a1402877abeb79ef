/*
 * Registers both broker classes, which publish no properties.
 */
#include "platform/db/ObjectBroker.h"

#include "platform/vcl/PropertyBuilder.h"

namespace platform {

QVR_PUBLISHED(TCustomObjectBroker, p) {}
QVR_PUBLISHED(TSimpleObjectBroker, p) {}

}  // namespace platform
