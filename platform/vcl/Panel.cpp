/*
 * Publishes the panel's alignment, bevel, width, border and caption properties so they can be read
 * and written by name, and gives new panels their starting bounds. BevelCutType lists the four
 * identifiers in the same order as the TBevelCut enum.
 */
#include "platform/vcl/Panel.h"

#include "platform/vcl/PropertyBuilder.h"

namespace platform {

const TypeInfo& BevelCutType() {
    static const TypeInfo type = EnumerationType("TBevelCut", {"bvNone", "bvLowered", "bvRaised", "bvSpace"});
    return type;
}

QVR_PUBLISHED(TCustomPanel, p) {
    p.Property("Alignment", AlignmentType(), &TCustomPanel::Alignment, &TCustomPanel::SetAlignment);
    p.Property("BevelInner", BevelCutType(), &TCustomPanel::BevelInner, &TCustomPanel::SetBevelInner);
    p.Property("BevelOuter", BevelCutType(), &TCustomPanel::BevelOuter, &TCustomPanel::SetBevelOuter);
    // BevelWidth and BorderWidth get the Integer type from their int32_t accessors; the others
    // name their type explicitly.
    p.Property("BevelWidth", &TCustomPanel::BevelWidth, &TCustomPanel::SetBevelWidth);
    p.Property("BorderStyle", BorderStyleType(), &TCustomPanel::BorderStyle, &TCustomPanel::SetBorderStyle);
    p.Property("BorderWidth", &TCustomPanel::BorderWidth, &TCustomPanel::SetBorderWidth);
    p.Property("Caption", CaptionType(), &TCustomPanel::Caption, &TCustomPanel::SetCaption);
}

TCustomPanel::TCustomPanel(TComponent* owner) : TCustomControl(owner) {
    // Only the size is set here; alignment, bevels and widths come from the member initializers.
    SetBounds(0, 0, 185, 41);
}

QVR_PUBLISHED(TPanel, p) {}

}  // namespace platform
