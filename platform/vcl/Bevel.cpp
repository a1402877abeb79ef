/*
 * Publishes Shape and Style as enumerations; each setter repaints the bevel.
 */
#include "platform/vcl/Bevel.h"

#include "platform/vcl/PropertyBuilder.h"

namespace platform {
namespace {

const TypeInfo& ShapeType() {
    // Names are listed in TBevelShape's order, so a name's position is its value.
    static const TypeInfo type = EnumerationType(
        "TBevelShape",
        {"bsBox", "bsFrame", "bsTopLine", "bsBottomLine", "bsLeftLine", "bsRightLine", "bsSpacer"});
    return type;
}

const TypeInfo& StyleType() {
    static const TypeInfo type = EnumerationType("TBevelStyle", {"bsLowered", "bsRaised"});
    return type;
}

}  // namespace

QVR_PUBLISHED(TBevel, p) {
    p.Property("Shape", ShapeType(), &TBevel::Shape, &TBevel::SetShape);
    p.Property("Style", StyleType(), &TBevel::Style, &TBevel::SetStyle);
}

TBevel::TBevel(TComponent* owner) : TGraphicControl(owner) {
    SetBounds(0, 0, 50, 50);
}

// There is no equality check: setting the same shape still invalidates.
void TBevel::SetShape(TBevelShape shape) {
    shape_ = shape;
    Invalidate();
}

void TBevel::SetStyle(TBevelStyle style) {
    style_ = style;
    Invalidate();
}

}  // namespace platform
