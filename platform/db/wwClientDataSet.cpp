/*
 * Registers ControlType as an object property and ValidateWithMask as a plain property of
 * TwwClientDataSet.
 */
#include "platform/db/wwClientDataSet.h"

#include "platform/vcl/PropertyBuilder.h"

namespace platform {

QVR_PUBLISHED(TwwClientDataSet, p) {
    p.Object("ControlType", &TwwClientDataSet::ControlType, &TwwClientDataSet::SetControlType);
    p.Property("ValidateWithMask", &TwwClientDataSet::ValidateWithMask,
               &TwwClientDataSet::SetValidateWithMask);
}

}  // namespace platform
