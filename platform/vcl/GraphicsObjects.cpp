/*
 * Registers the brush and pen style enumerations and the properties of TBrush and TPen, and copies
 * one brush or pen into another. Assign copies the fields of a source of the same class directly
 * and hands any other source to TPersistent::Assign.
 */
#include "platform/vcl/GraphicsObjects.h"

#include "platform/vcl/PropertyBuilder.h"

namespace platform {

const TypeInfo& BrushStyleType() {
    // The names follow the order of the TBrushStyle enum.
    static const TypeInfo type =
        EnumerationType("TBrushStyle", {"bsSolid", "bsClear", "bsHorizontal", "bsVertical", "bsFDiagonal",
                                        "bsBDiagonal", "bsCross", "bsDiagCross"});
    return type;
}

const TypeInfo& PenStyleType() {
    static const TypeInfo type = EnumerationType(
        "TPenStyle", {"psSolid", "psDash", "psDot", "psDashDot", "psDashDotDot", "psClear", "psInsideFrame"});
    return type;
}

QVR_PUBLISHED(TBrush, p) {
    p.Property("Color", ColorType(), &TBrush::Color, &TBrush::SetColor);
    p.Property("Style", BrushStyleType(), &TBrush::Style, &TBrush::SetStyle);
}

void TBrush::Assign(const TPersistent& source) {
    const auto* brush = dynamic_cast<const TBrush*>(&source);
    // A source that is not a brush goes to the base class's Assign.
    if (!brush) {
        TPersistent::Assign(source);
        return;
    }
    color_ = brush->color_;
    style_ = brush->style_;
}

QVR_PUBLISHED(TPen, p) {
    p.Property("Color", ColorType(), &TPen::Color, &TPen::SetColor);
    p.Property("Width", &TPen::Width, &TPen::SetWidth);
    p.Property("Style", PenStyleType(), &TPen::Style, &TPen::SetStyle);
}

void TPen::Assign(const TPersistent& source) {
    const auto* pen = dynamic_cast<const TPen*>(&source);
    // A source that is not a pen goes to the base class's Assign.
    if (!pen) {
        TPersistent::Assign(source);
        return;
    }
    color_ = pen->color_;
    width_ = pen->width_;
    style_ = pen->style_;
}

}  // namespace platform
