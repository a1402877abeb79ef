/*
 * Supplies the label-position type for publishing and the arithmetic that places a label around a
 * control's bounds.
 */
#include "framework/controls/LabelledEdit.h"

namespace framework {

using namespace platform;

const TypeInfo& LabelPositionType() {
    static const TypeInfo type =
        EnumerationType("TLabelPosition", {"lpAbove", "lpBelow", "lpLeft", "lpRight"});
    return type;
}

TPoint LabelPlace(const TRect& bounds, TSize labelSize, TLabelPosition position, int32_t spacing) {
    // Side labels are centred vertically: top 50, height 21 and a label 13 high give 50 + 4 = 54;
    // lpLeft with width 40 and spacing 4 puts x at Left − 44.
    const int32_t middle = bounds.Top + (bounds.Height() - labelSize.cy) / 2;
    switch (position) {
        case lpAbove:
            return {bounds.Left, bounds.Top - labelSize.cy - spacing};
        case lpBelow:
            return {bounds.Left, bounds.Bottom + spacing};
        case lpLeft:
            return {bounds.Left - labelSize.cx - spacing, middle};
        default:
            return {bounds.Right + spacing, middle};
    }
}

}  // namespace framework
