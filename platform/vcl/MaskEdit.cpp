/*
 * Registers EditMask, read and written through its accessors, as the mask edit's property.
 */
#include "platform/vcl/MaskEdit.h"

#include "platform/vcl/PropertyBuilder.h"

namespace platform {

QVR_PUBLISHED(TCustomMaskEdit, p) {
    p.Property("EditMask", &TCustomMaskEdit::EditMask, &TCustomMaskEdit::SetEditMask);
}

}  // namespace platform
